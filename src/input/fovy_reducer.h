#pragma once

#include "input/keyboard_key_hander.h"

// Narrows the camera's field of view by one degree per press.
class FovyReducer : public KeyboardKeyHander {
  public:
    explicit FovyReducer(int32_t key) : KeyboardKeyHander(key) {}
    void keyPressed() override;
};
