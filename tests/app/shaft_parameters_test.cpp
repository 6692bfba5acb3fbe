// The table of light-shaft parameters, through everything that reads it: the keys as
// the scene registers them, Backspace, the F1 panel and the README's key table.
#include "app/engine.h"
#include "app/frame_state.h"
#include "app/help_panel.h"
#include "app/key_press.h"
#include "app/shaft_parameters.h"
#include "input/key_handlers.h"
#include "input/keyboard_key_hander.h"

#include <SDL_keysym.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

TEST(ShaftParameterTable, readmeKeyTableHasTheTablesRowsInItsOrder) {
    std::vector<std::string> expected;
    for (const ShaftParameter& p : kShaftParameters) {
        char row[256];
        std::snprintf(row, sizeof row,
                      "| %c / %c | raise / lower the %s (held) by %g a second, from %g to %g; "
                      "%g at start |",
                      char(p.raiseKey), char(p.lowerKey), p.panelLabel, double(p.rate),
                      double(p.range.minimum), double(p.range.maximum), double(p.start));
        expected.push_back(row);
    }
    std::ifstream readme(std::string(QUORVEL_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(readme.good());
    std::vector<std::string> rows;
    for (std::string line; std::getline(readme, line);)
        if (line.rfind("| ", 0) == 0 && line.find("(held)") != std::string::npos)
            rows.push_back(line);
    EXPECT_EQ(rows, expected);
}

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
        panelRows.insert(p.panelRow);
    }
    // Each row once, none left empty.
    EXPECT_EQ(panelRows.size(), kShaftParameterCount);
    EXPECT_EQ(*panelRows.begin(), 0);
    EXPECT_EQ(*panelRows.rbegin(), int(kShaftParameterCount) - 1);
}

class ShaftParameterUse : public testing::Test {
  protected:
    void TearDown() override {
        for (KeyboardKeyHander* handler : engine.keyHandlers)
            delete handler;
        frameTime = 0;
    }

    std::string dispatch() {
        testing::internal::CaptureStdout();
        dispatchKeyHandlers(engine.keyHandlers, keys);
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }

    Engine engine{Engine::Detached{}};
    uint8_t keys[SDLK_LAST] = {};
};

TEST_F(ShaftParameterUse, eachKeyMovesOnlyItsParameterAndPrintsItsLabel) {
    registerShaftParameterKeys(engine.keyHandlers);
    ASSERT_EQ(engine.keyHandlers.size(), 2 * kShaftParameterCount);
    frameTime = 10;
    for (const ShaftParameter& p : kShaftParameters) {
        for (int direction : {+1, -1}) {
            const int32_t key = direction > 0 ? p.raiseKey : p.lowerKey;
            SCOPED_TRACE(std::string(p.consoleLabel) + " key " + char(key));
            keys[key] = 1;
            EXPECT_EQ(dispatch(), "");
            const std::string line = dispatch();
            keys[key] = 0;
            dispatch();

            const float value = engine.*p.value;
            EXPECT_EQ(line, "Engine::engine->" + std::string(p.consoleLabel) + "=" +
                                formatted("%f", value) + "\n");
            if (direction > 0) {
                EXPECT_GT(value, p.start);
            } else {
                EXPECT_LT(value, p.start);
            }
            for (const ShaftParameter& other : kShaftParameters) {
                if (&other == &p) continue;
                EXPECT_EQ(engine.*other.value, other.start) << other.uniform;
            }
            engine.*p.value = p.start;
        }
    }
}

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
        wanted.push_back(std::string(p.panelLabel) + " " + formatted("%f", p.range.maximum));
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
