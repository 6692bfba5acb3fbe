#include "input/key_handlers.h"

#include "app/engine.h"
#include "app/frame_state.h"
#include "camera/camera.h"
#include "camera/frustum.h"

#include <algorithm>
#include <cstdio>
#include <utility>

void FovyExpander::keyPressed() {
    Camera* camera = Engine::engine->camera;
    if (!camera) return;
    camera->fovy = std::min(camera->fovy + 1.0f, kFovyMax);
    camera->frustum->update();
}

void FovyReducer::keyPressed() {
    Camera* camera = Engine::engine->camera;
    if (!camera) return;
    camera->fovy = std::max(camera->fovy - 1.0f, kFovyMin);
    camera->frustum->update();
}

void ParameterKeyHandler::keyHeld() {
    // Scaled by the frame time so a held key moves at the same rate at any frame rate,
    // and not at all while paused.
    const float rate = Engine::engine->fineTuning ? parameter->fineRate : parameter->rate;
    const double step = frameTime * static_cast<double>(rate) / 1000.0;
    float& value = Engine::engine->*parameter->value;
    const ParameterRange range = parameter->range;
    // The sum is taken in double and rounded to float once; a bound, being a float,
    // is kept exactly.
    value =
        static_cast<float>(std::clamp(value + direction * step, static_cast<double>(range.minimum),
                                      static_cast<double>(range.maximum)));
    std::printf("Engine::engine->%s=%f\n", parameter->consoleLabel, static_cast<double>(value));
}

namespace {

template <size_t... Entry>
void registerEach(std::vector<KeyboardKeyHander*>& handlers, std::index_sequence<Entry...>) {
    ((registerKeyHandler(handlers, new ShaftParameterKey<kShaftParameters[Entry].value, +1>(
                                       kShaftParameters[Entry].raiseKey)),
      registerKeyHandler(handlers, new ShaftParameterKey<kShaftParameters[Entry].value, -1>(
                                       kShaftParameters[Entry].lowerKey))),
     ...);
}

} // namespace

void registerShaftParameterKeys(std::vector<KeyboardKeyHander*>& handlers) {
    registerEach(handlers, std::make_index_sequence<kShaftParameterCount>());
}

void Pause::keyPressed() {
    paused = paused == 0 ? 1 : 0;
}
