// The manual pages against the programs' own --help: whatever --help lists (an option,
// a script command) has an entry in the page, so that a new one cannot be left out.
#include "support/capture_tool.h"
#include "support/child_process.h"
#include "support/read_file.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct PageCase {
    const char* name;
    std::string program;
    const char* page; // in the source tree
    // A --help line that starts with `lead` and then `termStart` names what the page must
    // have an entry for: the word after `lead` or, for options, each dashed word there.
    const char* lead;
    const char* termStart;
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

// The words of each entry's head: the line after a .TP that sets its words in bold or
// italics, without the quotes and with the dashes unescaped.
std::set<std::string> entryWords(const std::string& page) {
    std::set<std::string> words;
    std::istringstream lines(page);
    bool afterTp = false;
    for (std::string line; std::getline(lines, line);) {
        if (afterTp && line.rfind(".B", 0) == 0) {
            std::string plain;
            for (size_t i = line.find(' '); i < line.size(); ++i) {
                if (line.compare(i, 2, "\\-") == 0) continue;
                plain += line[i] == '"' ? ' ' : line[i];
            }
            std::istringstream split(plain);
            for (std::string word; split >> word;)
                words.insert(word);
        }
        afterTp = line.rfind(".TP", 0) == 0;
    }
    return words;
}

class ManualPage : public testing::TestWithParam<PageCase> {};

TEST_P(ManualPage, hasAnEntryForEverythingHelpLists) {
    const PageCase& c = GetParam();
    ChildProcess program({c.program, "--help"}, QUORVEL_SOURCE_DIR, {"DISPLAY=:9999"});
    ASSERT_EQ(program.wait(60), 0) << program.err();
    const std::string page = readFile(std::string(QUORVEL_SOURCE_DIR) + "/" + c.page);
    ASSERT_FALSE(page.empty()) << c.page;
    const std::set<std::string> entries = entryWords(page);

    std::istringstream help(program.out());
    const std::string lead = c.lead;
    int found = 0;
    for (std::string line; std::getline(help, line);) {
        if (line.rfind(lead + c.termStart, 0) != 0) continue;
        // The head of the line, up to the two spaces before its text, names the thing;
        // of an option's head ("-h, --help", "--out DIR") each dashed word.
        const std::string head =
            line.substr(lead.size(), line.find("  ", lead.size()) - lead.size());
        std::istringstream words(head);
        for (std::string term; words >> term;) {
            if (*c.termStart && term[0] != '-') continue;
            if (term.back() == ',') term.pop_back();
            ++found;
            EXPECT_TRUE(entries.count(term)) << c.page << " has no entry for " << term;
            if (!*c.termStart) break;
        }
    }
    EXPECT_GT(found, 0) << "--help has no line '" << lead << c.termStart << "':\n" << program.out();
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ManualPage,
    testing::Values(PageCase{"QuorvelOptions", QUORVEL_BINARY, "packaging/quorvel.6", "  ", "-"},
                    PageCase{"CaptureOptions", captureBinary(), "packaging/quorvel-capture.1", "  ",
                             "-"},
                    PageCase{"CaptureScriptCommands", captureBinary(),
                             "packaging/quorvel-capture.1", "  at FRAME ", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Both programs' --help fits a terminal of 80 columns.
TEST(ProgramHelp, FitsEightyColumns) {
    for (const std::string& binary : {std::string(QUORVEL_BINARY), captureBinary()}) {
        ChildProcess program({binary, "--help"}, QUORVEL_SOURCE_DIR, {"DISPLAY=:9999"});
        ASSERT_EQ(program.wait(60), 0) << binary;
        std::istringstream help(program.out());
        for (std::string line; std::getline(help, line);)
            EXPECT_LE(line.size(), 80u) << binary << ": " << line;
    }
}

TEST(ProgramVersion, IsTheSameForBoth) {
    ChildProcess capture({captureBinary(), "--version"}, QUORVEL_SOURCE_DIR, {"DISPLAY=:9999"});
    EXPECT_EQ(capture.wait(60), 0);
    EXPECT_EQ(capture.out(), "quorvel-capture " QUORVEL_VERSION "\n");
}

struct WriteErrorCase {
    const char* name;
    std::string program;
    const char* option;
    const char* programName;
};

void PrintTo(const WriteErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class WriteError : public testing::TestWithParam<WriteErrorCase> {};

// Written to a full device, --help and --version fail and say so instead of ending
// with status 0.
TEST_P(WriteError, OnTheStandardOutputIsAFailure) {
    const WriteErrorCase& c = GetParam();
    ChildProcess program({"/bin/sh", "-c", "exec \"$0\" \"$1\" > /dev/full", c.program, c.option},
                         QUORVEL_SOURCE_DIR, {"DISPLAY=:9999"});
    EXPECT_EQ(program.wait(60), 1);
    EXPECT_EQ(program.err(),
              std::string(c.programName) + ": write error: No space left on device\n");
}

INSTANTIATE_TEST_SUITE_P(
    Programs, WriteError,
    testing::Values(WriteErrorCase{"QuorvelHelp", QUORVEL_BINARY, "--help", "quorvel"},
                    WriteErrorCase{"QuorvelVersion", QUORVEL_BINARY, "--version", "quorvel"},
                    WriteErrorCase{"CaptureHelp", captureBinary(), "--help", "quorvel-capture"},
                    WriteErrorCase{"CaptureVersion", captureBinary(), "--version",
                                   "quorvel-capture"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
