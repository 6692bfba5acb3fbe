// Start-up of the whole scene from a resource directory of small fixture files.
#include "app/engine.h"
#include "app/frame_state.h"
#include "app/light_source.h"
#include "app/resources.h"
#include "bsp/bsp_node.h"
#include "camera/camera.h"
#include "camera/frustum.h"
#include "gl/driver_without.h"
#include "gl/gl_extensions.h"
#include "gl/gl_proc_lookup.h"
#include "input/key_handlers.h"
#include "model/model.h"
#include "support/child_process.h"
#include "support/gl_test_context.h"
#include "support/read_file.h"
#include "support/resource_directory.h"
#include "view/model_orbit.h"
#include "view/own_model.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <typeinfo>
#include <vector>

namespace {

// A one-triangle model for each of the four model files, each textured by a small
// image through one library.
class SceneFiles : public ResourceDirectory {
  public:
    // The four model files share m.mtl and so name the same image. The shader files are not
    // written here: the tests that remove or replace one expect it in the directory already.
    SceneFiles() {
        for (const char* name : {"TENSO.OBJ", "IKAL.OBJ", "SKY1.OBJ", "SKY2.OBJ"})
            write(name, "mtllib m.mtl\nv 0 0 -100\nv 10 0 -100\nv 0 10 -100\nvt 0 0\nvn 0 0 1\n"
                        "g a\nusemtl m\nf 1/1/1 2/1/1 3/1/1\n");
        write("m.mtl", "newmtl m\nmap_Kd t.bmp\n");
        // If no surface can be made, t.bmp is not written and construction still goes on; the lack
        // of it then shows in the tests that ask for a loaded texture.
        SDL_Surface* image =
            SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 2, 24, 0xFF0000, 0xFF00, 0xFF, 0);
        if (image) SDL_SaveBMP(image, (path + "t.bmp").c_str());
        SDL_FreeSurface(image);
    }
};

// The light shafts are drawn once per texel of the occlusion image.
void expectShaftTextureOfTheOcclusionSize(const Engine& engine) {
    // A failed ASSERT returns from this helper alone, so the calling test carries on with its own
    // checks. The size query reads the texture bound to the target, hence the bind first, and the
    // texture stays bound afterwards.
    ASSERT_NE(engine.shaftTexture, 0u);
    glBindTexture(GL_TEXTURE_2D, engine.shaftTexture);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    // 512 by 384 is half of the 1024 by 768 frame in each direction.
    EXPECT_EQ(width, 512);
    EXPECT_EQ(height, 384);
}

// Holds the fixture directory and the text that assembly reports. Both are members, so they
// outlive an engine held in a test's local variable. A fatal failure in SetUp keeps the test body
// from running.
class SceneAssembly : public ::testing::Test {
  protected:
    SceneFiles files;
    std::string out;

    void SetUp() override {
        requireGlContext();
        ASSERT_FALSE(files.path.empty());
    }

    // Sets paused to 1 first, so that a test finding it 0 afterwards knows that assembly cleared
    // it. The messages land in `out`, which expectInOrder then searches. With a null ownModel the
    // structure from TENSO.OBJ is shown.
    std::unique_ptr<Engine> assemble(Model* ownModel = nullptr) {
        paused = 1;
        return assembleEngine(files.path, out, ownModel);
    }

    // Fails unless the lines appear in `out` in this order.
    void expectInOrder(const std::vector<std::string>& lines) {
        // `at` is the end of the last match, so a line listed twice must also appear twice. A line
        // that is not found leaves `at` where it was, and the lines after it are still checked
        // from there, giving one failure for each missing line.
        size_t at = 0;
        for (const std::string& line : lines) {
            size_t found = out.find(line, at);
            EXPECT_NE(found, std::string::npos) << "'" << line << "' in order in:\n" << out;
            if (found != std::string::npos) at = found + line.size();
        }
    }
};

TEST_F(SceneAssembly, BuildsTheSceneInOrder) {
    std::unique_ptr<Engine> engine = assemble();
    const std::string dir = files.path;
    // Other output may stand between these lines. The tree's message has to come after TENSO.OBJ
    // and before IKAL.OBJ, which ties it to the structure.
    expectInOrder({"Video card supports GL_EXT_framebuffer_object.\n",
                   "Loading Shader file:'" + dir + "vert_simpleTexture.glsl'.\n",
                   "Loading Shader file:'" + dir + "frag_simpleTexture.glsl'.\n",
                   "Loading OBJ file:'" + dir + "TENSO.OBJ'.\n", "Binary Space Partition",
                   "Loading OBJ file:'" + dir + "IKAL.OBJ'.\n",
                   "Loading OBJ file:'" + dir + "SKY1.OBJ'.\n",
                   "Loading OBJ file:'" + dir + "SKY2.OBJ'.\n"});
    EXPECT_EQ(out.find("CANNOT use FBO"), std::string::npos);

    EXPECT_TRUE(engine->fboUsable);
    EXPECT_NE(engine->fbo, 0u);
    EXPECT_NE(engine->fboTexture, 0u);
    EXPECT_EQ(engine->copyTexture, 0u);
    EXPECT_NE(engine->shaftFbo, 0u);
    expectShaftTextureOfTheOcclusionSize(*engine);
    EXPECT_TRUE(engine->postProcessUsable);
    // The shader program must still be the current one when assembly returns. A location of -1 is
    // what GL gives for a name that is not an active uniform, so the checks below ask for 0 or
    // more.
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(GLuint(program), engine->shaderProgram);
    for (int32_t location :
         {engine->lightPositionOnScreenLocation, engine->exposureLocation, engine->decayLocation,
          engine->densityLocation, engine->weightLocation, engine->myTextureLocation})
        EXPECT_GE(location, 0);
    // Every parameter of the table is a uniform the shipped program uses.
    for (const ShaftParameter& p : kShaftParameters)
        EXPECT_GE((*engine).*p.location, 0) << p.uniform;
    EXPECT_FLOAT_EQ(engine->uniformExposure, 0.0034f);
    EXPECT_FLOAT_EQ(engine->uniformDecay, 1.0f);
    EXPECT_FLOAT_EQ(engine->uniformDensity, 0.84f);
    EXPECT_FLOAT_EQ(engine->uniformWeight, 5.65f);
    EXPECT_EQ(engine->running, 1);
    EXPECT_EQ(paused, 0);

    // The structure alone is split into a tree; the craft and the two skies keep a null root.
    EXPECT_NE(engine->tensoModel->bspRoot, nullptr);
    for (Model* m : {engine->ikalModel, engine->sky1Model, engine->sky2Model})
        EXPECT_EQ(m->bspRoot, nullptr) << m->fileName;
    EXPECT_EQ(engine->ikalModel->fileName, "IKAL.OBJ");
    // The position is held apart from the vertices. The file's second vertex (10, 0, -100) becomes
    // (38, 0, -380) by the scale and (38, 0, -370) by the move, with nothing of the position added
    // in.
    EXPECT_EQ(engine->ikalModel->position, Vec3(-30.0f, 70.0f, -3000.0f));
    // IKAL is read scaled by 3.8 and moved 10 along z.
    EXPECT_EQ(*engine->ikalModel->vertices[1], Vec3(38.0f, 0.0f, -370.0f));

    EXPECT_EQ(engine->camera->eye, Vec3(-10.0f, 0.0f, 60.0f));
    EXPECT_EQ(engine->camera->center, Vec3(-1000.0f, 600.0f, -2000.0f));
    EXPECT_EQ(engine->camera->zNear, 10.0f);
    EXPECT_EQ(engine->camera->zFar, 100000.0f);

    // A type_info cannot be copied, so a reference is held; the objects typeid refers to last
    // until the program ends.
    struct Binding {
        const std::type_info& type;
        int32_t key;
    };
    const Binding bindings[] = {
        {typeid(FovyExpander), 127},        {typeid(FovyReducer), 277},
        {typeid(CTRIncreaseExposure), 119}, {typeid(CTRDecreaseExposure), 115},
        {typeid(CTRIncreaseDecay), 101},    {typeid(CTRDecreaseDecay), 100},
        {typeid(CTRIncreaseWeight), 114},   {typeid(CTRDecreaseWeight), 102},
        {typeid(CTRIncreaseDensity), 116},  {typeid(CTRDecreaseDensity), 103},
    };
    // Any further parameter's pair of keys comes after these, before the pause.
    const size_t count = engine->keyHandlers.size();
    // Two handlers for the field of view, one for the pause and a pair for each parameter: with
    // four parameters that is 3 + 8 = 11. This has to be an ASSERT, since the count is what keeps
    // the indexing below in range.
    ASSERT_EQ(count, 3 + 2 * kShaftParameterCount);
    for (size_t i = 0; i < std::size(bindings); ++i) {
        // typeid of the dereferenced pointer gives the handler's own class, so a handler derived
        // from the expected one would fail too.
        EXPECT_EQ(typeid(*engine->keyHandlers[i]), bindings[i].type) << i;
        EXPECT_EQ(engine->keyHandlers[i]->key, bindings[i].key) << i;
    }
    EXPECT_EQ(typeid(*engine->keyHandlers[count - 1]), typeid(Pause));
    EXPECT_EQ(engine->keyHandlers[count - 1]->key, 32);
}

TEST_F(SceneAssembly, EveryModelLoadsItsImagesThroughTheGlTextureLoader) {
    std::unique_ptr<Engine> engine = assemble();
    // The four models read the same library and the same image, so a texture shared between them
    // would leave fewer than four names in the set.
    std::set<int32_t> names;
    for (Model* model :
         {engine->tensoModel, engine->ikalModel, engine->sky1Model, engine->sky2Model}) {
        SCOPED_TRACE(model->fileName);
        // Stops the test before groups[0] is read from a model that has no group or more than one.
        ASSERT_EQ(model->groups.size(), 1u);
        const Material* material = model->groups[0]->material;
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->textureFile, "t.bmp");
        EXPECT_TRUE(glIsTexture(GLuint(material->textureId)));
        names.insert(material->textureId);
    }
    EXPECT_EQ(names.size(), 4u) << "each library line loads its own texture";
}

// A model of one's own, read before there is a GL context, stands in the structure's
// place on the ground of the structure's file, with its images loaded once there is one.
TEST_F(SceneAssembly, AModelOfOnesOwnTakesTheStructuresPlaceOnItsGround) {
    // Replaces the fixture's one-triangle structure before assembly reads it. The ground is two
    // triangles at y = -460, from -5000 to 5000 in x and from -5000 to 10000 in z; the small
    // girders triangle is the part that must not reach the scene.
    files.write("TENSO.OBJ", "mtllib m.mtl\n"
                             "v -5000 -460 -5000\nv 5000 -460 -5000\nv 5000 -460 10000\n"
                             "v -5000 -460 10000\nv 0 0 -100\nv 10 0 -100\nv 0 10 -100\n"
                             "vt 0 0\nvn 0 1 0\n"
                             "g girders_0\nusemtl m\nf 5/1/1 6/1/1 7/1/1\n"
                             "g ground_0\nusemtl m\nf 1/1/1 3/1/1 2/1/1\nf 1/1/1 4/1/1 3/1/1\n");
    ASSERT_EQ(mkdir((files.path + "own").c_str(), 0700), 0);
    // The library beside the box names its image without a folder, so a copy of the image is put
    // next to it.
    files.write("own/t.bmp", readFile(files.path + "t.bmp"));
    files.write("own/box.mtl", "newmtl skin\nmap_Kd t.bmp\n");
    // A closed solid of four faces, 2 wide, 3 high and 1 deep, far smaller than the ground it is
    // to stand on.
    files.write("own/box.obj", "mtllib box.mtl\nv 0 0 0\nv 2 0 0\nv 0 3 0\nv 0 0 1\n"
                               "vt 0 0\nvn 0 0 1\ng box\nusemtl skin\n"
                               "f 1/1/1 2/1/1 3/1/1\nf 1/1/1 2/1/1 4/1/1\nf 1/1/1 3/1/1 4/1/1\n"
                               "f 2/1/1 3/1/1 4/1/1\n");
    std::string reason;
    ::testing::internal::CaptureStdout();
    Model* own = readOwnModel(files.path + "own/box.obj", reason);
    ::testing::internal::GetCapturedStdout();
    ASSERT_NE(own, nullptr) << reason;
    ASSERT_EQ(own->groups.size(), 1u);
    // Kept so that the same material can be looked at again after assembly, when its textureId
    // must have gone from 0 to a real texture.
    const Material* skin = own->groups[0]->material;
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->textureId, 0) << "no GL context to load it into yet";

    std::unique_ptr<Engine> engine = assemble(own);
    const std::string dir = files.path;
    expectInOrder({"Loading OBJ file:'" + dir + "SKY2.OBJ'.\n",
                   "Loading OBJ file:'" + dir + "TENSO.OBJ'.\n", "\t'box.obj' is shown at ",
                   "\t'box.obj' will use Binary Space Partition.\n"});
    // Equal first and last positions mean a single mention; that there is one at all was checked
    // by expectInOrder above.
    EXPECT_EQ(out.find("TENSO.OBJ"), out.rfind("TENSO.OBJ")) << "read once, for its ground";

    // The model handed in sits in the field that otherwise holds the structure, as the same object
    // and not as a copy.
    ASSERT_EQ(engine->tensoModel, own);
    EXPECT_NE(own->bspRoot, nullptr);
    EXPECT_TRUE(glIsTexture(GLuint(skin->textureId)));
    ASSERT_NE(engine->groundModel, nullptr);
    ASSERT_EQ(engine->groundModel->groups.size(), 1u);
    EXPECT_EQ(engine->groundModel->groups[0]->name, "ground_0");
    EXPECT_TRUE(glIsTexture(GLuint(engine->groundModel->groups[0]->material->textureId)));

    // The camera and the light where the orbit's start view has them; the craft out
    // beyond the sky's far end, flying away.
    ASSERT_NE(engine->modelOrbit, nullptr);
    // The expected view is worked out from the camera's own field of view, so the comparisons
    // below can be exact: both sides come from the same calculation.
    const OrbitView view = engine->modelOrbit->viewFor(engine->camera->fovy);
    EXPECT_EQ(view.center, engine->modelOrbit->modelCentre);
    EXPECT_EQ(engine->camera->center, view.center);
    EXPECT_EQ(engine->camera->eye, view.eye);
    EXPECT_EQ(engine->startState.eye, engine->camera->eye);
    EXPECT_EQ(
        Vec3(engine->light->position[0], engine->light->position[1], engine->light->position[2]),
        view.light);
    EXPECT_EQ(engine->light->drawnRadius, view.lightRadius);
    const BoundingSphere sky = boundingSphereOf(*engine->sky1Model);
    EXPECT_GT(engine->ikalModel->position.z, -sky.centre.z + sky.radius);
    // Starts above any height the model can have, so the first vertex replaces it. If the model
    // had no faces it would stay at 1e30 and fail the check on the ground.
    float lowest = 1e30f;
    for (const FaceGroup* group : own->groups)
        for (const Face* face : group->faces)
            for (const Vec3& p : face->positions) {
                lowest = std::min(lowest, p.y);
                // The normals point into the view, so normal.dot(p) + d is positive inside a
                // plane. A vertex has to pass every plane, and one lying exactly on a plane fails.
                for (const Plane& plane : engine->camera->frustum->planes)
                    EXPECT_GT(plane.normal.dot(p) + plane.d, 0.0f) << "outside the start view";
            }
    // The ground of the file written above is at y = -460; the margin leaves room for float
    // rounding when the model is moved there.
    EXPECT_NEAR(lowest, -460.0f, 0.05f) << "standing on the ground";
}

TEST_F(SceneAssembly, WithoutFramebufferObjectsMakesTheCopyTexture) {
    // Declared before the engine and so destroyed after it: the function is still missing while
    // the engine is torn down.
    DriverWithout driver({"glCheckFramebufferStatusEXT"});
    std::unique_ptr<Engine> engine = assemble();
    EXPECT_FALSE(engine->fboUsable);
    EXPECT_EQ(engine->fbo, 0u);
    ASSERT_NE(engine->copyTexture, 0u);
    glBindTexture(GL_TEXTURE_2D, engine->copyTexture);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    // The copy texture has the size of the whole frame, unlike the half-size shaft image checked
    // below.
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    // Drawn in the back buffer's corner and copied.
    EXPECT_EQ(engine->shaftFbo, 0u);
    expectShaftTextureOfTheOcclusionSize(*engine);
    EXPECT_TRUE(engine->postProcessUsable);
}

// The GL names an engine holds, by kind; the buffers are those the frames built.
struct HeldNames {
    // Plain numbers, not pointers into the engine, so the GL can still be asked about them once
    // the engine is gone.
    std::vector<GLuint> textures, buffers, framebuffers, renderbuffers, lists, programs, shaders;
};

// The three buffers are taken as made together: a nonzero vertexBuffer vouches for the other two.
// A group without one has no buffers yet and adds nothing.
void addBuffers(const std::vector<FaceGroup*>& groups, std::vector<GLuint>& buffers) {
    for (const FaceGroup* group : groups)
        if (group->vertexBuffer) {
            buffers.insert(buffers.end(),
                           {group->vertexBuffer, group->normalBuffer, group->texCoordBuffer});
        }
}

// Walks the whole tree, a node's own groups first and then both sides; a null child ends the walk.
// The groups in the nodes are gathered as well as those listed in the model.
void addTreeBuffers(const BspNode* node, std::vector<GLuint>& buffers) {
    if (!node) return;
    addBuffers(node->groups, buffers);
    addTreeBuffers(node->front, buffers);
    addTreeBuffers(node->back, buffers);
}

HeldNames heldNames(const Engine& engine) {
    HeldNames names;
    for (const Model* model : {engine.tensoModel, engine.ikalModel, engine.sky1Model,
                               engine.sky2Model, engine.groundModel}) {
        // groundModel is null unless a model of one's own stands in for the structure.
        if (!model) continue;
        addBuffers(model->groups, names.buffers);
        addTreeBuffers(model->bspRoot, names.buffers);
        for (const auto& entry : model->materials)
            if (entry.second->textureId) names.textures.push_back(entry.second->textureId);
    }
    for (GLuint texture : {engine.fboTexture, engine.copyTexture, engine.shaftTexture})
        if (texture) names.textures.push_back(texture);
    for (GLuint framebuffer : {engine.fbo, engine.shaftFbo})
        if (framebuffer) names.framebuffers.push_back(framebuffer);
    if (engine.depthRenderbuffer) names.renderbuffers.push_back(engine.depthRenderbuffer);
    // The list, the program and the two shaders are added without a test for 0. The glIs...
    // functions answer false for 0, so a missing one shows up as a count that is too low.
    names.lists.push_back(engine.light->displayList);
    names.programs.push_back(engine.shaderProgram);
    names.shaders = {engine.vertexShader, engine.fragmentShader};
    return names;
}

// How many of the names the GL still knows, asked through its glIs... function.
template <typename Is> size_t alive(const std::vector<GLuint>& names, Is is) {
    // Counts entries and not distinct names: a name listed twice counts twice, which keeps the
    // result comparable with names.size().
    size_t count = 0;
    for (GLuint name : names)
        count += is(name) ? 1 : 0;
    return count;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. The failure is
// recorded but a null pointer is still returned, so callers have to stop before calling it.
template <typename Proc> Proc glProc(const char* name) {
    Proc proc = reinterpret_cast<Proc>(SDL_GL_GetProcAddress(name));
    EXPECT_NE(proc, nullptr) << name;
    return proc;
}

// What the keys leave in the parameters is what the shaft quad's program sees.
TEST_F(SceneAssembly, TheShaftQuadUploadsEveryParameterToItsUniform) {
    std::unique_ptr<Engine> engine = assemble();
    auto getUniform = glProc<PFNGLGETUNIFORMFVARBPROC>("glGetUniformfvARB");
    ASSERT_NE(getUniform, nullptr);
    // The parameters get 0.375, 0.5, 0.625 and so on. No two are alike, so a value sent to the
    // wrong uniform is noticed, and all are exact in binary, so they can be compared without a
    // margin.
    float value = 0.25f;
    for (const ShaftParameter& p : kShaftParameters)
        (*engine).*p.value = value += 0.125f;
    engine->drawLightShafts();
    for (const ShaftParameter& p : kShaftParameters) {
        // None of the parameters is set to -1, so a query that writes nothing cannot pass by
        // chance.
        float uploaded = -1.0f;
        getUniform(engine->shaderProgram, (*engine).*p.location, &uploaded);
        EXPECT_EQ(uploaded, (*engine).*p.value) << p.uniform;
    }
}

TEST_F(SceneAssembly, ADestroyedEngineLeavesNoGlNamesBehind) {
    auto isBuffer = glProc<PFNGLISBUFFERARBPROC>("glIsBufferARB");
    auto isFramebuffer = glProc<PFNGLISFRAMEBUFFEREXTPROC>("glIsFramebufferEXT");
    auto isRenderbuffer = glProc<PFNGLISRENDERBUFFEREXTPROC>("glIsRenderbufferEXT");
    auto isProgram = glProc<PFNGLISPROGRAMPROC>("glIsProgram");
    auto isShader = glProc<PFNGLISSHADERPROC>("glIsShader");
    // glProc records a null function without ending the test; going on would call it.
    if (HasFailure()) return;
    struct Case {
        const char* target;
        std::set<std::string> missingProcs;
        // An untextured model of one's own in the structure's place, standing on the
        // structure file's ground, instead of the structure.
        bool ownModel;
    };
    // The old text is read before write is entered, so the file can be built from itself. The
    // added ground group reuses the triangle's vertices and gives the last case a ground to stand
    // on.
    files.write("TENSO.OBJ",
                readFile(files.path + "TENSO.OBJ") + "g ground_0\nusemtl m\nf 1/1/1 2/1/1 3/1/1\n");
    // The faces have no texture coordinates and no material, which makes this the untextured model
    // that has to be drawn shaded.
    files.write("own.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n");
    for (const Case& c : {Case{"framebuffer object", {}, false},
                          Case{"copy texture", {"glCheckFramebufferStatusEXT"}, false},
                          Case{"a model of one's own", {}, true}}) {
        SCOPED_TRACE(c.target);
        // Made anew in each turn of the loop, so the functions missing in one case are back for
        // the next.
        DriverWithout driver(c.missingProcs);
        std::string reason;
        ::testing::internal::CaptureStdout();
        Model* own = c.ownModel ? readOwnModel(files.path + "own.obj", reason) : nullptr;
        ::testing::internal::GetCapturedStdout();
        std::unique_ptr<Engine> engine = assemble(own);
        // The groups' buffers are built by drawing, so the names can be gathered only after frames
        // have been rendered.
        engine->render();
        engine->render();
        // Six textures come out in all three cases. The copy texture takes the occlusion target's
        // place without framebuffer objects, and the ground's image makes up for the untextured
        // model: 3 + 1 images and 2 targets.
        const HeldNames names = heldNames(*engine);
        // With a model of one's own, the ground's image stands for the structure's.
        EXPECT_EQ(names.textures.size(), 6u)
            << "four images, the occlusion target and the shaft image";
        if (c.ownModel) {
            // A std::function captured by reference, because the lambda has to call itself. One
            // shaded group with built buffers anywhere in the tree is enough.
            std::function<bool(const BspNode*)> shaded = [&](const BspNode* node) {
                if (!node) return false;
                for (const FaceGroup* group : node->groups)
                    if (group->shaded && group->buffersBuilt) return true;
                return shaded(node->front) || shaded(node->back);
            };
            EXPECT_TRUE(shaded(own->bspRoot)) << "the untextured model is drawn shaded";
        }
        EXPECT_GE(names.buffers.size(), 3u) << "the sky is drawn whole";
        // One framebuffer for the occlusion pass and one for the shafts, with a single depth
        // renderbuffer; the copy path has none of them.
        EXPECT_EQ(names.framebuffers.size(), engine->fboUsable ? 2u : 0u);
        EXPECT_EQ(names.renderbuffers.size(), engine->fboUsable ? 1u : 0u);
        // The names must be known to the GL before the engine goes; otherwise the zeros found
        // afterwards would prove nothing.
        EXPECT_EQ(alive(names.textures, glIsTexture), names.textures.size());
        EXPECT_EQ(alive(names.buffers, isBuffer), names.buffers.size());
        EXPECT_EQ(alive(names.framebuffers, isFramebuffer), names.framebuffers.size());
        EXPECT_EQ(alive(names.renderbuffers, isRenderbuffer), names.renderbuffers.size());
        EXPECT_EQ(alive(names.lists, glIsList), 1u);
        EXPECT_EQ(alive(names.programs, isProgram), 1u);
        EXPECT_EQ(alive(names.shaders, isShader), 2u);

        // Destroys the engine while the GL context is still there to be asked. The buffers of a
        // model handed to assembly are among the names that must vanish, so `own` is not to be
        // used after this.
        engine.reset();
        EXPECT_EQ(alive(names.textures, glIsTexture), 0u);
        EXPECT_EQ(alive(names.buffers, isBuffer), 0u);
        EXPECT_EQ(alive(names.framebuffers, isFramebuffer), 0u);
        EXPECT_EQ(alive(names.renderbuffers, isRenderbuffer), 0u);
        EXPECT_EQ(alive(names.lists, glIsList), 0u);
        EXPECT_EQ(alive(names.programs, isProgram), 0u);
        EXPECT_EQ(alive(names.shaders, isShader), 0u);
    }
}

// What would leave the shaft quad unshaded or call a missing function turns the
// post-process off; the frames are still drawn, only without it.
struct WithoutPostProcess {
    // Also becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    std::set<std::string> missingProcs;
    const char* replacedFragmentShader; // null: shipped; "": file removed
    // "{dir}" stands for the resource directory.
    std::string expectedLines;
};

class SceneWithoutPostProcess : public SceneAssembly,
                                public ::testing::WithParamInterface<WithoutPostProcess> {};

TEST_P(SceneWithoutPostProcess, DrawsTheFramesWithoutTheShaftQuad) {
    const WithoutPostProcess& c = GetParam();
    // The null test has to come first, since an empty string is told apart by reading its first
    // character. The file is changed before assemble, which is when the shaders are read.
    if (c.replacedFragmentShader && !*c.replacedFragmentShader)
        files.remove("frag_simpleTexture.glsl");
    else if (c.replacedFragmentShader)
        files.write("frag_simpleTexture.glsl", c.replacedFragmentShader);
    DriverWithout driver(c.missingProcs);
    std::unique_ptr<Engine> engine = assemble();
    std::string expected = c.expectedLines;
    // Replaces one mark at a time, 5 being the length of "{dir}", and searches from the start
    // again. It ends because the directory's path does not contain the mark itself.
    for (size_t at; (at = expected.find("{dir}")) != std::string::npos;)
        expected.replace(at, 5, files.path);
    // The expected text is looked for as one unbroken block. For the missing file this shows the
    // model loading following straight after the error.
    EXPECT_NE(out.find(expected), std::string::npos) << out;
    EXPECT_FALSE(engine->postProcessUsable);

    engine->render();
    // The passes of a frame are run by hand so that the picture can be read between the scene and
    // the post-process. Equal bytes before and after mean that renderPostProcess changed nothing
    // in the frame.
    engine->beginFrame();
    engine->renderOcclusionPass();
    engine->renderScenePass();
    std::vector<unsigned char> scene(1024 * 768 * 4), frame(1024 * 768 * 4);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, scene.data());
    engine->renderPostProcess();
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    EXPECT_TRUE(scene == frame);
}

// Valid code without a main, so that it gets through compiling and fails at linking. A shader that
// fails to compile ends the program instead, as the last test shows.
const char* const kNoMain = "#version 110\nvoid shade()\n{\n    gl_FragColor = vec4(1.0);\n}\n";

INSTANTIATE_TEST_SUITE_P(
    Causes, SceneWithoutPostProcess,
    ::testing::Values(
        WithoutPostProcess{"no_shader_objects",
                           {"glCreateProgramObjectARB"},
                           nullptr,
                           "Video card does NOT support GL_ARB_shading_language.\n"},
        WithoutPostProcess{"no_active_texture",
                           {"glActiveTextureARB"},
                           nullptr,
                           "Video card supports GL_ARB_shading_language.\n"},
        WithoutPostProcess{"missing_fragment_file",
                           {},
                           "",
                           "Loading Shader file:'{dir}frag_simpleTexture.glsl'.\n"
                           "Could not load Shader file:'{dir}frag_simpleTexture.glsl'\n"
                           "{dir}frag_simpleTexture.glsl: No such file or directory\n"
                           "Loading OBJ file:'{dir}TENSO.OBJ'.\n"},
        WithoutPostProcess{"link_failure", {}, kNoMain, "Shader program failed linking.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the real program as a child, since the outcome to check is its exit status and what it
// printed before ending.
TEST(ProgramWithBrokenShader, EndsWithStatusOneAndTheDriversLog) {
    SceneFiles files;
    ASSERT_FALSE(files.path.empty());
    // The wildcards stand outside the quotes so that the shell expands them, while the quoted path
    // may contain spaces. The library and the image stay behind; the program is to end before it
    // reads a model.
    ASSERT_EQ(std::system(("mkdir -p '" + files.path + "ressources' && mv '" + files.path +
                           "'*.glsl '" + files.path + "'*.OBJ '" + files.path + "ressources/'")
                              .c_str()),
              0);
    // Written after the move, which would otherwise put the directory's own shader over it. The
    // undeclared name is on the fourth line of this text, the line the log has to give.
    files.write("ressources/frag_simpleTexture.glsl",
                "#version 110\nvoid main()\n{\n    gl_FragColor = undeclared;\n}\n");
    ChildProcess program({QUORVEL_BINARY}, files.path);
    EXPECT_EQ(program.wait(60), 1);
    const std::string out = program.out();
    const std::string failure = "Vertex shader 'frag_simpleTexture.glsl' failed compilation.\n";
    const size_t at = out.find(failure);
    ASSERT_NE(at, std::string::npos) << out;
    // The driver's log names the undeclared identifier on the file's own line, though
    // the program is compiled with lines of its own after the first, and nothing comes
    // after the log.
    const std::string log = out.substr(at + failure.size());
    EXPECT_NE(log.find("undeclared"), std::string::npos) << log;
    EXPECT_NE(log.find("0:4("), std::string::npos) << log;
    EXPECT_EQ(out.find("Loading OBJ file"), std::string::npos) << out;
    EXPECT_EQ(out.find("Ending bsp."), std::string::npos) << out;
}

} // namespace
