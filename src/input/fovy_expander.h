#pragma once

#include "input/keyboard_key_hander.h"

// Widens the camera's field of view by one degree per press.
class FovyExpander : public KeyboardKeyHander {
  public:
    explicit FovyExpander(int32_t key) : KeyboardKeyHander(key) {}
    void keyPressed() override;
};
