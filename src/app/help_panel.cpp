#include "app/help_panel.h"

#include "app/engine.h"
#include "app/frame_state.h"
#include "app/overlay_text.h"
#include "app/shaft_parameters.h"
#include "camera/camera.h"
#include "gl/gl_api.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

char helpPanelText[kHelpPanelLines][kHelpPanelColumns];

namespace {

// A line of its own for each parameter, the field of view, the eye and the animation,
// and a blank line before the keys.
constexpr int kValueLines = int(kShaftParameterCount) + 4;
static_assert(kValueLines + kHelpKeyLineCount == kHelpPanelLines);
// A key's line: two spaces, its label in a column of its own, its text.
static_assert(2 + kKeyLabelWidth + kKeyPanelTextWidth < size_t(kHelpPanelColumns));

// The panel's place in the overlay's ortho units (one per pixel, origin at the
// window's centre): the upper-left corner, far above the three lines at the lower
// right.
constexpr int kLeft = -504;
constexpr int kTop = 376;
constexpr int kPadding = 8;
constexpr int kLineHeight = 15;
constexpr int kGlyphWidth = 8;
constexpr int kGlyphAscent = 10;
constexpr int kGlyphDescent = 3;

} // namespace

void formatHelpPanel(const Engine& engine) {
    char(*line)[kHelpPanelColumns] = helpPanelText;
    for (int row = 0; row < int(kShaftParameterCount); ++row) {
        const ShaftParameter& parameter = shaftParameterOnPanelRow(row);
        std::snprintf(*line++, kHelpPanelColumns, "%-15s%f", parameter.panelLabel,
                      double(engine.*parameter.value));
    }
    const Camera* camera = engine.camera;
    if (camera) {
        std::snprintf(*line++, kHelpPanelColumns, "field of view  %.1f degrees",
                      double(camera->fovy));
        std::snprintf(*line++, kHelpPanelColumns, "eye            %.1f %.1f %.1f",
                      double(camera->eye.x), double(camera->eye.y), double(camera->eye.z));
    } else {
        std::snprintf(*line++, kHelpPanelColumns, "field of view  -");
        std::snprintf(*line++, kHelpPanelColumns, "eye            -");
    }
    std::snprintf(*line++, kHelpPanelColumns, "animation      %s", paused ? "paused" : "running");
    while (line < helpPanelText + kValueLines)
        (*line++)[0] = '\0';
    formatHelpKeyLines(line);
}

void formatHelpKeyLines(char (*line)[kHelpPanelColumns]) {
    std::snprintf(*line++, kHelpPanelColumns, "Keys");
    forEachKeyLine([&line](const KeyLine& key) {
        std::snprintf(*line++, kHelpPanelColumns, "  %-*s%s", int(kKeyLabelWidth), key.label,
                      key.panelText);
    });
}

void Engine::renderHelpPanel() {
    formatHelpPanel(*this);
    size_t widest = 0;
    for (const char* text : helpPanelText)
        widest = std::max(widest, std::strlen(text));
    const int right = kLeft + 2 * kPadding + int(widest) * kGlyphWidth;
    const int firstBaseline = kTop - kPadding - kGlyphAscent;
    const int bottom =
        firstBaseline - (kHelpPanelLines - 1) * kLineHeight - kGlyphDescent - kPadding;

    // A dark box under the text keeps it readable on the brightest frame; its alpha
    // stays above the alpha test's 0.5.
    glEnable(GL_BLEND);
    glColor4f(0.0f, 0.0f, 0.0f, 0.75f);
    fillRectangle(kLeft, bottom, right, kTop);
    glDisable(GL_BLEND);

    for (int i = 0; i < kHelpPanelLines; ++i)
        drawTextAt(helpPanelText[i], kLeft + kPadding, firstBaseline - i * kLineHeight);
}
