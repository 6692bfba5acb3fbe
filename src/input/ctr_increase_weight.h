#pragma once

#include "input/keyboard_key_hander.h"

// Raises uniformWeight by 0.1 per second of unpaused time while held.
class CTRIncreaseWeight : public KeyboardKeyHander {
  public:
    explicit CTRIncreaseWeight(int32_t key) : KeyboardKeyHander(key) {}
    void keyHeld() override;
};
