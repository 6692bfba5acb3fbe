#pragma once

#include "app/engine.h"
#include "input/keyboard_key_hander.h"

// The eleven handlers the scene assembly registers, in their registration order.

// The field of view the two field-of-view keys keep, in degrees: at 0 the view
// collapses, and from 180 on the perspective turns inside out.
constexpr float kFovyMin = 1.0f;
constexpr float kFovyMax = 179.0f;

// The range a parameter key holds its parameter in.
struct ParameterRange {
    float minimum;
    float maximum;
};

// Beyond these the frame is only black, only white, or the shafts run away from the
// light. Exposure and weight multiply into one brightness: either at its maximum with
// the other at its start value floods most of the frame. Decay is the falloff per
// sample: below 0.8 the shafts are gone within a few samples, above 1.02 they grow
// towards the light until most of the frame is white. Density is the part of the way
// to the light that a ray covers: beyond 1 it samples past the light.
constexpr ParameterRange kExposureRange{0.0f, 0.02f};
constexpr ParameterRange kDecayRange{0.8f, 1.02f};
constexpr ParameterRange kDensityRange{0.0f, 1.0f};
constexpr ParameterRange kWeightRange{0.0f, 30.0f};

// Widens the camera's field of view by one degree per press, up to kFovyMax.
class FovyExpander : public KeyboardKeyHander {
  public:
    explicit FovyExpander(int32_t key) : KeyboardKeyHander(key) {}
    void keyPressed() override;
};

// Narrows the camera's field of view by one degree per press, down to kFovyMin.
class FovyReducer : public KeyboardKeyHander {
  public:
    explicit FovyReducer(int32_t key) : KeyboardKeyHander(key) {}
    void keyPressed() override;
};

// While its key is held, moves one post-process parameter of Engine::engine by
// frameTime x 0.1 / 1000 (so about 0.1 per second of unpaused time, whatever the frame
// rate) in `direction`, holds it within `range`, and prints
// "Engine::engine-><label>=<new value>" (also when a bound keeps the value).
class ParameterKeyHandler : public KeyboardKeyHander {
  public:
    float Engine::*parameter;
    // +1 raises the parameter, -1 lowers it.
    int direction;
    // The parameter's name in the console line.
    const char* label;
    ParameterRange range;

    ParameterKeyHandler(int32_t key, float Engine::*parameter, int direction, const char* label,
                        ParameterRange range)
        : KeyboardKeyHander(key), parameter(parameter), direction(direction), label(label),
          range(range) {}
    void keyHeld() override;
};

class CTRIncreaseExposure : public ParameterKeyHandler {
  public:
    explicit CTRIncreaseExposure(int32_t key)
        : ParameterKeyHandler(key, &Engine::uniformExposure, +1, "uniformExposure",
                              kExposureRange) {}
};

class CTRDecreaseExposure : public ParameterKeyHandler {
  public:
    explicit CTRDecreaseExposure(int32_t key)
        : ParameterKeyHandler(key, &Engine::uniformExposure, -1, "uniformExposure",
                              kExposureRange) {}
};

class CTRIncreaseDecay : public ParameterKeyHandler {
  public:
    explicit CTRIncreaseDecay(int32_t key)
        : ParameterKeyHandler(key, &Engine::uniformDecay, +1, "uniformDecay", kDecayRange) {}
};

class CTRDecreaseDecay : public ParameterKeyHandler {
  public:
    explicit CTRDecreaseDecay(int32_t key)
        : ParameterKeyHandler(key, &Engine::uniformDecay, -1, "uniformDecay", kDecayRange) {}
};

class CTRIncreaseWeight : public ParameterKeyHandler {
  public:
    explicit CTRIncreaseWeight(int32_t key)
        : ParameterKeyHandler(key, &Engine::uniformWeight, +1, "uniformWeight", kWeightRange) {}
};

class CTRDecreaseWeight : public ParameterKeyHandler {
  public:
    explicit CTRDecreaseWeight(int32_t key)
        : ParameterKeyHandler(key, &Engine::uniformWeight, -1, "uniformWeight", kWeightRange) {}
};

class CTRIncreaseDensity : public ParameterKeyHandler {
  public:
    explicit CTRIncreaseDensity(int32_t key)
        : ParameterKeyHandler(key, &Engine::uniformDensity, +1, "uniformDensity", kDensityRange) {}
};

class CTRDecreaseDensity : public ParameterKeyHandler {
  public:
    explicit CTRDecreaseDensity(int32_t key)
        : ParameterKeyHandler(key, &Engine::uniformDensity, -1, "uniformDensity", kDensityRange) {}
};

// Toggles the pause once per press.
class Pause : public KeyboardKeyHander {
  public:
    explicit Pause(int32_t key) : KeyboardKeyHander(key) {}
    void keyPressed() override;
};
