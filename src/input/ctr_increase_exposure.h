#pragma once

#include "input/keyboard_key_hander.h"

// Raises uniformExposure by 0.1 per second of unpaused time while held.
class CTRIncreaseExposure : public KeyboardKeyHander {
  public:
    explicit CTRIncreaseExposure(int32_t key) : KeyboardKeyHander(key) {}
    void keyHeld() override;
};
