#include "app/engine.h"

#include "app/frame_state.h"
#include "app/input_source.h"
#include "app/light_source.h"
#include "app/update_timer.h"
#include "camera/camera.h"
#include "camera/frustum.h"
#include "input/keyboard_key_hander.h"
#include "model/model.h"
#include "view/model_orbit.h"

#include <SDL.h>

void Engine::update() {
    updateTimer();

    inputSource.pumpEvents();
    SDL_Event event;
    while (inputSource.pollEvent(&event)) {
        if (event.type == SDL_MOUSEMOTION) {
            // Only the left button alone drags the view; the position is remembered
            // either way so the next drag starts from where the pointer really is.
            if (event.motion.state == SDL_BUTTON(SDL_BUTTON_LEFT)) {
                if (modelOrbit)
                    modelOrbit->drag(event.motion.x - lastMouseX, event.motion.y - lastMouseY);
                else if (camera)
                    camera->rotateByMouse(lastMouseX - event.motion.x, lastMouseY - event.motion.y);
            }
            lastMouseX = event.motion.x;
            lastMouseY = event.motion.y;
        } else if (event.type == SDL_MOUSEBUTTONDOWN) {
            // SDL 1.2 gives each notch of the wheel as a press of a button of its own.
            if (modelOrbit && event.button.button == SDL_BUTTON_WHEELUP) modelOrbit->wheel(1);
            if (modelOrbit && event.button.button == SDL_BUTTON_WHEELDOWN) modelOrbit->wheel(-1);
        } else if (event.type == SDL_KEYDOWN) {
            keyPresses.keyDown(event.key.keysym.sym);
        } else if (event.type == SDL_KEYUP) {
            keyPresses.keyUp(event.key.keysym.sym);
        } else if (event.type == SDL_QUIT) {
            running = 0;
        }
    }

    // The key state says which keys are down now, the presses which went down since the
    // last frame, even if they are up again.
    const uint8_t* keys = inputSource.getKeyState();
    readHeldKeys(keys);
    dispatchKeyHandlers(keyHandlers, keys, keyPresses);
    if (camera) {
        const Vec3 before = camera->center;
        camera->moveByKeys(keys);
        if (modelOrbit) modelOrbit->pan(camera->center - before);
    }

    // The scene is animated by frameTime alone, so the pause stops it.
    const float t = static_cast<float>(frameTime);
    if (ikalModel) {
        ikalModel->position.z += t / 5.0;
        ikalModel->position.x -= t / 220.0;
        ikalModel->angle += t / 10.0;
    }
    if (modelOrbit) {
        // A model of one's own turns on the turntable instead, the light going round
        // with the eye.
        modelOrbit->advance(frameTime);
        followModelOrbit();
    } else if (camera) {
        // The shipped scene's eye drifts down the valley and back.
        drift.advance(camera->eye, frameTime);
        camera->frustum->update();
    }

    // After the animation, so that a frame that goes back to the start shows it.
    readPressedKeys(keys, keyPresses);
    keyPresses.clear();
}

void Engine::followModelOrbit() {
    if (!modelOrbit || !camera) return;
    const OrbitView view = modelOrbit->viewFor(camera->fovy);
    camera->eye = view.eye;
    camera->center = view.center;
    camera->frustum->update();
    if (light) {
        light->position[0] = view.light.x;
        light->position[1] = view.light.y;
        light->position[2] = view.light.z;
        light->drawnRadius = view.lightRadius;
    }
}
