#include "app/engine.h"

#include "app/frame_state.h"
#include "app/light_source.h"
#include "app/resources.h"
#include "camera/camera.h"
#include "gl/texture_loader.h"
#include "input/key_handlers.h"
#include "input/keyboard_key_hander.h"
#include "model/model.h"

#include <SDL.h>

#include <malloc.h>

void Engine::assembleScene() {
    // The working directory's ressources/, or else the installed one; without either every
    // file is missing, and one line says where they were looked for.
    findResourceDirectory();
    light = new LightSource();
    if (fboSupported) createFramebuffer();
    if (!fboUsable) createCopyTexture();
    if (shadersSupported) createShaderProgram();

    running = 1;
    paused = 0;

    tensoModel = new Model(1.0f, Vec3(0.0f, 0.0f, 0.0f));
    tensoModel->textureLoader = loadTexture;
    tensoModel->loadObj("TENSO.OBJ");
    tensoModel->buildBsp();

    ikalModel = new Model(3.8f, Vec3(0.0f, 0.0f, 10.0f));
    ikalModel->textureLoader = loadTexture;
    ikalModel->loadObj("IKAL.OBJ");
    ikalModel->position = Vec3(-30.0f, 70.0f, -3000.0f);

    sky1Model = new Model(1.0f, Vec3(0.0f, 0.0f, 0.0f));
    sky1Model->textureLoader = loadTexture;
    sky1Model->loadObj("SKY1.OBJ");
    sky2Model = new Model(1.0f, Vec3(0.0f, 0.0f, 0.0f));
    sky2Model->textureLoader = loadTexture;
    sky2Model->loadObj("SKY2.OBJ");

    tensoBounds = boundingSphereOf(*tensoModel);
    ikalBounds = boundingSphereOf(*ikalModel);
    sky1Bounds = boundingSphereOf(*sky1Model);
    lightBounds = {Vec3(), LightSource::radius};

    camera =
        new Camera(Vec3(-10.0f, 0.0f, 60.0f), Vec3(-1000.0f, 600.0f, -2000.0f), 10.0f, 100000.0f);

    registerKeyHandler(keyHandlers, new FovyExpander(SDLK_DELETE));
    registerKeyHandler(keyHandlers, new FovyReducer(SDLK_INSERT));
    registerShaftParameterKeys(keyHandlers);
    registerKeyHandler(keyHandlers, new Pause(SDLK_SPACE));

    // Reading the files and cutting the structure leave megabytes of freed heap that
    // the allocator would otherwise keep for the rest of the run.
    malloc_trim(0);
}
