/*
 * Puts the rows of kKeyRows to work along two paths. Keys with a handler become objects appended
 * to a list, while flags and press actions are read from the key array by the two Engine methods,
 * which keep each pressed key's memory in keyStates under the table's own indices.
 */
#include "app/key_table.h"

#include "app/engine.h"

#include <string_view>

namespace {

// Every text of a row fits the line it is shown in.
constexpr bool fits(const char* text, size_t width) {
    // Null passes because the parameters' row has no texts of its own.
    return !text || std::string_view(text).size() <= width;
}

constexpr bool rowsFitTheirLines() {
    for (const KeyRow& row : kKeyRows)
        if (!fits(row.label, kKeyLabelWidth) || !fits(row.panelText, kKeyPanelTextWidth) ||
            !fits(row.manualText, sizeof(KeyLine::manualText) - 1))
            return false;
    // The suffix forEachKeyLine appends takes 10 of the 36 characters, leaving 26 for the label.
    for (const ShaftParameter& p : kShaftParameters)
        if (!fits(p.panelLabel, kKeyPanelTextWidth - std::string_view(" up / down").size()))
            return false;
    return true;
}
static_assert(rowsFitTheirLines(), "a key's label or text is longer than its line");

} // namespace

void backToStart(Engine& engine) {
    engine.restoreStartState();
}

void requestScreenshot(Engine& engine) {
    engine.screenshotRequested = true;
}

void quit(Engine& engine) {
    engine.running = 0;
}

void registerTableHandlers(std::vector<KeyboardKeyHander*>& handlers) {
    for (const KeyRow& row : kKeyRows) {
        if (row.shaftParameters) registerShaftParameterKeys(handlers);
        for (const Key& key : row.keys)
            if (key.action.handler) registerKeyHandler(handlers, key.action.handler(key.code));
    }
}

// Clears every held flag before setting any, since two keys may share one: in a single pass, left
// Shift down and right Shift up would end with fineTuning false.
void Engine::readHeldKeys(const uint8_t* keys) {
    for (const KeyRow& row : kKeyRows)
        if (row.read == KeyRead::Hold)
            for (const Key& key : row.keys)
                if (key.action.flag) this->*key.action.flag = false;
    for (const KeyRow& row : kKeyRows)
        if (row.read == KeyRead::Hold)
            for (const Key& key : row.keys)
                if (key.action.flag && keys[key.code]) this->*key.action.flag = true;
}

void Engine::readPressedKeys(const uint8_t* keys, const KeyPresses& presses) {
    for (size_t r = 0; r < kKeyRowCount; ++r) {
        const KeyRow& row = kKeyRows[r];
        if (row.read != KeyRead::Press) continue;
        for (size_t k = 0; k < std::size(row.keys); ++k) {
            const Key& key = row.keys[k];
            // Keys with a handler, and empty slots with code 0, stop here.
            if (!key.action.flag && !key.action.press) continue;
            KeyState& state = keyStates[r][k];
            if (readKey(keys[key.code] != 0, presses.count(key.code), state.wasDown,
                        state.pendingPresses) != KeyAct::Pressed)
                continue;
            if (key.action.flag) this->*key.action.flag = !(this->*key.action.flag);
            if (key.action.press) key.action.press(*this);
        }
    }
}
