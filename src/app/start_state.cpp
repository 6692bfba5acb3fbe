/*
 * Copies the camera, craft and shaft parameters into startState and later writes them back,
 * leaving the objects themselves in place. The save has to come first.
 */
#include "app/engine.h"

#include "camera/camera.h"
#include "camera/frustum.h"
#include "model/model.h"
#include "view/model_orbit.h"

#include <cstdio>

void Engine::rememberStartState() {
    startState.hasCamera = camera != nullptr;
    if (camera) {
        startState.eye = camera->eye;
        startState.center = camera->center;
        startState.up = camera->up;
        startState.fovy = camera->fovy;
    }
    startState.hasCraft = ikalModel != nullptr;
    if (ikalModel) {
        startState.craftPosition = ikalModel->position;
        startState.craftAngle = ikalModel->angle;
    }
    for (size_t i = 0; i < kShaftParameterCount; ++i)
        startState.shaftParameters[i] = this->*kShaftParameters[i].value;
}

void Engine::restoreStartState() {
    if (camera && startState.hasCamera) {
        camera->eye = startState.eye;
        camera->center = startState.center;
        camera->up = startState.up;
        camera->fovy = startState.fovy;
        // Follows the four assignments, so that the frustum is updated from the restored view and
        // not the one being left.
        camera->frustum->update();
    }
    // The craft's place and turn and the eye's drift (or turntable) are all of the
    // animation's state.
    drift.restart();
    if (modelOrbit) {
        // Rewound before followModelOrbit, which would otherwise follow the turntable from where
        // it had got to.
        modelOrbit->restart();
        followModelOrbit();
    }
    if (ikalModel && startState.hasCraft) {
        ikalModel->position = startState.craftPosition;
        ikalModel->angle = startState.craftAngle;
    }
    // No flag guards these: without an earlier save, every parameter would become startState's
    // initial 0.
    for (size_t i = 0; i < kShaftParameterCount; ++i)
        this->*kShaftParameters[i].value = startState.shaftParameters[i];
    std::printf("Back to the start: camera, parameters and animation as at start-up.\n");
}
