// The table of light-shaft parameters, and Backspace and the F1 panel reading it (its
// keys are tested in tests/input and with the key table, its upload with the scene).
#include "app/engine.h"
#include "app/help_panel.h"
#include "app/shaft_parameters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

// The panel lists each parameter once, and the keys hold it in its range.
TEST(ShaftParameterTable, everyParameterHasAPanelRowAndAStartInsideItsRange) {
    std::set<int> panelRows;
    for (const ShaftParameter& p : kShaftParameters) {
        SCOPED_TRACE(p.consoleLabel);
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
