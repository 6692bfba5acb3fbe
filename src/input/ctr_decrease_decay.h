#pragma once

#include "input/keyboard_key_hander.h"

// Lowers uniformDecay by 0.1 per second of unpaused time while held.
class CTRDecreaseDecay : public KeyboardKeyHander {
  public:
    explicit CTRDecreaseDecay(int32_t key) : KeyboardKeyHander(key) {}
    void keyHeld() override;
};
