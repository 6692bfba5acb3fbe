#include "app/engine.h"

#include "app/light_source.h"
#include "camera/camera.h"
#include "gl/gl_extensions.h"
#include "input/keyboard_key_hander.h"
#include "model/model.h"

Engine* Engine::engine = nullptr;

Engine::Engine(Detached) {
    Engine::engine = this;
    // The parameters' defaults; whoever adds a camera or craft records them again.
    rememberStartState();
}

Engine::Engine() {
    fbo = 0;
    fboTexture = 0;
    Engine::engine = this;
    shadersSupported = false;
    fboUsable = false;
    glCapabilities.query();
    detectExtensions();
    ownsScene = true;
    assembleScene();
    rememberStartState();
}

Engine::~Engine() {
    if (Engine::engine == this) Engine::engine = nullptr;
    if (!ownsScene) return;
    delete camera;
    delete light;
    delete tensoModel;
    delete sky1Model;
    delete sky2Model;
    delete ikalModel;
    for (KeyboardKeyHander* handler : keyHandlers)
        delete handler;
}
