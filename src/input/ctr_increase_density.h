#pragma once

#include "input/keyboard_key_hander.h"

// Raises uniformDensity by 0.1 per second of unpaused time while held.
class CTRIncreaseDensity : public KeyboardKeyHander {
  public:
    explicit CTRIncreaseDensity(int32_t key) : KeyboardKeyHander(key) {}
    void keyHeld() override;
};
