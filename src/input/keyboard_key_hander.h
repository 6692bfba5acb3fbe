#pragma once

#include "input/key_presses.h"

#include <cstdint>
#include <vector>

// One key binding. dispatchKeyHandlers calls keyPressed once for each press, also one
// that was over before the frame read the keys, and keyHeld in each further dispatch
// while the key stays down (readKey).
class KeyboardKeyHander {
  public:
    // SDL key code, an index into the key state array.
    int32_t key;
    bool wasDown = false;
    // Presses seen in the events and not acted on yet: one acts per dispatch.
    int pendingPresses = 0;

    explicit KeyboardKeyHander(int32_t key) : key(key) {}
    virtual void keyPressed() {}
    virtual void keyHeld() {}
    virtual ~KeyboardKeyHander() = default;
};

// Appends without checking for a repeated key; the array owns the handler.
void registerKeyHandler(std::vector<KeyboardKeyHander*>& handlers, KeyboardKeyHander* handler);

// keys: SDL key state array, non-zero while a key is down; presses: the presses the
// key events brought since the last dispatch. Runs the handlers in array order.
void dispatchKeyHandlers(std::vector<KeyboardKeyHander*>& handlers, const uint8_t* keys,
                         const KeyPresses& presses);
