#pragma once

#include "input/keyboard_key_hander.h"

// Raises uniformDecay by 0.1 per second of unpaused time while held.
class CTRIncreaseDecay : public KeyboardKeyHander {
  public:
    explicit CTRIncreaseDecay(int32_t key) : KeyboardKeyHander(key) {}
    void keyHeld() override;
};
