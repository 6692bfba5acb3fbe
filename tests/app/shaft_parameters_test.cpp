// The table of light-shaft parameters, and Backspace, the F1 panel, the README's key
// table and the manual page reading it (its keys are tested in tests/input, its upload with the
// scene).
#include "app/engine.h"
#include "app/help_panel.h"
#include "app/key_press.h"
#include "app/shaft_parameters.h"

#include <SDL_keysym.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// A document that describes each parameter in a line of its own.
struct ParameterDocument {
    const char* name;
    const char* path; // in the source tree
    // Of the two keys, the label, the rate, the fine rate, the range's ends and the start
    // value.
    const char* entryFormat;
    const char* linePrefix; // of the lines that describe a parameter
    bool withTag;           // the line before belongs to the entry (a man page's .B line)
};

void PrintTo(const ParameterDocument& d, std::ostream* os) {
    *os << d.name;
}

class ShaftParameterDocument : public testing::TestWithParam<ParameterDocument> {};

TEST_P(ShaftParameterDocument, hasTheTablesEntriesInItsOrder) {
    const ParameterDocument& d = GetParam();
    std::vector<std::string> expected;
    for (const ShaftParameter& p : kShaftParameters) {
        char entry[256];
        std::snprintf(entry, sizeof entry, d.entryFormat, char(p.raiseKey), char(p.lowerKey),
                      p.panelLabel, double(p.rate), double(p.fineRate), double(p.range.minimum),
                      double(p.range.maximum), double(p.start));
        expected.push_back(entry);
    }
    std::ifstream file(std::string(QUORVEL_SOURCE_DIR) + "/" + d.path);
    ASSERT_TRUE(file.good());
    std::vector<std::string> entries;
    std::string previous;
    for (std::string line; std::getline(file, line); previous = line)
        if (line.rfind(d.linePrefix, 0) == 0 && line.find("(held)") != std::string::npos)
            entries.push_back(d.withTag ? previous + "\n" + line : line);
    EXPECT_EQ(entries, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, ShaftParameterDocument,
    testing::Values(ParameterDocument{"README", "README.md",
                                      "| %c / %c | raise / lower the %s (held) by %g a second, "
                                      "with Shift by %g, from %g to %g; %g at start |",
                                      "| ", false},
                    ParameterDocument{"ManualPage", "packaging/quorvel.6",
                                      ".B %c, %c\nRaise or lower the %s (held) by %g a second, "
                                      "with Shift by %g, from %g to %g; %g at start.",
                                      "Raise or lower ", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A key taken twice would run two handlers, or a parameter key and a key read beside
// the handlers; the panel and the README show each key as its character.
TEST(ShaftParameterTable, everyParameterHasKeysOfItsOwnAndAStartInsideItsRange) {
    const FrameKeys frameKeys;
    std::set<int32_t> taken = {SDLK_DELETE,
                               SDLK_INSERT,
                               SDLK_SPACE,
                               SDLK_ESCAPE,
                               SDLK_q,
                               SDLK_UP,
                               SDLK_DOWN,
                               SDLK_LEFT,
                               SDLK_RIGHT,
                               frameKeys.helpPanel.key,
                               frameKeys.backToStart.key,
                               frameKeys.screenshot.key};
    std::set<int> panelRows;
    for (const ShaftParameter& p : kShaftParameters) {
        SCOPED_TRACE(p.consoleLabel);
        for (int32_t key : {p.raiseKey, p.lowerKey}) {
            EXPECT_TRUE(taken.insert(key).second) << "key " << key << " is taken";
            EXPECT_TRUE(key < 128 && std::isgraph(key)) << key;
        }
        EXPECT_LT(p.range.minimum, p.range.maximum);
        EXPECT_GE(p.start, p.range.minimum);
        EXPECT_LE(p.start, p.range.maximum);
        EXPECT_GT(p.rate, 0.0f);
        EXPECT_GT(p.fineRate, 0.0f);
        EXPECT_LT(p.fineRate, p.rate);
        panelRows.insert(p.panelRow);
    }
    // Each row once, none left empty.
    EXPECT_EQ(panelRows.size(), kShaftParameterCount);
    EXPECT_EQ(*panelRows.begin(), 0);
    EXPECT_EQ(*panelRows.rbegin(), int(kShaftParameterCount) - 1);
}

class ShaftParameterUse : public testing::Test {
  protected:
    Engine engine{Engine::Detached{}};
};

TEST_F(ShaftParameterUse, everyParameterStartsAtItsStartValueAndBackspaceRestoresIt) {
    for (const ShaftParameter& p : kShaftParameters) {
        EXPECT_EQ(engine.*p.value, p.start) << p.uniform;
        engine.*p.value = p.range.maximum + 1.0f;
    }
    testing::internal::CaptureStdout();
    engine.restoreStartState();
    testing::internal::GetCapturedStdout();
    for (const ShaftParameter& p : kShaftParameters)
        EXPECT_EQ(engine.*p.value, p.start) << p.uniform;
}

TEST_F(ShaftParameterUse, panelShowsEveryParameterWithItsValueAndKeys) {
    std::vector<std::string> wanted;
    for (const ShaftParameter& p : kShaftParameters) {
        engine.*p.value = p.range.maximum;
        wanted.push_back(std::string(p.panelLabel) + " " + std::to_string(p.range.maximum));
        wanted.push_back(std::string(1, char(p.raiseKey)) + " / " + char(p.lowerKey) + " " +
                         p.panelLabel + " up / down");
    }
    formatHelpPanel(engine);
    auto squeezed = [](std::string text) {
        std::string out;
        for (char c : text)
            if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
        return out;
    };
    for (const std::string& line : wanted) {
        bool found = false;
        for (const char* text : helpPanelText)
            found |= squeezed(text) == line;
        EXPECT_TRUE(found) << "no panel line '" << line << "'";
    }
}

// The four parameters' lines as the panel has always shown them, in its order.
TEST_F(ShaftParameterUse, panelListsTheFourParametersInItsOwnOrder) {
    formatHelpPanel(engine);
    const char* const lines[] = {
        "exposure       0.003400",
        "decay          1.000000",
        "density        0.840000",
        "weight         5.650000",
        "  w / s            exposure up / down",
        "  e / d            decay up / down",
        "  t / g            density up / down",
        "  r / f            weight up / down",
    };
    int at = 0;
    for (const char* line : lines) {
        while (at < kHelpPanelLines && helpPanelText[at] != std::string(line))
            ++at;
        EXPECT_LT(at, kHelpPanelLines) << "'" << line << "' in order";
    }
}

} // namespace
