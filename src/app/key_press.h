#pragma once

#include <SDL_keysym.h>

#include <cstdint>

// A key that acts once per press: `pressed` is true in the first update that finds it
// down after one that found it up.
struct KeyPress {
    int32_t key;
    bool wasDown = false;

    explicit KeyPress(int32_t key) : key(key) {}
    // keys: SDL key state array, non-zero while a key is down.
    bool pressed(const uint8_t* keys) {
        const bool down = keys[key] != 0;
        const bool fresh = down && !wasDown;
        wasDown = down;
        return fresh;
    }
};

// The keys read by Engine::update beside the key handlers.
struct FrameKeys {
    KeyPress helpPanel{SDLK_F1};
    KeyPress backToStart{SDLK_BACKSPACE};
    KeyPress screenshot{SDLK_F12};
};
