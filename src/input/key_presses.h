#pragma once

#include <cstdint>
#include <vector>

// The presses of each key since the last frame read them, from SDL's key events. A key
// pressed and released between two frames is up again in the key state array by the
// time a frame reads it: only its events tell that it was pressed.
class KeyPresses {
  public:
    KeyPresses();

    // A key event of SDL key code `key` (codes outside SDL's range are ignored). A down
    // event counts as a press only when the key was up by its events: SDL's key repeat
    // sends further down events, without an up between, while a key is held.
    void keyDown(int key);
    void keyUp(int key);
    // Presses of `key` since the last clear().
    int count(int key) const;
    // Called once a frame has read the presses; whether a key is down stays known.
    void clear();

  private:
    std::vector<uint8_t> down;
    std::vector<uint16_t> counts;
};

// What a frame makes of one key.
enum class KeyAct { None, Pressed, Held };

// The rule by which every key that acts once per press or while held is read, once a
// frame. `down`: the key state array's entry; `presses`: this frame's count of presses
// from the events; `wasDown` and `pendingPresses`: the reader's own state, false and 0
// at first. A press from the events acts as Pressed even when the key is up again; two
// presses between the same two frames act in two frames, one each. Without events a key
// found down after a frame that found it up is Pressed; still down after that, Held.
KeyAct readKey(bool down, int presses, bool& wasDown, int& pendingPresses);
