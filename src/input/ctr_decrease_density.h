#pragma once

#include "input/keyboard_key_hander.h"

// Lowers uniformDensity by 0.1 per second of unpaused time while held.
class CTRDecreaseDensity : public KeyboardKeyHander {
  public:
    explicit CTRDecreaseDensity(int32_t key) : KeyboardKeyHander(key) {}
    void keyHeld() override;
};
