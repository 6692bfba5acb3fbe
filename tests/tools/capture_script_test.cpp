// quorvel-capture's command line and script checks, and its scripted input as the
// engine sees it.
#include "support/capture_tool.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Holds a script on disk for the length of one test. The tests declare it ahead of their
// ChildProcess, so on leaving the test the process object is destroyed first and the file is
// removed after it. A copy would share the path, and whichever copy died first would delete the
// file under the other.
class ScriptFile {
  public:
    // Writes the text exactly as given: line ends are the caller's business, and a byte-order mark
    // passes through untouched.
    explicit ScriptFile(const std::string& text) {
        // A writable array rather than a pointer to a literal, because mkstemp replaces the six X
        // characters in place.
        char name[] = "/tmp/quorvel-capture-script-XXXXXX";
        int fd = mkstemp(name);
        // Taken only after mkstemp has filled in the name; copied earlier, it would still hold the
        // X characters.
        path = name;
        // The descriptor has done its work once the file exists under a unique name, since the
        // text is written through the path instead.
        if (fd >= 0) close(fd);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // it, so the tool finds the full text when it starts.
        std::ofstream(path) << text;
    }
    ~ScriptFile() { std::remove(path.c_str()); }
    // Public because the tests need it twice: as the argument of --script and inside the messages
    // they expect.
    std::string path;
};

struct BadScriptCase {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters, digits or underscores, as GoogleTest demands.
    const char* name;
    // Given without its line end, which the test adds.
    const char* line;
    // Only the part after the program name, path and line number; the test puts those in front.
    const char* message;
};

// GoogleTest finds this overload by the argument's type and prints the short name for a failing
// case, where it would otherwise dump the bytes of the struct.
void PrintTo(const BadScriptCase& c, std::ostream* os) {
    *os << c.name;
}

class CaptureBadScript : public ::testing::TestWithParam<BadScriptCase> {};

// The bad line comes after a comment and a blank line, so its number also shows that
// those are counted and skipped.
TEST_P(CaptureBadScript, NamesTheFileAndLineAndOpensNoWindow) {
    ScriptFile script(std::string("# a comment\n\nat 1 shoot fine.png\n") + GetParam().line + "\n");
    ChildProcess capture({captureBinary(), "--script", script.path, "--out", "/tmp"},
                         QUORVEL_SOURCE_DIR);
    // Status 2 stands for a refused script or command line; a model that cannot be shown gives 1,
    // as CaptureOwnModel expects.
    EXPECT_EQ(capture.wait(30), 2);
    // Compares the whole of the error output, so a second message about the same line would fail
    // the test as well.
    EXPECT_EQ(capture.err(),
              "quorvel-capture: " + script.path + ":4: " + GetParam().message + "\n");
    // A run that gets as far as the engine prints "Starting bsp." first, so empty output shows
    // that the script was refused before that.
    EXPECT_EQ(capture.out(), "");
}

// The drag case shows that the pointer starts at the centre, (512, 384): 512 + 600 = 1112 and 384
// - 10 = 374, and 1112 lies past the right edge. The move case sits right on the limit: rows run
// from 0 to 767, so y = 768 is the first one outside.
INSTANTIATE_TEST_SUITE_P(
    Lines, CaptureBadScript,
    ::testing::Values(
        BadScriptCase{"NoAt", "press w", "expected \"at FRAME COMMAND ...\""},
        BadScriptCase{"NoCommand", "at 3", "expected \"at FRAME COMMAND ...\""},
        BadScriptCase{"FrameZero", "at 0 quit",
                      "frame \"0\" is not a whole number from 1 to 1000000"},
        BadScriptCase{"FrameNotANumber", "at 5x quit",
                      "frame \"5x\" is not a whole number from 1 to 1000000"},
        BadScriptCase{
            "UnknownCommand", "at 5 jump",
            "unknown command \"jump\" (press, release, tap, drag, move, wheel, shoot, quit)"},
        BadScriptCase{"UnknownKey", "at 5 press ww",
                      "unknown key \"ww\" (a-z, 0-9, space, escape, delete, insert, up, down, "
                      "left, right, return, tab, backspace, shift, rshift, f1-f12, in any case)"},
        BadScriptCase{"KeyMissing", "at 5 tap", "\"tap\" takes one key name"},
        BadScriptCase{"DragOneNumber", "at 5 drag 10", "\"drag\" takes two whole numbers: DX DY"},
        BadScriptCase{"MoveNotNumbers", "at 5 move a b", "\"move\" takes two whole numbers: X Y"},
        BadScriptCase{"DragOutOfTheWindow", "at 5 drag 600 -10",
                      "the pointer would go to (1112, 374), outside the 1024 x 768 window"},
        BadScriptCase{"MoveOutOfTheWindow", "at 5 move 10 768",
                      "the pointer would go to (10, 768), outside the 1024 x 768 window"},
        BadScriptCase{"WheelSideways", "at 5 wheel left",
                      "\"wheel\" takes up or down and a number of notches from 1 to 1000 (1 "
                      "when left out)"},
        BadScriptCase{"WheelNoNotches", "at 5 wheel up 0",
                      "\"wheel\" takes up or down and a number of notches from 1 to 1000 (1 "
                      "when left out)"},
        BadScriptCase{"ShootInADirectory", "at 5 shoot a/b.png",
                      "\"shoot\" takes a file name ending in .png, without a directory"},
        BadScriptCase{"ShootNotPng", "at 5 shoot b.jpg",
                      "\"shoot\" takes a file name ending in .png, without a directory"},
        BadScriptCase{"QuitWithWords", "at 5 quit now", "\"quit\" takes nothing after it"}),
    [](const auto& info) { return std::string(info.param.name); });

// A UTF-8 byte-order mark before the first line is no part of it: only the bad second
// line is reported.
TEST(CaptureScriptErrors, AByteOrderMarkStartsNoLine) {
    // The literal is split after the mark because a hex escape swallows the hex digits that follow
    // it: joined up, the "a" of "at" would become part of \xBF.
    ScriptFile script("\xEF\xBB\xBF"
                      "at 1 shoot fine.png\nat 0 quit\n");
    ChildProcess capture({captureBinary(), "--script", script.path}, QUORVEL_SOURCE_DIR);
    EXPECT_EQ(capture.wait(30), 2);
    EXPECT_EQ(capture.err(), "quorvel-capture: " + script.path +
                                 ":2: frame \"0\" is not a whole number from 1 to 1000000\n");
}

TEST(CaptureScriptErrors, EveryBadLineIsReportedAndDragsAddUpAcrossFrames) {
    // The two drags are fine alone; together, in frame order rather than file order,
    // they leave the window at the second one.
    ScriptFile script("at 9 drag 300 0\nat 2 jump\nat 4 drag 300 0\nat 3 press\n");
    ChildProcess capture({captureBinary(), "--script", script.path}, QUORVEL_SOURCE_DIR);
    EXPECT_EQ(capture.wait(30), 2);
    const std::string p = "quorvel-capture: " + script.path;
    EXPECT_EQ(capture.err(),
              p +
                  ":2: unknown command \"jump\" (press, release, tap, drag, move, wheel, shoot, "
                  "quit)\n" +
                  p + ":4: \"press\" takes one key name\n" + p +
                  ":1: the pointer would go to (1112, 384), outside the 1024 x 768 window\n");
}

struct BadOptionCase {
    const char* name;
    // What follows the program name; a vector because the number varies, down to none for
    // NothingEndsTheRun.
    std::vector<std::string> arguments;
    const char* message;
};

void PrintTo(const BadOptionCase& c, std::ostream* os) {
    *os << c.name;
}

class CaptureBadOptions : public ::testing::TestWithParam<BadOptionCase> {};

// Each case starts its own process in the source tree, which is what the relative paths in the
// list are resolved against.
TEST_P(CaptureBadOptions, AreRefusedWithStatusTwo) {
    std::vector<std::string> argv = {captureBinary()};
    argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    ChildProcess capture(argv, QUORVEL_SOURCE_DIR);
    EXPECT_EQ(capture.wait(30), 2);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: 0 on a match, npos otherwise. The line end belongs to the prefix, so the first line
    // must match in full, while further lines may follow it.
    EXPECT_EQ(capture.err().rfind(std::string("quorvel-capture: ") + GetParam().message + "\n", 0),
              0u)
        << capture.err();
    EXPECT_EQ(capture.out(), "");
}

// Some cases lean on the source tree: docs must be a directory there, README.md a plain file, and
// a/missing must not exist. "--fr" is refused because getopt_long accepts a shortened option only
// when it fits a single one, and it fits both --frame-ms and --frames.
INSTANTIATE_TEST_SUITE_P(
    Options, CaptureBadOptions,
    ::testing::Values(
        BadOptionCase{"Unknown", {"--frames", "3", "--fast"}, "unknown option '--fast'"},
        BadOptionCase{"MissingValue", {"--frames"}, "option '--frames' needs a value"},
        BadOptionCase{"FrameTimeZero",
                      {"--frame-ms", "0", "--frames", "3"},
                      "option '--frame-ms' takes a whole number from 1 to 60000, not '0'"},
        BadOptionCase{"FramesNotANumber",
                      {"--frames", "ten"},
                      "option '--frames' takes a whole number from 1 to 1000000, not 'ten'"},
        BadOptionCase{
            "NothingEndsTheRun", {}, "nothing ends the run: give '--frames N' or a script"},
        BadOptionCase{"RealtimeWithScript",
                      {"--realtime", "--script", "x"},
                      "'--realtime' reads the window's own input and takes no '--script'"},
        BadOptionCase{"CheckWithRealtime",
                      {"--realtime", "--check"},
                      "'--check' and '--start-ms' go with a scripted run, whose frames come at "
                      "'--frame-ms'"},
        BadOptionCase{"SecondsWithoutRealtime",
                      {"--frames", "3", "--seconds", "5"},
                      "'--seconds' and '--report-seconds' go with '--realtime'"},
        BadOptionCase{"UpAxisUnknown",
                      {"--frames", "3", "--up", "up", "a.stl"},
                      "option '--up' takes +X, -X, +Y, -Y, +Z or -Z, not 'up'"},
        BadOptionCase{"TwoModels",
                      {"--frames", "3", "a.obj", "b.obj"},
                      "one model at a time: 'a.obj' and 'b.obj'"},
        BadOptionCase{"MissingScript",
                      {"--script", "/nonexistent/script"},
                      "cannot read script /nonexistent/script: No such file or directory"},
        BadOptionCase{"ScriptIsADirectory",
                      {"--script", "docs"},
                      "cannot read script docs: not a regular file"},
        // NaN compares false with both ends of a range; infinity is beyond them.
        BadOptionCase{
            "SecondsNaN",
            {"--realtime", "--seconds", "nan"},
            "option '--seconds' takes a number of seconds above 0, up to 10000000, not 'nan'"},
        BadOptionCase{"ReportSecondsNaN",
                      {"--realtime", "--report-seconds", "-NaN"},
                      "option '--report-seconds' takes a number of seconds above 0, up to "
                      "10000000, not '-NaN'"},
        BadOptionCase{
            "SecondsInfinite",
            {"--realtime", "--seconds", "inf"},
            "option '--seconds' takes a number of seconds above 0, up to 10000000, not 'inf'"},
        BadOptionCase{"FrameTimeNaN",
                      {"--frame-ms", "nan", "--frames", "3"},
                      "option '--frame-ms' takes a whole number from 1 to 60000, not 'nan'"},
        // Output paths are checked before the window opens (the working directory is
        // the source tree).
        BadOptionCase{"OutInAMissingFolder",
                      {"--frames", "3", "--out", "a/missing/b"},
                      "cannot make the directory a/missing/b: No such file or directory"},
        BadOptionCase{"OutIsAFile",
                      {"--frames", "3", "--out", "README.md"},
                      "cannot write in the directory README.md: Not a directory"},
        BadOptionCase{"VideoInAMissingFolder",
                      {"--frames", "3", "--video", "a/missing/run.mp4"},
                      "cannot write the video a/missing/run.mp4: No such file or directory"},
        BadOptionCase{"VideoIsADirectory",
                      {"--frames", "3", "--video", "docs"},
                      "cannot write the video docs: Is a directory"},
        // getopt_long's forms and refusals, quoted one way.
        BadOptionCase{"ValueAfterEquals",
                      {"--frames=ten"},
                      "option '--frames' takes a whole number from 1 to 1000000, not 'ten'"},
        BadOptionCase{
            "ValueToAFlag", {"--frames=3", "--check=yes"}, "option '--check' takes no value"},
        BadOptionCase{"AmbiguousPrefix",
                      {"--fr", "3"},
                      "option '--fr' is ambiguous: '--frame-ms', '--frames'"},
        BadOptionCase{"UnknownShort", {"--frames", "3", "-x"}, "unknown option '-x'"},
        BadOptionCase{"NumberWithATail",
                      {"--frames", "3x"},
                      "option '--frames' takes a whole number from 1 to 1000000, not '3x'"},
        // Odd values, refused before any window with the reason.
        BadOptionCase{"EmptyVideo",
                      {"--frames", "3", "--video", ""},
                      "option '--video' takes a name, not ''"},
        BadOptionCase{
            "EmptyOut", {"--frames", "3", "--out="}, "option '--out' takes a name, not ''"},
        BadOptionCase{"EmptyScript", {"--script", ""}, "option '--script' takes a name, not ''"},
        BadOptionCase{"UnknownContainer",
                      {"--frames", "3", "--video", "v.xyz"},
                      "cannot write the video v.xyz: no container goes by '.xyz' (.mp4, .m4v, "
                      ".mov, .mkv, .webm, .avi, .ogv or .gif; MP4 without an extension)"},
        BadOptionCase{"SecondsZero",
                      {"--realtime", "--seconds", "0"},
                      "option '--seconds' takes a number of seconds above 0, up to 10000000, not "
                      "'0'"},
        BadOptionCase{"ReportSecondsZero",
                      {"--realtime", "--report-seconds=0"},
                      "option '--report-seconds' takes a number of seconds above 0, up to "
                      "10000000, not '0'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without $DISPLAY the tool starts an X server of its own. The fixed 33 ms clock
// makes each held frame of w add exactly 0.0033 to the exposure, 0.000033 with Shift;
// the first frame of a press only registers it, and a tap is over before its frame, so
// s never acts.
TEST(CaptureScriptedInput, KeysActInTheirFramesOnTheFixedClockWithoutADisplay) {
    // Pressed at 10 and released at 13, w acts in frames 11 and 12; pressed again at 23 and
    // released at 26, in 24 and 25. Shift goes down a frame before the second press, so both of
    // those steps are the small ones. The quit line ends the run, which is why no --frames is
    // given.
    ScriptFile script("at 10 press w\nat 13 release w\nat 20 tap s\n"
                      "at 22 press Shift\nat 23 press w\nat 26 release w\nat 30 quit\n");
    ChildProcess capture({captureBinary(), "--script", script.path}, QUORVEL_SOURCE_DIR,
                         {"DISPLAY=", "XAUTHORITY="});
    // Fatal on failure, since the output of a run that broke off says nothing about the keys.
    ASSERT_EQ(capture.wait(120), 0) << capture.out() << capture.err();
    const std::string out = capture.out();
    // The first two lines differ by 0.0033 and the next two grow by 0.000033 each, from 0.010000
    // to 0.010033 and 0.010066. A step caused by s would print a line between the second and third
    // and break the match.
    const std::string keyLines = "Engine::engine->uniformExposure=0.006700\n"
                                 "Engine::engine->uniformExposure=0.010000\n"
                                 "Engine::engine->uniformExposure=0.010033\n"
                                 "Engine::engine->uniformExposure=0.010066\n"
                                 "Ending bsp.\n";
    // Must precede the subtraction below: with shorter output the unsigned difference would wrap
    // round and substr would throw.
    ASSERT_GE(out.size(), keyLines.size());
    // Compares only the tail, so what the engine prints while loading is free to change.
    EXPECT_EQ(out.substr(out.size() - keyLines.size()), keyLines) << out;
    EXPECT_EQ(out.rfind("Starting bsp.\nInitiating SDL......OK.\n", 0), 0u) << out;
    EXPECT_EQ(capture.err(), "");
}

// A model that cannot be shown ends the run as it ends the program: one line with the
// reason, status 1, no window; after "--" a model may start with '-'.
class CaptureOwnModel : public ::testing::TestWithParam<std::vector<std::string>> {};

// The expected message takes the model from the end of the argument list, so a new case must put
// its model last.
TEST_P(CaptureOwnModel, ThatCannotBeShownEndsTheRunBeforeAWindow) {
    std::vector<std::string> argv = {captureBinary()};
    argv.insert(argv.end(), GetParam().begin(), GetParam().end());
    ChildProcess capture(argv, QUORVEL_SOURCE_DIR, {"DISPLAY=", "XAUTHORITY="});
    EXPECT_EQ(capture.wait(120), 1);
    EXPECT_EQ(capture.err(),
              "Cannot show the model '" + GetParam().back() + "': No such file or directory.\n");
    // The SDL line that follows in a successful run is absent, which shows that the model was
    // turned down before the window system was touched.
    EXPECT_EQ(capture.out(), "Starting bsp.\n");
}

// In the second case "--" ends the options; without it, -x.obj would be read as a short option, as
// in the UnknownShort case.
INSTANTIATE_TEST_SUITE_P(Models, CaptureOwnModel,
                         ::testing::Values(std::vector<std::string>{"--frames", "3",
                                                                    "/nonexistent/model.obj"},
                                           std::vector<std::string>{"--frames=3", "--", "-x.obj"}));

} // namespace
