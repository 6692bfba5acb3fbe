#pragma once

#include "app/shaft_parameters.h"
#include "input/key_handlers.h"

#include <SDL_keysym.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>

class Engine;

// The table of keys: every key the program acts on, what it does, and how the F1 panel,
// quorvel --help, the README and the manual page name and describe it. The scene
// assembly registers the handlers its rows name, Engine::update reads the rest, and a
// test holds the README's and the manual page's key tables to it; a new key is a row
// and its action. The arrow keys, read by the camera, and the drag and the wheel, which
// the update reads from the pointer's events, are here for the panel and the docs only.

// The Engine's flags that rows of the table set, which the frame reads.
struct KeyFlags {
    // F1 shows the panel of keys and current values over the frame; off at start.
    bool helpPanelShown = false;
    // Either Shift is held: the parameter keys move at their fine rates.
    bool fineTuning = false;
};

// How a key acts: once for each press (also one over before the frame read the keys),
// or in every frame it is down.
enum class KeyRead : uint8_t { Press, Hold };

// What one key of a row does; at most one of the three is set, none where the camera
// reads the key itself.
struct KeyAction {
    // A handler object, made with the key's code: registered by the scene assembly
    // and run by dispatchKeyHandlers, which decides by itself when it acts.
    KeyboardKeyHander* (*handler)(int32_t key) = nullptr;
    // An Engine flag: flipped once per press, or, for a held row, set while a key of
    // the row that names it is down (read before the handlers run).
    bool KeyFlags::*flag = nullptr;
    // Run by Engine::update once per press, after the animation, so that a frame that
    // goes back to the start shows it.
    void (*press)(Engine& engine) = nullptr;
};

struct Key {
    // SDL key code; 0 for none.
    int32_t code = 0;
    KeyAction action;
};

struct KeyRow {
    // The keys as the panel and the docs name them: "A / B" for two that do opposite
    // things, "A, B" for two that do the same.
    const char* label;
    Key keys[2];
    KeyRead read;
    // After the label on the F1 panel and in --help: a few words.
    const char* panelText;
    // In the README's key table and, as a sentence, in the manual page.
    const char* manualText;
    // Stands for the light-shaft parameters' rows, two keys each, made from
    // kShaftParameters in the order of their panel rows.
    bool shaftParameters = false;
};

template <class Handler> KeyboardKeyHander* makeHandler(int32_t key) {
    return new Handler(key);
}

template <class Handler> constexpr Key handledBy(int32_t code) {
    return {code, {makeHandler<Handler>, nullptr, nullptr}};
}

constexpr Key setsFlag(int32_t code, bool KeyFlags::*flag) {
    return {code, {nullptr, flag, nullptr}};
}

constexpr Key calls(int32_t code, void (*press)(Engine&)) {
    return {code, {nullptr, nullptr, press}};
}

constexpr Key readByCamera(int32_t code) {
    return {code, {}};
}

// The actions of the rows below.
void backToStart(Engine& engine);
void requestScreenshot(Engine& engine);
void quit(Engine& engine);

// In the order the panel, --help and the docs list them. The handlers register in this
// order too, and so run in it in one frame: the field of view's, each parameter's raise
// and lower key in the order of kShaftParameters, then the pause.
// clang-format off
inline constexpr KeyRow kKeyRows[] = {
    {"Up / Down", {readByCamera(SDLK_UP), readByCamera(SDLK_DOWN)}, KeyRead::Hold,
     "move forwards / backwards",
     "move forwards or backwards along the view"},
    {"Left / Right", {readByCamera(SDLK_LEFT), readByCamera(SDLK_RIGHT)}, KeyRead::Hold,
     "move sideways",
     "move sideways"},
    {"left drag", {}, KeyRead::Hold,
     "turn the view; about a model",
     "drag with the left button: across to turn the view, down to raise it and up to lower "
     "it, whichever way it looks; with a model of one's own, turn the eye about it, down to "
     "see it from higher"},
    {"wheel", {}, KeyRead::Hold,
     "closer / farther to a model",
     "with a model of one's own: each notch up brings the eye 15 % closer, down takes it "
     "back, from just outside the model to ten times the start distance"},
    {"Delete / Insert", {handledBy<FovyExpander>(SDLK_DELETE), handledBy<FovyReducer>(SDLK_INSERT)},
     KeyRead::Press,
     "field of view wider / narrower",
     "widen or narrow the field of view by one degree a press, from 1 to 179 degrees; 55 at "
     "start"},
    {nullptr, {}, KeyRead::Hold, nullptr, nullptr, true},
    {"with Shift",
     {setsFlag(SDLK_LSHIFT, &KeyFlags::fineTuning), setsFlag(SDLK_RSHIFT, &KeyFlags::fineTuning)},
     KeyRead::Hold,
     "the same, finely",
     "either Shift held with a parameter key moves the parameter at its fine rate"},
    {"space", {handledBy<Pause>(SDLK_SPACE)}, KeyRead::Press,
     "pause / resume",
     "pause and resume the animation"},
    {"Backspace", {calls(SDLK_BACKSPACE, backToStart)}, KeyRead::Press,
     "back to the start",
     "back to the start: the camera, the light-shaft parameters, the craft and the animation "
     "as at start-up"},
    {"F12", {calls(SDLK_F12, requestScreenshot)}, KeyRead::Press,
     "save a screenshot",
     "save the frame shown, overlay included, as a 1024 x 768 PNG file under screenshots/ in "
     "the working directory from a source tree, else in the pictures folder; the path is "
     "printed and shown briefly"},
    {"F1", {setsFlag(SDLK_F1, &KeyFlags::helpPanelShown)}, KeyRead::Press,
     "show / hide this panel",
     "show or hide a panel with the keys and the current light-shaft parameters, field of "
     "view, pause and eye position"},
    {"Escape, q", {calls(SDLK_ESCAPE, quit), calls(SDLK_q, quit)}, KeyRead::Press,
     "quit",
     "quit; so does closing the window"},
};
// clang-format on

constexpr size_t kKeyRowCount = std::size(kKeyRows);
// The lines the rows make, a parameter's row one for each parameter.
constexpr size_t kKeyLineCount = kKeyRowCount - 1 + kShaftParameterCount;

// What the update keeps of each key of a row between frames, for readKey.
struct KeyState {
    bool wasDown = false;
    int pendingPresses = 0;
};

// One row of the table as it is shown, with the texts of a parameter's row made from
// its entry: for the panel, --help and the docs' tests. The panel sets the texts after
// the labels in a column of their own; the table's rows are checked to fit while
// compiling.
constexpr size_t kKeyLabelWidth = 17;
constexpr size_t kKeyPanelTextWidth = 36;
struct KeyLine {
    char label[kKeyLabelWidth + 1];
    char panelText[kKeyPanelTextWidth + 1];
    char manualText[200];
};

// The table's lines, in its order; allocates nothing.
template <class Visit> void forEachKeyLine(Visit&& visit) {
    for (const KeyRow& row : kKeyRows) {
        KeyLine line{};
        if (!row.shaftParameters) {
            std::snprintf(line.label, sizeof line.label, "%s", row.label);
            std::snprintf(line.panelText, sizeof line.panelText, "%s", row.panelText);
            std::snprintf(line.manualText, sizeof line.manualText, "%s", row.manualText);
            visit(line);
            continue;
        }
        for (int panelRow = 0; panelRow < int(kShaftParameterCount); ++panelRow) {
            const ShaftParameter& p = shaftParameterOnPanelRow(panelRow);
            std::snprintf(line.label, sizeof line.label, "%c / %c", char(p.raiseKey),
                          char(p.lowerKey));
            std::snprintf(line.panelText, sizeof line.panelText, "%s up / down", p.panelLabel);
            std::snprintf(line.manualText, sizeof line.manualText,
                          "raise or lower the %s (held) by %g a second, with Shift by %g, from "
                          "%g to %g; %g at start",
                          p.panelLabel, double(p.rate), double(p.fineRate), double(p.range.minimum),
                          double(p.range.maximum), double(p.start));
            visit(line);
        }
    }
}

// Registers the handler of every row that names one, in the table's order, the
// light-shaft parameters' where their row stands.
void registerTableHandlers(std::vector<KeyboardKeyHander*>& handlers);
