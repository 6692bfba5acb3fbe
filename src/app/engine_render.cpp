#include "app/engine.h"

#include "gl/gl_api.h"

void Engine::render() {
    glViewport(0, 0, 1024, 768);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Engine::projectLight() {}
