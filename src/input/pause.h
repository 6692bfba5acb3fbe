#pragma once

#include "input/keyboard_key_hander.h"

// Toggles the pause once per press.
class Pause : public KeyboardKeyHander {
  public:
    explicit Pause(int32_t key) : KeyboardKeyHander(key) {}
    void keyPressed() override;
};
