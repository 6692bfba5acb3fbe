#pragma once

#include "input/keyboard_key_hander.h"

// Lowers uniformWeight by 0.1 per second of unpaused time while held.
class CTRDecreaseWeight : public KeyboardKeyHander {
  public:
    explicit CTRDecreaseWeight(int32_t key) : KeyboardKeyHander(key) {}
    void keyHeld() override;
};
