/*
 * Adds to the camera's fovy, then updates its frustum; without a camera, does nothing.
 */
#include "input/fovy_expander.h"

#include "app/engine.h"
#include "camera/camera.h"
#include "camera/frustum.h"

void FovyExpander::keyPressed() {
    Camera* camera = Engine::engine->camera;
    if (!camera) return;
    camera->fovy += 1.0f;
    camera->frustum->update();
}
