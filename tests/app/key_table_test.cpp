// The table of keys: each key bound once, each action read the way its row says, and
// the README's and the manual page's key tables holding the table's lines in its order
// (the panel and --help print them from the table itself).
#include "app/engine.h"
#include "app/input_source.h"
#include "app/key_table.h"
#include "support/read_file.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct DocumentLine {
    std::string label;
    std::string text;
    bool operator==(const DocumentLine& other) const {
        return label == other.label && text == other.text;
    }
};

void PrintTo(const DocumentLine& line, std::ostream* os) {
    *os << "'" << line.label << "': '" << line.text << "'";
}

// The lines of `text` from the one that starts with `from` up to the next that starts
// with `to`.
std::vector<std::string> section(const std::string& text, const std::string& from,
                                 const std::string& to) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (inside && line.rfind(to, 0) == 0) break;
        if (inside) lines.push_back(line);
        inside = inside || line.rfind(from, 0) == 0;
    }
    return lines;
}

std::string replaced(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.replace(at, what.size(), with), at += with.size();
    return text;
}

// The README's key table, "| keys | text |", without its head and with code spans as
// plain text.
std::vector<DocumentLine> readmeKeys() {
    std::vector<DocumentLine> lines;
    for (const std::string& line :
         section(readFile(std::string(QUORVEL_SOURCE_DIR) + "/README.md"), "## Keys", "## ")) {
        if (line.rfind("| ", 0) != 0 || line == "| Key | Action |") continue;
        const size_t bar = line.find(" | ");
        if (bar == std::string::npos || line.size() < bar + 5) continue;
        lines.push_back({line.substr(2, bar - 2),
                         replaced(line.substr(bar + 3, line.size() - bar - 5), "`", "")});
    }
    return lines;
}

// The manual page's KEYS: a ".B keys" line after each ".TP", then the text, its lines
// joined and set in roman.
std::vector<DocumentLine> manualPageKeys() {
    std::vector<DocumentLine> lines;
    bool afterTp = false;
    for (const std::string& line :
         section(readFile(std::string(QUORVEL_SOURCE_DIR) + "/packaging/quorvel.6"), ".SH KEYS",
                 ".SH")) {
        if (line.rfind(".TP", 0) == 0) {
            afterTp = true;
        } else if (afterTp) {
            lines.push_back({line.rfind(".B ", 0) == 0 ? line.substr(3) : line, ""});
            afterTp = false;
        } else if (!lines.empty()) {
            std::string& text = lines.back().text;
            const bool font = line.rfind(".I ", 0) == 0 || line.rfind(".B ", 0) == 0;
            text += (text.empty() ? "" : " ") + (font ? line.substr(3) : line);
        }
    }
    return lines;
}

TEST(KeyTableDocuments, readmeAndManualPageListTheTablesLinesInItsOrder) {
    std::vector<DocumentLine> readme, manual;
    forEachKeyLine([&](const KeyLine& line) {
        readme.push_back({line.label, line.manualText});
        // The page names both keys with a comma and writes the text as a sentence.
        std::string sentence = std::string(line.manualText) + ".";
        sentence[0] = char(std::toupper(static_cast<unsigned char>(sentence[0])));
        manual.push_back({replaced(line.label, " / ", ", "), sentence});
    });
    EXPECT_EQ(readmeKeys(), readme);
    EXPECT_EQ(manualPageKeys(), manual);
}

// A key taken twice would act twice, or a handler's key would also be read by the update
// or the camera; the panel shows each parameter key as its character.
TEST(KeyTable, everyKeyIsBoundOnceAndEveryRowIsReadAsItSays) {
    std::set<int32_t> taken;
    for (const KeyRow& row : kKeyRows) {
        SCOPED_TRACE(row.label ? row.label : "the light-shaft parameters");
        if (row.shaftParameters) {
            for (const ShaftParameter& p : kShaftParameters)
                for (int32_t key : {p.raiseKey, p.lowerKey}) {
                    EXPECT_TRUE(taken.insert(key).second) << "key " << key << " is taken";
                    EXPECT_TRUE(key < 128 && std::isgraph(key)) << key;
                }
            continue;
        }
        ASSERT_NE(row.label, nullptr);
        for (const Key& key : row.keys) {
            if (key.code == 0) continue;
            EXPECT_TRUE(taken.insert(key.code).second) << "key " << key.code << " is taken";
            EXPECT_LT(key.code, int32_t(SDLK_LAST));
            const KeyAction& a = key.action;
            EXPECT_LE(int(a.handler != nullptr) + int(a.flag != nullptr) + int(a.press != nullptr),
                      1);
            // The update acts on a call once per press only.
            if (a.press) {
                EXPECT_EQ(row.read, KeyRead::Press);
            }
        }
    }
}

// The update reads a held row's flag from the key state before the handlers run, and
// flips a pressed row's once per press, also for a tap between two frames.
class KeyTableUpdate : public testing::Test {
  protected:
    void frame() {
        script.ticks += 20;
        engine.update();
    }
    void tap(SDLKey key) {
        for (Uint8 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.sym = key;
            script.events.push_back(event);
        }
    }

    QueuedInput script;
    ScopedInputSource scripted{script.source()};
    Engine engine{Engine::Detached{}};
};

TEST_F(KeyTableUpdate, heldFlagFollowsEitherKeyAndPressedFlagFlipsOncePerPress) {
    const struct {
        int32_t leftShift, rightShift;
        bool fine;
    } shifts[] = {{1, 0, true}, {0, 1, true}, {1, 1, true}, {0, 0, false}};
    for (const auto& s : shifts) {
        script.keys[SDLK_LSHIFT] = uint8_t(s.leftShift);
        script.keys[SDLK_RSHIFT] = uint8_t(s.rightShift);
        frame();
        EXPECT_EQ(engine.fineTuning, s.fine) << s.leftShift << s.rightShift;
    }

    script.keys[SDLK_F1] = 1;
    for (int held = 0; held < 3; ++held)
        frame();
    EXPECT_TRUE(engine.helpPanelShown);
    script.keys[SDLK_F1] = 0;
    frame();
    tap(SDLK_F1);
    tap(SDLK_F1);
    frame();
    EXPECT_FALSE(engine.helpPanelShown);
    frame();
    EXPECT_TRUE(engine.helpPanelShown) << "the second tap acts in the next frame";
}

} // namespace
