/*
 * Tests the command line scanner and the number readers that go with it. A helper runs one scan
 * over a made-up argument list and has the two callbacks write options and operands into one
 * string in the order they arrive, so a case is just arguments and expected text. The number cases
 * compare only whether a text is accepted, for whole numbers and for decimals side by side.
 */
#include "cli/option_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Starting at 256 keeps the long-only options clear of character codes such as 'h', which --help
// shares with -h.
enum Key { kFrames = 256, kFrameMs, kCheck };

const option kOptions[] = {
    {"frames", required_argument, nullptr, kFrames},
    {"frame-ms", required_argument, nullptr, kFrameMs},
    {"check", no_argument, nullptr, kCheck},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};

// What one scan saw, written out: "--frames=3 -n=7 [model.obj]", or the error.
std::string scan(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "program");
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    // The argument vector ends in a null pointer, as main's does, and the count passed below
    // leaves it out.
    argv.push_back(nullptr);
    std::string seen, error;
    const bool read = scanOptions(
        int(arguments.size()), argv.data(), "hn:", kOptions,
        [&](const OptionFound& found) {
            // A null value means none was given, while an empty one still prints its sign:
            // "--frames=" stays "--frames=".
            seen += std::string(seen.empty() ? "" : " ") + found.name +
                    (found.value ? std::string("=") + found.value : "");
            return true;
        },
        [&](const char* operand) {
            seen += std::string(seen.empty() ? "" : " ") + "[" + operand + "]";
            return true;
        },
        error);
    // An error replaces what was seen before it, so "--check -hx" yields only the message about
    // '-x'.
    return read ? seen : "error: " + error;
}

struct ScanCase {
    std::vector<std::string> arguments;
    const char* seen;
};

TEST(ScanOptions, ReadsEveryFormInOrderAndRefusesWithTheOptionQuoted) {
    // A long name may be cut short while it fits one option: "--frame-" can only be --frame-ms,
    // but "--fr" also fits --frames and is refused. After "--" everything is an operand.
    const ScanCase cases[] = {
        {{"--frames", "3", "--check"}, "--frames=3 --check"},
        {{"--frames=3"}, "--frames=3"},
        {{"--frames="}, "--frames="},
        {{"-n", "7", "-n8", "-h"}, "-n=7 -n=8 -h"},
        {{"-hn9"}, "-h -n=9"},
        {{"a.obj", "--check", "b.obj"}, "[a.obj] --check [b.obj]"},
        {{"--chec"}, "--check"},
        {{"--", "-x.obj", "--check"}, "[-x.obj] [--check]"},
        {{"-"}, "[-]"},
        // A value is taken whatever it looks like, as getopt does.
        {{"--frames", "--check"}, "--frames=--check"},
        {{"--fast"}, "error: unknown option '--fast'"},
        {{"--fast=1"}, "error: unknown option '--fast'"},
        {{"-x"}, "error: unknown option '-x'"},
        {{"--check", "-hx"}, "error: unknown option '-x'"},
        {{"--fr", "3"}, "error: option '--fr' is ambiguous: '--frames', '--frame-ms'"},
        {{"--frames"}, "error: option '--frames' needs a value"},
        {{"--check", "--frame-"}, "error: option '--frame-ms' needs a value"},
        {{"-n"}, "error: option '-n' needs a value"},
        {{"--check=yes"}, "error: option '--check' takes no value"},
        {{"--help=1"}, "error: option '--help' takes no value"},
    };
    for (const ScanCase& c : cases) {
        std::string written;
        for (const std::string& a : c.arguments)
            written += " " + a;
        EXPECT_EQ(scan(c.arguments), c.seen) << written;
    }
}

TEST(ReadNumbers, TakeWholeTextsInRangeOnly) {
    // The flags say whether readWholeNumber and readNumber accept the text: "2.5" passes only the
    // second. The last case exceeds even a 64-bit integer and must be refused, not wrapped.
    struct Case {
        const char* text;
        bool whole, number;
    };
    // Against the range 0 to 100.
    const Case cases[] = {
        {"0", true, true},     {"100", true, true},   {"-0", true, true},
        {"2.5", false, true},  {"1e2", false, true},  {"abc", false, false},
        {"", false, false},    {"7x", false, false},  {" 7", false, false},
        {"+7", false, false},  {"101", false, false}, {"-1", false, false},
        {"nan", false, false}, {"inf", false, false}, {"99999999999999999999", false, false},
    };
    for (const Case& c : cases) {
        long long whole = -1;
        double number = -1;
        EXPECT_EQ(readWholeNumber(c.text, 0, 100, whole), c.whole) << "'" << c.text << "'";
        EXPECT_EQ(readNumber(c.text, 0, 100, number), c.number) << "'" << c.text << "'";
    }
    EXPECT_EQ(numberRefused("--frames", true, 1, 1000000, "abc"),
              "option '--frames' takes a whole number from 1 to 1000000, not 'abc'");
}

} // namespace
