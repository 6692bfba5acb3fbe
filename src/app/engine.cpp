#include "app/engine.h"

#include "gl/gl_extensions.h"

Engine* Engine::engine = nullptr;

Engine::Engine(Detached) {
    Engine::engine = this;
}

Engine::Engine() {
    fbo = 0;
    fboTexture = 0;
    Engine::engine = this;
    shadersSupported = false;
    fboUsable = false;
    glCapabilities.query();
    detectExtensions();
    assembleScene();
}
