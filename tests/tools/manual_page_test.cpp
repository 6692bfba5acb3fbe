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
    // A --help line that starts with `lead` names one thing the page must have an
    // entry for: the word after it, when that starts with `termStart`.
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
        const std::string term =
            line.substr(lead.size(), line.find(' ', lead.size()) - lead.size());
        ++found;
        EXPECT_TRUE(entries.count(term)) << c.page << " has no entry for " << term;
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

} // namespace
