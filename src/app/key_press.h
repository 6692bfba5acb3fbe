#pragma once

#include "input/key_presses.h"

#include <SDL_keysym.h>

#include <cstdint>

// A key that acts once per press, read by the key handlers' rule (readKey): `pressed`
// is true once for each press, also one that was over before the update read the keys.
struct KeyPress {
    int32_t key;
    bool wasDown = false;
    int pendingPresses = 0;

    explicit KeyPress(int32_t key) : key(key) {}
    // keys: SDL key state array, non-zero while a key is down; presses: this update's.
    bool pressed(const uint8_t* keys, const KeyPresses& presses) {
        return readKey(keys[key] != 0, presses.count(key), wasDown, pendingPresses) ==
               KeyAct::Pressed;
    }
};

// The keys read by Engine::update beside the key handlers.
struct FrameKeys {
    KeyPress helpPanel{SDLK_F1};
    KeyPress backToStart{SDLK_BACKSPACE};
    KeyPress screenshot{SDLK_F12};
};
