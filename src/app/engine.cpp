/*
 * Brings the engine up and takes it down again. The full constructor reads the GL's capabilities
 * and entry points before it assembles the scene, and sets ownsScene; the detached one leaves that
 * flag false, which makes the destructor spare whatever was hung on the fields.
 */
#include "app/engine.h"

#include "app/light_source.h"
#include "camera/camera.h"
#include "gl/gl_api.h"
#include "gl/gl_extensions.h"
#include "input/keyboard_key_hander.h"
#include "model/model.h"
#include "view/model_orbit.h"

Engine* Engine::engine = nullptr;

Engine::Engine(Detached) {
    Engine::engine = this;
    // The parameters' defaults; whoever adds a camera or craft records them again.
    rememberStartState();
}

Engine::Engine(Model* ownModel) {
    fbo = 0;
    fboTexture = 0;
    Engine::engine = this;
    shadersSupported = false;
    fboUsable = false;
    glCapabilities.query();
    detectExtensions();
    ownsScene = true;
    assembleScene(ownModel);
    // Last, so that Backspace returns to the assembled scene rather than to the fields' defaults.
    rememberStartState();
}

Engine::~Engine() {
    // A later engine may have taken the pointer over; it must keep it.
    if (Engine::engine == this) Engine::engine = nullptr;
    if (!ownsScene) return;
    // Before the deletes, since it calls into the models and the light.
    releaseGlObjects();
    delete camera;
    delete light;
    delete tensoModel;
    delete sky1Model;
    delete sky2Model;
    delete ikalModel;
    delete groundModel;
    delete modelOrbit;
    for (KeyboardKeyHander* handler : keyHandlers)
        delete handler;
}

void Engine::releaseGlObjects() {
    for (Model* model : {tensoModel, ikalModel, sky1Model, sky2Model, groundModel})
        if (model) model->releaseGlObjects();
    if (light) light->release();
    // An extension's entry point may be null, hence the test beside each name.
    for (uint32_t* framebuffer : {&fbo, &shaftFbo})
        if (*framebuffer && glDeleteFramebuffersEXT) glDeleteFramebuffersEXT(1, framebuffer);
    if (depthRenderbuffer && glDeleteRenderbuffersEXT)
        glDeleteRenderbuffersEXT(1, &depthRenderbuffer);
    // Zeroed names make a second call pass over them.
    fbo = shaftFbo = depthRenderbuffer = 0;
    for (uint32_t* texture : {&fboTexture, &copyTexture, &shaftTexture})
        if (*texture) glDeleteTextures(1, texture);
    fboTexture = copyTexture = shaftTexture = 0;
    if (glDeleteObjectARB) {
        // The program stays current after start-up, and a program in use would only be
        // marked for deletion; its shaders go once they are no longer attached.
        if (shaderProgram && glUseProgramObjectARB) glUseProgramObjectARB(0);
        for (uint32_t object : {shaderProgram, vertexShader, fragmentShader})
            if (object) glDeleteObjectARB(object);
    }
    shaderProgram = vertexShader = fragmentShader = 0;
}
