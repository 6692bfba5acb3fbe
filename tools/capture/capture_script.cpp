/*
 * Reads an input script into a list of commands sorted by frame, gathering errors instead of
 * stopping at the first. parseCaptureScript first takes the text line by line, skipping a bad line
 * with a message, then sorts the commands and follows the pointer through them to see that it
 * stays in the window. The good commands are returned even when others failed, so the script is
 * fit to run only if `errors` stayed empty. lastFrame and hasQuit then tell the frame loop where a
 * run without --frames ends.
 */
#include "capture_script.h"

#include "app/render_sizes.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace {

struct NamedKey {
    const char* name;
    int code;
};

// Names must be in lower case here, because scriptKeyCode lowers the word before comparing.
// Letters and digits need no row; they are handled before the table is searched.
const NamedKey kNamedKeys[] = {
    {"space", SDLK_SPACE},
    {"escape", SDLK_ESCAPE},
    {"delete", SDLK_DELETE},
    {"insert", SDLK_INSERT},
    {"up", SDLK_UP},
    {"down", SDLK_DOWN},
    {"left", SDLK_LEFT},
    {"right", SDLK_RIGHT},
    {"return", SDLK_RETURN},
    {"tab", SDLK_TAB},
    {"backspace", SDLK_BACKSPACE},
    {"shift", SDLK_LSHIFT},
    {"rshift", SDLK_RSHIFT},
    {"f1", SDLK_F1},
    {"f2", SDLK_F2},
    {"f3", SDLK_F3},
    {"f4", SDLK_F4},
    {"f5", SDLK_F5},
    {"f6", SDLK_F6},
    {"f7", SDLK_F7},
    {"f8", SDLK_F8},
    {"f9", SDLK_F9},
    {"f10", SDLK_F10},
    {"f11", SDLK_F11},
    {"f12", SDLK_F12},
};

// The whole word must be a decimal number from low to high, otherwise `value` is left alone. "12x"
// is refused because strtol stops at the x; "+5" is accepted as 5.
bool parseInt(const std::string& word, long low, long high, int& value) {
    if (word.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || parsed < low || parsed > high) return false;
    // Exact only while the callers' limits fit in an int, as all those below do.
    value = static_cast<int>(parsed);
    return true;
}

bool endsWith(const std::string& text, const std::string& tail) {
    // The size test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the tail.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Frames beyond this would overflow the scripted clock at any allowed frame time.
constexpr long kMaxFrame = 1000000;

} // namespace

int scriptKeyCode(const std::string& name) {
    // Any case: "Delete" as the README writes it, "W" for w (SDL's codes are those of
    // the unshifted keys).
    std::string lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (lower.size() == 1) {
        char c = lower[0];
        // SDL 1.2 numbers these keys by their ASCII codes, so the character is the answer.
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return c;
    }
    for (const NamedKey& key : kNamedKeys)
        if (lower == key.name) return key.code;
    return -1;
}

// 0 when there are no commands. Frames count from 1, so main can read 0 as a script that ends
// nothing.
int CaptureScript::lastFrame() const {
    int last = 0;
    for (const ScriptCommand& c : commands)
        last = std::max(last, c.frame);
    return last;
}

// With a quit in the script, runScripted does not stop by itself at the last frame named.
bool CaptureScript::hasQuit() const {
    return std::any_of(commands.begin(), commands.end(),
                       [](const ScriptCommand& c) { return c.kind == ScriptCommand::Kind::Quit; });
}

CaptureScript parseCaptureScript(const std::string& name, const std::string& text,
                                 std::vector<std::string>& errors) {
    CaptureScript script;
    // Editors that save UTF-8 may start the file with a byte-order mark.
    const std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream lines(text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0
                                 ? text.substr(kByteOrderMark.size())
                                 : text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        auto fail = [&](const std::string& message) {
            errors.push_back(name + ":" + std::to_string(lineNumber) + ": " + message);
        };
        // Cut before the line is split, so a file name cannot contain '#': "shoot a#1.png" becomes
        // "shoot a" and is refused.
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::vector<std::string> words;
        // Splitting at white space also drops the carriage return of a CRLF line.
        for (std::string w; in >> w;)
            words.push_back(w);
        if (words.empty()) continue;

        // Three words at least, so that words[2] exists and the count of arguments below cannot
        // wrap.
        if (words[0] != "at" || words.size() < 3) {
            fail("expected \"at FRAME COMMAND ...\"");
            continue;
        }
        // A fresh command for each line, so fields half filled by a refused line are dropped with
        // it.
        ScriptCommand command;
        command.line = lineNumber;
        if (!parseInt(words[1], 1, kMaxFrame, command.frame)) {
            fail("frame \"" + words[1] + "\" is not a whole number from 1 to " +
                 std::to_string(kMaxFrame));
            continue;
        }
        const std::string& verb = words[2];
        const size_t arguments = words.size() - 3;
        if (verb == "press" || verb == "release" || verb == "tap") {
            if (arguments != 1) {
                fail("\"" + verb + "\" takes one key name");
                continue;
            }
            command.key = scriptKeyCode(words[3]);
            if (command.key < 0) {
                fail("unknown key \"" + words[3] +
                     "\" (a-z, 0-9, space, escape, delete, insert, up, down, left, right, "
                     "return, tab, backspace, shift, rshift, f1-f12, in any case)");
                continue;
            }
            command.kind = verb == "release" ? ScriptCommand::Kind::Release
                           : verb == "tap"   ? ScriptCommand::Kind::Tap
                                             : ScriptCommand::Kind::Press;
            script.commands.push_back(command);
        } else if (verb == "drag" || verb == "move") {
            bool drag = verb == "drag";
            // Half the int range leaves room for the sum px + c.x further down. The count is
            // tested first, which keeps words[3] and words[4] from being read when they are
            // absent.
            if (arguments != 2 || !parseInt(words[3], INT_MIN / 2, INT_MAX / 2, command.x) ||
                !parseInt(words[4], INT_MIN / 2, INT_MAX / 2, command.y)) {
                fail(drag ? "\"drag\" takes two whole numbers: DX DY"
                          : "\"move\" takes two whole numbers: X Y");
                continue;
            }
            command.kind = drag ? ScriptCommand::Kind::Drag : ScriptCommand::Kind::Move;
            script.commands.push_back(command);
        } else if (verb == "wheel") {
            // Stays 1 unless a second argument is parsed over it.
            command.x = 1;
            if (arguments < 1 || arguments > 2 || (words[3] != "up" && words[3] != "down") ||
                (arguments == 2 && !parseInt(words[4], 1, 1000, command.x))) {
                fail("\"wheel\" takes up or down and a number of notches from 1 to 1000 (1 "
                     "when left out)");
                continue;
            }
            command.kind = ScriptCommand::Kind::Wheel;
            // For a wheel command, key holds an SDL mouse button, not a keyboard code.
            command.key = words[3] == "up" ? SDL_BUTTON_WHEELUP : SDL_BUTTON_WHEELDOWN;
            script.commands.push_back(command);
        } else if (verb == "shoot") {
            // Four characters would be the bare ".png": "x.png" passes, "../x.png" fails on its
            // slash.
            if (arguments != 1 || !endsWith(words[3], ".png") || words[3].size() == 4 ||
                words[3].find('/') != std::string::npos) {
                fail("\"shoot\" takes a file name ending in .png, without a directory");
                continue;
            }
            command.kind = ScriptCommand::Kind::Shoot;
            command.file = words[3];
            script.commands.push_back(command);
        } else if (verb == "quit") {
            if (arguments != 0) {
                fail("\"quit\" takes nothing after it");
                continue;
            }
            command.kind = ScriptCommand::Kind::Quit;
            script.commands.push_back(command);
        } else {
            fail("unknown command \"" + verb +
                 "\" (press, release, tap, drag, move, wheel, shoot, quit)");
        }
    }

    // The sort must be stable, since commands of one frame apply in the order of the file;
    // otherwise a press and a release in the same frame could change places.
    std::stable_sort(
        script.commands.begin(), script.commands.end(),
        [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });

    // SDL reports pointer positions inside the window only, so a script must not take
    // the pointer out of it.
    int px = kScriptPointerStartX, py = kScriptPointerStartY;
    // Runs after the sort because a drag counts from where earlier frames left the pointer. Its
    // messages therefore follow those of the parsing, in frame order.
    for (const ScriptCommand& c : script.commands) {
        if (c.kind != ScriptCommand::Kind::Drag && c.kind != ScriptCommand::Kind::Move) continue;
        int nx = c.kind == ScriptCommand::Kind::Drag ? px + c.x : c.x;
        int ny = c.kind == ScriptCommand::Kind::Drag ? py + c.y : c.y;
        // From the start at (512, 384), "drag 600 0" leads to x = 1112 and is refused. The pointer
        // then stays at 512 for the checks that follow, so a later "drag 100 0" is judged as 612
        // and raises no second error.
        if (nx < 0 || nx >= kWindowWidth || ny < 0 || ny >= kWindowHeight) {
            errors.push_back(name + ":" + std::to_string(c.line) + ": the pointer would go to (" +
                             std::to_string(nx) + ", " + std::to_string(ny) +
                             "), outside the 1024 x 768 window");
            continue;
        }
        px = nx;
        py = ny;
    }
    return script;
}
