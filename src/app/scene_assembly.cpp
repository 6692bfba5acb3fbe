#include "app/engine.h"

#include "app/frame_state.h"
#include "app/light_source.h"

void Engine::assembleScene() {
    light = new LightSource();
    running = 1;
    paused = 0;
}

void Engine::createFramebuffer() {}

void Engine::createCopyTexture() {}
