#pragma once

#include "app/shaft_parameters.h"
#include "input/keyboard_key_hander.h"

#include <vector>

// The handlers the scene assembly registers, in their registration order: the two
// field-of-view keys, two keys for each light-shaft parameter, and the pause.

// The field of view the two field-of-view keys keep, in degrees: at 0 the view
// collapses, and from 180 on the perspective turns inside out.
constexpr float kFovyMin = 1.0f;
constexpr float kFovyMax = 179.0f;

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

// While its key is held, moves its light-shaft parameter of Engine::engine by
// frameTime x rate / 1000 (so `rate` per second of unpaused time, whatever the frame
// rate; the fine rate while the engine's fineTuning is set) in `direction`, holds it within the
// parameter's range, and prints
// "Engine::engine-><consoleLabel>=<new value>" (also when a bound keeps the value).
class ParameterKeyHandler : public KeyboardKeyHander {
  public:
    const ShaftParameter* parameter;
    // +1 raises the parameter, -1 lowers it.
    int direction;

    ParameterKeyHandler(int32_t key, const ShaftParameter& parameter, int direction)
        : KeyboardKeyHander(key), parameter(&parameter), direction(direction) {}
    void keyHeld() override;
};

// The handler of one parameter and direction, a class of its own for each pair, so that
// every registered handler has the name of what it does.
template <float ShaftParameterFields::*Value, int Direction>
class ShaftParameterKey : public ParameterKeyHandler {
  public:
    explicit ShaftParameterKey(int32_t key) : ParameterKeyHandler(key, entry, Direction) {}

  private:
    // Found while compiling: a field that has no entry in the table does not compile.
    static constexpr const ShaftParameter& entry = shaftParameterOf(Value);
};

using CTRIncreaseExposure = ShaftParameterKey<&ShaftParameterFields::uniformExposure, +1>;
using CTRDecreaseExposure = ShaftParameterKey<&ShaftParameterFields::uniformExposure, -1>;
using CTRIncreaseDecay = ShaftParameterKey<&ShaftParameterFields::uniformDecay, +1>;
using CTRDecreaseDecay = ShaftParameterKey<&ShaftParameterFields::uniformDecay, -1>;
using CTRIncreaseWeight = ShaftParameterKey<&ShaftParameterFields::uniformWeight, +1>;
using CTRDecreaseWeight = ShaftParameterKey<&ShaftParameterFields::uniformWeight, -1>;
using CTRIncreaseDensity = ShaftParameterKey<&ShaftParameterFields::uniformDensity, +1>;
using CTRDecreaseDensity = ShaftParameterKey<&ShaftParameterFields::uniformDensity, -1>;

// Registers the raise and then the lower key of every light-shaft parameter, in the
// table's order.
void registerShaftParameterKeys(std::vector<KeyboardKeyHander*>& handlers);

// Toggles the pause once per press.
class Pause : public KeyboardKeyHander {
  public:
    explicit Pause(int32_t key) : KeyboardKeyHander(key) {}
    void keyPressed() override;
};
