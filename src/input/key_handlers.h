#pragma once

#include "app/engine.h"
#include "input/keyboard_key_hander.h"

// The eleven handlers the scene assembly registers, in their registration order.

// Widens the camera's field of view by one degree per press.
class FovyExpander : public KeyboardKeyHander {
  public:
    explicit FovyExpander(int32_t key) : KeyboardKeyHander(key) {}
    void keyPressed() override;
};

// Narrows the camera's field of view by one degree per press.
class FovyReducer : public KeyboardKeyHander {
  public:
    explicit FovyReducer(int32_t key) : KeyboardKeyHander(key) {}
    void keyPressed() override;
};

// While its key is held, moves one post-process parameter of Engine::engine by
// frameTime x 0.1 / 1000 (so about 0.1 per second of unpaused time, whatever the frame
// rate) in `direction`, and prints "Engine::engine-><label>=<new value>".
class ParameterKeyHandler : public KeyboardKeyHander {
  public:
    float Engine::*parameter;
    // +1 raises the parameter, -1 lowers it.
    int direction;
    // The parameter's name in the console line.
    const char* label;

    ParameterKeyHandler(int32_t key, float Engine::*parameter, int direction, const char* label)
        : KeyboardKeyHander(key), parameter(parameter), direction(direction), label(label) {}
    void keyHeld() override;
};

class CTRIncreaseExposure : public ParameterKeyHandler {
  public:
    explicit CTRIncreaseExposure(int32_t key)
        : ParameterKeyHandler(key, &Engine::uniformExposure, +1, "uniformExposure") {}
};

class CTRDecreaseExposure : public ParameterKeyHandler {
  public:
    explicit CTRDecreaseExposure(int32_t key)
        : ParameterKeyHandler(key, &Engine::uniformExposure, -1, "uniformExposure") {}
};

class CTRIncreaseDecay : public ParameterKeyHandler {
  public:
    explicit CTRIncreaseDecay(int32_t key)
        : ParameterKeyHandler(key, &Engine::uniformDecay, +1, "uniformDecay") {}
};

class CTRDecreaseDecay : public ParameterKeyHandler {
  public:
    explicit CTRDecreaseDecay(int32_t key)
        : ParameterKeyHandler(key, &Engine::uniformDecay, -1, "uniformDecay") {}
};

class CTRIncreaseWeight : public ParameterKeyHandler {
  public:
    explicit CTRIncreaseWeight(int32_t key)
        : ParameterKeyHandler(key, &Engine::uniformWeight, +1, "uniformWeight") {}
};

class CTRDecreaseWeight : public ParameterKeyHandler {
  public:
    explicit CTRDecreaseWeight(int32_t key)
        : ParameterKeyHandler(key, &Engine::uniformWeight, -1, "uniformWeight") {}
};

class CTRIncreaseDensity : public ParameterKeyHandler {
  public:
    explicit CTRIncreaseDensity(int32_t key)
        : ParameterKeyHandler(key, &Engine::uniformDensity, +1, "uniformDensity") {}
};

class CTRDecreaseDensity : public ParameterKeyHandler {
  public:
    explicit CTRDecreaseDensity(int32_t key)
        : ParameterKeyHandler(key, &Engine::uniformDensity, -1, "uniformDensity") {}
};

// Toggles the pause once per press.
class Pause : public KeyboardKeyHander {
  public:
    explicit Pause(int32_t key) : KeyboardKeyHander(key) {}
    void keyPressed() override;
};
