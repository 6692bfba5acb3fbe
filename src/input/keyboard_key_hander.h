#pragma once

#include <cstdint>
#include <vector>

// One key binding. dispatchKeyHandlers calls keyPressed in the first dispatch that
// finds the key down and keyHeld in each further one while it stays down.
class KeyboardKeyHander {
  public:
    // SDL key code, an index into the key state array.
    int32_t key;
    bool wasDown = false;

    explicit KeyboardKeyHander(int32_t key) : key(key) {}
    virtual void keyPressed() {}
    virtual void keyHeld() {}
    virtual ~KeyboardKeyHander() = default;
};

// Appends without checking for a repeated key; the array owns the handler.
void registerKeyHandler(std::vector<KeyboardKeyHander*>& handlers, KeyboardKeyHander* handler);

// keys: SDL key state array, non-zero while a key is down. Runs the handlers in
// array order, so a press between two dispatches is never seen.
void dispatchKeyHandlers(std::vector<KeyboardKeyHander*>& handlers, const uint8_t* keys);
