#include "input/key_handlers.h"

#include "app/frame_state.h"
#include "camera/camera.h"
#include "camera/frustum.h"

#include <cstdio>

void FovyExpander::keyPressed() {
    Camera* camera = Engine::engine->camera;
    if (!camera) return;
    camera->fovy += 1.0f;
    camera->frustum->update();
}

void FovyReducer::keyPressed() {
    Camera* camera = Engine::engine->camera;
    if (!camera) return;
    camera->fovy -= 1.0f;
    camera->frustum->update();
}

void ParameterKeyHandler::keyHeld() {
    // Scaled by the frame time so a held key moves about 0.1 per second at any frame
    // rate, and not at all while paused.
    const double step = frameTime * static_cast<double>(0.1f) / 1000.0;
    float& value = Engine::engine->*parameter;
    value = static_cast<float>(value + direction * step);
    std::printf("Engine::engine->%s=%f\n", label, static_cast<double>(value));
}

void Pause::keyPressed() {
    paused = paused == 0 ? 1 : 0;
}
