#include "app/engine.h"

#include "app/frame_state.h"
#include "app/key_table.h"
#include "app/light_source.h"
#include "app/resources.h"
#include "camera/camera.h"
#include "camera/frustum.h"
#include "gl/texture_loader.h"
#include "model/model.h"
#include "view/model_orbit.h"
#include "view/model_placement.h"
#include "view/own_model.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <malloc.h>

void Engine::assembleScene(Model* ownModel) {
    // The working directory's ressources/, or else the installed one; without either every
    // file is missing, and one line says where they were looked for.
    findResourceDirectory();
    light = new LightSource();
    if (fboSupported) createFramebuffer();
    if (!fboUsable) createCopyTexture();
    if (shadersSupported) createShaderProgram();

    running = 1;
    paused = 0;

    // A model of one's own is placed once the craft, whose path it keeps clear of, is
    // there.
    if (!ownModel) {
        tensoModel = new Model(1.0f, Vec3(0.0f, 0.0f, 0.0f));
        tensoModel->textureLoader = loadTexture;
        tensoModel->loadObj("TENSO.OBJ");
        tensoModel->buildBsp();
    }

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
    if (ownModel) assembleOwnModel(ownModel);

    // A model of one's own has its bounds from its placement.
    if (!ownModel) tensoBounds = boundingSphereOf(*tensoModel);
    ikalBounds = boundingSphereOf(*ikalModel);
    sky1Bounds = boundingSphereOf(*sky1Model);
    lightBounds = {Vec3(), LightSource::radius};
    if (groundModel) groundBounds = boundingSphereOf(*groundModel);

    if (!camera)
        camera = new Camera(Vec3(-10.0f, 0.0f, 60.0f), Vec3(-1000.0f, 600.0f, -2000.0f), 10.0f,
                            100000.0f);

    registerTableHandlers(keyHandlers);

    // Reading the files and cutting the structure leave megabytes of freed heap that
    // the allocator would otherwise keep for the rest of the run. glibc's own call; a
    // page's memory does not shrink whatever its allocator does.
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

namespace {

// The height the model is stood at when there is no ground to stand it on: that of the
// valley's floor.
constexpr float kFloorWithoutGround = -460.0f;
} // namespace

void Engine::assembleOwnModel(Model* ownModel) {
    groundModel = new Model(1.0f, Vec3(0.0f, 0.0f, 0.0f));
    groundModel->loadObj("TENSO.OBJ");
    keepGroundOnly(*groundModel);
    groundModel->textureLoader = loadTexture;
    groundModel->loadTextures();

    ownModel->textureLoader = loadTexture;
    ownModel->memoryTextureLoader = loadTextureFromMemory;
    ownModel->loadTextures();
    // The camera's field of view and aspect decide the placement, which then decides
    // where the camera looks from.
    camera = new Camera(Vec3(0.0f, 0.0f, 1.0f), Vec3(), 10.0f, 100000.0f);
    const GroundHeight ground = groundHeightOf(*groundModel, kFloorWithoutGround);
    const ModelPlacement placed =
        placeModel(*ownModel, ground, kModelSiteX, kModelSiteZ, camera->fovy, camera->aspect);
    std::printf("\t'%s' is shown at %g times the size it is written in.\n",
                ownModel->fileName.c_str(), double(placed.scale));
    ownModel->buildBsp(placed.box);
    tensoModel = ownModel;
    tensoBounds = boundingSphereOf(*ownModel, placed.box);
    modelOrbit = new ModelOrbit(placed, ground);

    // The craft sets out beyond the far end of the sky (drawn turned half round about x)
    // and of the far plane from the farthest the eye goes, and flies on away along +z:
    // the sky hides it from the eye within, so it never shows in the model's view.
    const BoundingSphere craft = boundingSphereOf(*ikalModel);
    const BoundingSphere sky = boundingSphereOf(*sky1Model);
    const float skyEnd = -sky.centre.z + sky.radius;
    const float eyeEnd = placed.centre.z + float(modelOrbit->farthest) + camera->zFar;
    ikalModel->position.x = placed.centre.x;
    ikalModel->position.z =
        std::max(skyEnd, eyeEnd) + craft.centre.length() + std::max(craft.radius, 0.0f);
    followModelOrbit();
}
