/*
 * Counts presses from key events, then turns them and the polled key state into one act per frame.
 */
#include "input/key_presses.h"

#include <SDL_keysym.h>

KeyPresses::KeyPresses() : down(SDLK_LAST, 0), counts(SDLK_LAST, 0) {}

void KeyPresses::keyDown(int key) {
    if (key < 0 || key >= SDLK_LAST) return;
    // The count stops at 65535 instead of wrapping to 0.
    if (!down[key] && counts[key] < UINT16_MAX) ++counts[key];
    down[key] = 1;
}

void KeyPresses::keyUp(int key) {
    if (key < 0 || key >= SDLK_LAST) return;
    down[key] = 0;
}

int KeyPresses::count(int key) const {
    return key >= 0 && key < SDLK_LAST ? counts[key] : 0;
}

void KeyPresses::clear() {
    counts.assign(counts.size(), 0);
}

KeyAct readKey(bool down, int presses, bool& wasDown, int& pendingPresses) {
    pendingPresses += presses;
    KeyAct act = KeyAct::None;
    if (pendingPresses > 0) {
        // With two presses pending and the key up, this call and the next both return Pressed,
        // then None follows.
        --pendingPresses;
        act = KeyAct::Pressed;
    } else if (down) {
        act = wasDown ? KeyAct::Held : KeyAct::Pressed;
    }
    wasDown = down;
    return act;
}
