#pragma once

#include "input/keyboard_key_hander.h"

// Lowers uniformExposure by 0.1 per second of unpaused time while held.
class CTRDecreaseExposure : public KeyboardKeyHander {
  public:
    explicit CTRDecreaseExposure(int32_t key) : KeyboardKeyHander(key) {}
    void keyHeld() override;
};
