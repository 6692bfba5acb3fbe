// The frame drawn by the real GL: a small scene of textured quads in front of a
// camera looking down -z, read back after each step of Engine::render.
#include "app/engine.h"
#include "app/frame_state.h"
#include "app/light_source.h"
#include "app/overlay_text.h"
#include "app/resources.h"
#include "app/shaft_program.h"
#include "camera/camera.h"
#include "camera/frustum.h"
#include "gl/driver_without.h"
#include "gl/gl_extensions.h"
#include "gl/gl_proc_lookup.h"
#include "gl/shader_loader.h"
#include "model/model.h"
#include "support/gl_query_count.h"
#include "support/gl_test_context.h"
#include "support/read_file.h"
#include "support/resource_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What a driver without framebuffer objects lacks.
const std::set<std::string> kFramebufferProcs = glProcsOfExtension("GL_EXT_framebuffer_object");

struct Rgba {
    int r, g, b, a;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    Rgba at(int x, int y) const {
        const unsigned char* p = &pixels[(size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

Image readBackBuffer() {
    Image image{1024, 768, std::vector<unsigned char>(1024 * 768 * 4)};
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    return image;
}

// The texture the post-process reads, whole.
Image readOcclusionTexture(const Engine& engine) {
    glBindTexture(GL_TEXTURE_2D, engine.fboUsable ? engine.fboTexture : engine.copyTexture);
    Image texture;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &texture.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &texture.height);
    texture.pixels.resize(size_t(texture.width) * texture.height * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.pixels.data());
    return texture;
}

// The 512 x 384 occlusion image, wherever the engine keeps it in its texture.
Image readOcclusionImage(const Engine& engine) {
    const Image texture = readOcclusionTexture(engine);
    const Engine::ImageInTexture at = engine.occlusionImageInTexture();
    const int left = int(std::lround(at.x * texture.width));
    const int bottom = int(std::lround(at.y * texture.height));
    Image image{512, 384, std::vector<unsigned char>(512 * 384 * 4)};
    for (int y = 0; y < 384; ++y)
        std::copy_n(&texture.pixels[(size_t(bottom + y) * texture.width + left) * 4], 512 * 4,
                    &image.pixels[size_t(y) * 512 * 4]);
    return image;
}

// Window pixel of an image fraction (fx, fy) of the 1024 x 768 frame.
int px(double fx) {
    return int(fx * 1024);
}
int py(double fy) {
    return int(fy * 768);
}

// How the scene assembly reads IKAL.OBJ: scaled, then moved along z. The quads below
// are written for it.
constexpr float kIkalScale = 3.8f;
const Vec3 kIkalOffset(0.0f, 0.0f, 10.0f);

// An OBJ file of one axis-aligned quad at depth z, in the coordinates the model is
// drawn in: the numbers written are those the reader turns into them with `scale` and
// `offset`. Texture u runs 0 to 1 from x0 to x1; the material is `image`, through a
// library of the model's own, <model>.MTL.
void writeQuadModel(ResourceDirectory& files, const std::string& model, float x0, float y0,
                    float x1, float y1, float z, const std::string& image, float scale = 1.0f,
                    Vec3 offset = Vec3()) {
    std::ostringstream obj;
    obj.precision(9);
    obj << "mtllib " << model << ".MTL\n";
    const Vec3 corners[4] = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
    for (const Vec3& c : corners) {
        const Vec3 read = (c - offset) * (1.0f / scale);
        obj << "v " << read.x << " " << read.y << " " << read.z << "\n";
    }
    // The reader flips v.
    obj << "vt 0 1\nvt 1 1\nvt 1 0\nvt 0 0\nvn 0 0 1\n"
        << "g quad\nusemtl m\nf 1/1/1 2/2/1 3/3/1\nf 1/1/1 3/3/1 4/4/1\n";
    files.write(model + ".OBJ", obj.str());
    files.write(model + ".MTL", "newmtl m\nmap_Kd " + image + "\n");
}

// The frame's first steps: up to its occlusion pass...
void drawOcclusion(Engine& engine) {
    engine.beginFrame();
    engine.renderOcclusionPass();
}
// ... and its scene pass.
void drawScene(Engine& engine) {
    drawOcclusion(engine);
    engine.renderScenePass();
}

// The camera sits at the origin looking down -z. At z = -500 the view spans
// x -347.1 ... 347.1 and y -260.3 ... 260.3; the light, at z = -1000, is in the
// image's centre. Fractions of the image below are of that view.
//  - TENSO: an opaque grey quad over the left 45 % of the image, full height.
//  - IKAL: a quad over x 0.65 ... 0.9, y 0.1 ... 0.3, opaque on its left half and
//    transparent on its right half, placed by the model's position and its turn
//    about y.
//  - SKY1: a red quad drawn turned about x, ending up at x 0.54 ... 0.62,
//    y 0.18 ... 0.29 behind the others.
//  - SKY2: empty.
// The program's own start-up reads them, with the shipped GLSL files; then the camera,
// the light and the craft are put where the checks want them.
class SceneFiles : public ResourceDirectory {
  public:
    SceneFiles() {
        writeImage("grey.png", 1, 1, {128, 128, 128, 255});
        // Two texels of each half, so that filtering blends only within a half
        // until their border.
        writeImage("half.png", 4, 1,
                   {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 255, 255, 255, 0});
        writeImage("red.png", 1, 1, {255, 0, 0, 255});
        writeQuadModel(*this, "TENSO", -2000.0f, -2000.0f, -34.7f, 2000.0f, -500.0f, "grey.png");
        // Turned 180 degrees about y, local x runs the other way and local z = 0 lands
        // on the position.
        writeQuadModel(*this, "IKAL", -104.1f, -208.2f, -277.7f, -104.1f, 0.0f, "half.png",
                       kIkalScale, kIkalOffset);
        writeQuadModel(*this, "SKY1", 50.0f, 200.0f, 150.0f, 300.0f, 900.0f, "red.png");
        write("SKY2.OBJ", "");
    }
};

class Scene {
    SceneFiles files;
    std::string transcript;
    std::unique_ptr<Engine> assembled;

  public:
    Engine& engine;

    Scene() : assembled(assemble()), engine(*assembled) {
        EXPECT_EQ(engine.ikalModel->scale, kIkalScale);
        EXPECT_EQ(engine.ikalModel->offset, kIkalOffset);
        delete engine.camera;
        engine.camera = new Camera(Vec3(0, 0, 0), Vec3(0, 0, -1000), 10.0f, 100000.0f);
        engine.light->position[0] = 0.0f;
        engine.light->position[1] = 0.0f;
        engine.light->position[2] = -1000.0f;
        engine.ikalModel->position = Vec3(0.0f, 0.0f, -500.0f);
        fps = 0.0f;
        // The program made current at start-up still shades the light sphere of the
        // first frame; the checks look at frames after it.
        engine.render();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The window after the scene pass and after the post-process. With `quadAlways`
    // the light-shaft quad is drawn whatever the light.
    struct PostProcessed {
        Image before, after;
    };
    PostProcessed drawPostProcessed(bool quadAlways = false) {
        drawScene(engine);
        PostProcessed frames;
        frames.before = readBackBuffer();
        if (quadAlways)
            engine.drawLightShafts();
        else
            engine.renderPostProcess();
        frames.after = readBackBuffer();
        return frames;
    }

  private:
    std::unique_ptr<Engine> assemble() {
        requireGlContext();
        EXPECT_FALSE(files.path.empty());
        return assembleEngine(files.path, transcript);
    }
};

// The light the post-process added to pixel (x, y), summed over the three channels.
int addedLight(const Scene::PostProcessed& frames, int x, int y) {
    const Rgba a = frames.after.at(x, y), b = frames.before.at(x, y);
    return (a.r - b.r) + (a.g - b.g) + (a.b - b.b);
}

void expectNear(Rgba actual, Rgba expected, int tolerance, const char* where) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

const Rgba kClearColour{51, 51, 71, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kBlack{0, 0, 0, 255};

struct TargetCase {
    const char* name;
    bool withFramebuffer;
};

class OcclusionTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(OcclusionTarget, HoldsLightWhiteOccludersBlackAndTheClearColourElsewhere) {
    std::unique_ptr<DriverWithout> driver;
    if (!GetParam().withFramebuffer) driver = std::make_unique<DriverWithout>(kFramebufferProcs);
    Scene scene;
    ASSERT_EQ(scene.engine.fboUsable, GetParam().withFramebuffer);
    drawOcclusion(scene.engine);
    Image image = readOcclusionImage(scene.engine);

    struct Probe {
        const char* what;
        double fx, fy;
        Rgba expected;
    };
    const Probe probes[] = {
        {"background", 0.6, 0.8, kClearColour},
        {"light sphere", 0.5, 0.5, kWhite},
        {"opaque occluder", 0.2, 0.5, kBlack},
        {"opaque half of the alpha-tested occluder", 0.7, 0.2, kBlack},
        {"transparent half of the alpha-tested occluder", 0.85, 0.2, kClearColour},
        {"sky, which does not occlude", 0.58, 0.235, kClearColour},
    };
    for (const Probe& p : probes)
        expectNear(image.at(int(p.fx * 512), int(p.fy * 384)), p.expected, 1, p.what);
}

// Reads beyond the image rely on the texels about it: background, even where the
// occluder (over the left, top and bottom edges) and the light sphere (over the right
// edge) reach past the image.
TEST_P(OcclusionTarget, HoldsTheClearColourAllAroundTheImage) {
    std::unique_ptr<DriverWithout> driver;
    if (!GetParam().withFramebuffer) driver = std::make_unique<DriverWithout>(kFramebufferProcs);
    Scene scene;
    scene.engine.light->position[0] = 714.0f;
    drawOcclusion(scene.engine);
    const Image texture = readOcclusionTexture(scene.engine);
    const Engine::ImageInTexture at = scene.engine.occlusionImageInTexture();
    const int left = int(std::lround(at.x * texture.width));
    const int bottom = int(std::lround(at.y * texture.height));
    ASSERT_GE(left, 1);
    ASSERT_GE(bottom, 1);
    ASSERT_GE(texture.width, left + 513);
    ASSERT_GE(texture.height, bottom + 385);
    int other = 0;
    for (int y = 0; y < texture.height; ++y)
        for (int x = 0; x < texture.width; ++x) {
            if (x >= left && x < left + 512 && y >= bottom && y < bottom + 384) continue;
            const Rgba c = texture.at(x, y);
            if (std::abs(c.r - kClearColour.r) > 1 || std::abs(c.g - kClearColour.g) > 1 ||
                std::abs(c.b - kClearColour.b) > 1)
                ++other;
        }
    EXPECT_EQ(other, 0);
    Image image = readOcclusionImage(scene.engine);
    expectNear(image.at(511, 192), kWhite, 2, "the sphere at the right edge");
    expectNear(image.at(0, 192), kBlack, 1, "the occluder at the left edge");
}

INSTANTIATE_TEST_SUITE_P(Targets, OcclusionTarget,
                         ::testing::Values(TargetCase{"framebuffer", true},
                                           TargetCase{"copy", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScenePass, DrawsTheModelsTexturedAndTheSkyTurnedAboutX) {
    Scene scene;
    drawScene(scene.engine);
    Image frame = readBackBuffer();
    expectNear(frame.at(px(0.2), py(0.5)), {128, 128, 128, 255}, 1, "grey occluder");
    expectNear(frame.at(px(0.58), py(0.235)), {255, 0, 0, 255}, 1, "sky, below the centre");
    expectNear(frame.at(px(0.58), py(0.765)), kClearColour, 1, "where an unturned sky would be");
    expectNear(frame.at(px(0.85), py(0.2)), kClearColour, 1, "transparent texels");
    expectNear(frame.at(px(0.5), py(0.5)), kClearColour, 1, "the light is not drawn here");
}

TEST(PostProcess, AddsMoreLightNearTheLightAndNoneWhereTheRayIsBlack) {
    Scene scene;
    ASSERT_TRUE(scene.engine.postProcessUsable);
    const Scene::PostProcessed frames = scene.drawPostProcessed();

    auto added = [&](int x, int y) {
        Rgba a = frames.after.at(x, y), b = frames.before.at(x, y);
        EXPECT_GE(a.r, b.r);
        EXPECT_GE(a.g, b.g);
        EXPECT_GE(a.b, b.b);
        return addedLight(frames, x, y);
    };
    const int nearLight = added(512 + 45, 384);
    const int farFromLight = added(1000, 384);
    // From the left edge to where the rays stop, 84 % of the way to the light, the
    // occluder covers the whole ray.
    const int blackRay = added(20, 384);
    EXPECT_GT(nearLight, farFromLight);
    EXPECT_GT(farFromLight, 0);
    EXPECT_EQ(blackRay, 0);
}

// A file of the shipped ressources/, whole.
std::string readRessource(const char* file) {
    return readFile(std::string(QUORVEL_SOURCE_DIR) + "/ressources/" + file);
}

GLhandleARB compileShader(GLenum type, const std::string& source) {
    GLhandleARB shader = glCreateShaderObjectARB(type);
    const char* text = source.c_str();
    glShaderSourceARB(shader, 1, &text, nullptr);
    glCompileShaderARB(shader);
    return shader;
}

GLhandleARB compileProgram(const std::string& vertexSource, const std::string& fragmentSource) {
    bool linked = false;
    const GLhandleARB program =
        linkProgram(compileShader(GL_VERTEX_SHADER_ARB, vertexSource),
                    compileShader(GL_FRAGMENT_SHADER_ARB, fragmentSource), linked);
    EXPECT_TRUE(linked);
    return program;
}

void selectProgram(Engine& engine, GLhandleARB program) {
    engine.shaderProgram = program;
    engine.lookUpUniforms();
}

// The textbook loop, `steps` even steps towards the light, its sum scaled so that any
// count keeps the brightness of 100 steps. Taken in 1000 steps it is the picture the
// shipped program approximates; in 100, the loop itself.
std::string plainLoop(int steps) {
    const std::string n = std::to_string(steps) + ".0";
    return R"(#version 110
uniform sampler2D myTexture;
uniform vec2 lightPositionOnScreen;
uniform float exposure;
uniform float decay;
uniform float density;
uniform float weight;
void main()
{
    vec2 coord = gl_TexCoord[0].st;
    vec2 delta = (coord - lightPositionOnScreen) * (density / )" +
           n + R"();
    float illumination = 1.0;
    float stepDecay = pow(decay, 100.0 / )" +
           n + R"();
    vec3 sum = vec3(0.0);
    for (int i = 0; i < )" +
           std::to_string(steps) + R"(; ++i) {
        coord -= delta;
        sum += texture2D(myTexture, coord).rgb * (illumination * weight);
        illumination *= stepDecay;
    }
    gl_FragColor = vec4(sum * exposure * (100.0 / )" +
           n + R"(), 1.0);
}
)";
}

struct ParameterCase {
    const char* name;
    float exposure, decay, density, weight;
    // Where the light stands at depth -1000.
    float lightX, lightY;
};

class ShippedProgram : public ::testing::TestWithParam<ParameterCase> {};

// Brightness and shape of the shafts: the frame matches that of the fine loop up to
// a little noise, with the same mean.
TEST_P(ShippedProgram, GivesThePictureOfTheFineLoop) {
    const ParameterCase& c = GetParam();
    Scene scene;
    scene.engine.light->position[0] = c.lightX;
    scene.engine.light->position[1] = c.lightY;
    scene.engine.uniformExposure = c.exposure;
    scene.engine.uniformDecay = c.decay;
    scene.engine.uniformDensity = c.density;
    scene.engine.uniformWeight = c.weight;
    scene.engine.render();
    Image shipped = readBackBuffer();

    selectProgram(scene.engine,
                  compileProgram(readRessource("vert_simpleTexture.glsl"), plainLoop(1000)));
    scene.engine.render();
    Image fine = readBackBuffer();

    double signedTotal = 0.0, absoluteTotal = 0.0;
    for (size_t i = 0; i < fine.pixels.size(); ++i) {
        if (i % 4 == 3) continue;
        const int d = int(shipped.pixels[i]) - int(fine.pixels[i]);
        signedTotal += d;
        absoluteTotal += std::abs(d);
    }
    const double channels = 1024.0 * 768.0 * 3.0;
    EXPECT_LT(std::abs(signedTotal / channels), 0.15);
    EXPECT_LT(absoluteTotal / channels, 0.6);
}

// In view the light stands beside the middle, over the alpha-tested quad, so that
// rays cross edges of every kind; beside the view it stands 0.2 image widths left
// of the image, where most rays end beyond the image.
INSTANTIATE_TEST_SUITE_P(
    Parameters, ShippedProgram,
    ::testing::Values(ParameterCase{"shipped", 0.0034f, 1.0f, 0.84f, 5.65f, 150.0f, -100.0f},
                      ParameterCase{"decaying", 0.0034f, 0.97f, 0.84f, 12.0f, 150.0f, -100.0f},
                      ParameterCase{"short_rays", 0.005f, 1.0f, 0.3f, 5.65f, 150.0f, -100.0f},
                      ParameterCase{"beside_the_view", 0.0034f, 1.0f, 0.84f, 5.65f, -1.4f * 694.2f,
                                    300.0f},
                      ParameterCase{"beside_the_view_decaying", 0.0034f, 0.97f, 0.84f, 12.0f,
                                    -1.4f * 694.2f, 300.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// A 1024 x 768 float framebuffer: what a fragment program writes there is kept as it
// is, infinities and NaNs included, where the window's 8-bit buffer would hide them.
class FloatTarget {
  public:
    FloatTarget() {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F_ARB, 1024, 768, 0, GL_RGBA, GL_FLOAT, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffersEXT(1, &fbo);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                                  texture, 0);
        complete = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    }
    FloatTarget(const FloatTarget&) = delete;
    FloatTarget& operator=(const FloatTarget&) = delete;

    // The post-process quad alone, added to black: the program's colour per pixel,
    // drawn even where the frame would leave it out.
    std::vector<float> shafts(Engine& engine) {
        drawScene(engine);
        if (overrideLight) {
            engine.lightPositionOnScreen[0] = light[0];
            engine.lightPositionOnScreen[1] = light[1];
        }
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo);
        GLfloat clearColour[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
        engine.drawLightShafts();
        std::vector<float> rgba(size_t(1024) * 768 * 4);
        glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_FLOAT, rgba.data());
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        return rgba;
    }

    bool complete = false;
    bool overrideLight = false;
    float light[2] = {0.0f, 0.0f};

  private:
    GLuint texture = 0;
    GLuint fbo = 0;
};

const float kHuge = std::numeric_limits<float>::max();

struct ExtremeCase {
    const char* name;
    float exposure, decay, density, weight;
    // The light's position in the occlusion image, when set by hand.
    bool overrideLight = false;
    float lightX = 0.0f, lightY = 0.0f;
};

void PrintTo(const ExtremeCase& c, std::ostream* os) {
    *os << c.name;
}

class ExtremeUniforms : public ::testing::TestWithParam<ExtremeCase> {};

// Every channel the program writes is finite and within 0 ... 1, and so is the colour
// it has before its closing clamp (whose result for a NaN the language leaves open).
TEST_P(ExtremeUniforms, GiveFiniteColoursInRange) {
    const ExtremeCase& c = GetParam();
    Scene scene;
    FloatTarget target;
    ASSERT_TRUE(target.complete);
    target.overrideLight = c.overrideLight;
    target.light[0] = c.lightX;
    target.light[1] = c.lightY;
    scene.engine.uniformExposure = c.exposure;
    scene.engine.uniformDecay = c.decay;
    scene.engine.uniformDensity = c.density;
    scene.engine.uniformWeight = c.weight;

    const std::string closingLine = "gl_FragColor = vec4(clamp(shafts, 0.0, 1.0), 1.0);";
    std::string unclamped =
        withPrelude(readRessource("frag_simpleTexture.glsl"), shaftProgramPrelude());
    const size_t at = unclamped.find(closingLine);
    ASSERT_NE(at, std::string::npos) << "the program no longer ends with its clamp";
    unclamped.replace(at, closingLine.size(), "gl_FragColor = vec4(shafts, 1.0);");
    const GLhandleARB shipped = scene.engine.shaderProgram;
    const GLhandleARB bare = compileProgram(readRessource("vert_simpleTexture.glsl"), unclamped);

    for (GLhandleARB program : {shipped, bare}) {
        SCOPED_TRACE(program == shipped ? "shipped" : "without the closing clamp");
        selectProgram(scene.engine, program);
        const std::vector<float> rgba = target.shafts(scene.engine);
        size_t notFinite = 0, outOfRange = 0;
        for (size_t i = 0; i < rgba.size(); ++i) {
            if (i % 4 == 3) continue;
            if (!std::isfinite(rgba[i]))
                ++notFinite;
            else if (rgba[i] < 0.0f || rgba[i] > 1.0f)
                ++outOfRange;
        }
        EXPECT_EQ(notFinite, 0u);
        if (program == shipped) {
            EXPECT_EQ(outOfRange, 0u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Uniforms, ExtremeUniforms,
    ::testing::Values(
        ExtremeCase{"decay_whose_hundredth_power_overflows", 0.0034f, 2.45f, 0.84f, 5.65f},
        ExtremeCase{"huge_decay", 0.0034f, kHuge, 0.84f, 5.65f},
        ExtremeCase{"tiny_decay", 0.0034f, 1e-30f, 0.84f, 5.65f},
        ExtremeCase{"zero_decay", 0.0034f, 0.0f, 0.84f, 5.65f},
        ExtremeCase{"negative_decay", 0.0034f, -kHuge, 0.84f, 5.65f},
        ExtremeCase{"huge_exposure", kHuge, 1.0f, 0.84f, 5.65f},
        ExtremeCase{"huge_negative_exposure", -kHuge, 1.0f, 0.84f, 5.65f},
        ExtremeCase{"zero_exposure", 0.0f, 1.0f, 0.84f, 5.65f},
        ExtremeCase{"huge_density", 0.0034f, 1.0f, kHuge, 5.65f},
        ExtremeCase{"huge_negative_density", 0.0034f, 1.0f, -kHuge, 5.65f},
        ExtremeCase{"zero_density", 0.0034f, 1.0f, 0.0f, 5.65f},
        ExtremeCase{"tiny_density", 0.0034f, 1.0f, 1e-30f, 5.65f},
        ExtremeCase{"huge_weight", 0.0034f, 1.0f, 0.84f, kHuge},
        ExtremeCase{"huge_negative_weight", 0.0034f, 1.0f, 0.84f, -kHuge},
        ExtremeCase{"all_huge", kHuge, kHuge, kHuge, kHuge},
        ExtremeCase{"huge_of_both_signs", -kHuge, kHuge, -kHuge, kHuge},
        ExtremeCase{"all_tiny", 1e-30f, 1e-30f, 1e-30f, 1e-30f},
        ExtremeCase{"light_far_beside_the_view", 0.0034f, kHuge, 0.84f, 5.65f, true, kHuge, -kHuge},
        ExtremeCase{"light_just_beside_the_view", kHuge, kHuge, kHuge, kHuge, true, 1.3f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// Each power of a larger decay is at least as large, so no pixel may darken as the
// decay grows, while the shafts stay below the most brightness the program allows;
// beyond, up to and past where decay^100 leaves the float range (where the shafts once
// vanished at once), the frame stays as it is.
TEST(PostProcess, LargerDecayNeverDarkensAPixelUntilTheMostBrightness) {
    Scene scene;
    FloatTarget target;
    ASSERT_TRUE(target.complete);
    scene.engine.uniformExposure = 1e-9f;
    std::vector<float> previous;
    for (float decay : {0.5f, 1.0f, 1.1f, 1.2f}) {
        SCOPED_TRACE(decay);
        scene.engine.uniformDecay = decay;
        std::vector<float> rgba = target.shafts(scene.engine);
        if (!previous.empty()) {
            size_t darker = 0;
            for (size_t i = 0; i < rgba.size(); ++i)
                if (i % 4 != 3 && rgba[i] < previous[i] * 0.999f - 1e-6f) ++darker;
            EXPECT_EQ(darker, 0u);
        }
        previous = std::move(rgba);
    }
    previous.clear();
    for (float decay : {2.38f, 2.45f, 1e4f, kHuge}) {
        SCOPED_TRACE(decay);
        scene.engine.uniformDecay = decay;
        std::vector<float> rgba = target.shafts(scene.engine);
        if (!previous.empty()) {
            EXPECT_TRUE(rgba == previous);
        }
        previous = std::move(rgba);
    }
    // The pixels whose rays see the light are white.
    EXPECT_EQ(previous[(size_t(384) * 1024 + 512 + 45) * 4], 1.0f);
}

// The shafts fade out as the light leaves the image; where they are gone the frame
// leaves the quad out, and the program, drawn anyway, adds nothing there either.
TEST(PostProcess, ShaftsFadeOutForALightFarOutsideTheImage) {
    Scene scene;
    struct Direction {
        const char* name;
        float x, y; // unit vector away from the image
        int probeX, probeY;
    };
    const Direction directions[] = {
        {"left", -1.0f, 0.0f, 1000, 600},
        {"above", 0.0f, 1.0f, 600, 100},
        {"up and left", -0.7071f, 0.7071f, 1000, 100},
    };
    for (const Direction& d : directions) {
        SCOPED_TRACE(d.name);
        // distance: from the image, in image sizes. At depth -1000 the view spans
        // x -694.2 ... 694.2 and y -520.6 ... 520.6.
        auto added = [&](float distance, bool drawAnyway) {
            scene.engine.light->position[0] =
                d.x == 0.0f ? 0.0f : std::copysign(694.2f, d.x) + 1388.4f * distance * d.x;
            scene.engine.light->position[1] =
                d.y == 0.0f ? 0.0f : std::copysign(520.6f, d.y) + 1041.2f * distance * d.y;
            return addedLight(scene.drawPostProcessed(drawAnyway), d.probeX, d.probeY);
        };
        const int close = added(0.2f, false);
        const int fading = added(1.1f, false);
        EXPECT_FALSE(scene.engine.shaftsFadedOut());
        EXPECT_GT(close, fading);
        EXPECT_GT(fading, 0);
        EXPECT_EQ(added(1.3f, true), 0);
        EXPECT_TRUE(scene.engine.shaftsFadedOut());
    }
}

TEST(PostProcess, AddsNothingForALightBehindTheEye) {
    Scene scene;
    // Straight behind the camera: projected, it would land mirrored in the middle.
    scene.engine.light->position[2] = 1000.0f;
    const Scene::PostProcessed frames = scene.drawPostProcessed();
    EXPECT_TRUE(scene.engine.lightBehindEye);
    EXPECT_EQ(frames.before.pixels, frames.after.pixels);

    scene.engine.light->position[2] = -1000.0f;
    drawOcclusion(scene.engine);
    EXPECT_FALSE(scene.engine.lightBehindEye);
}

// A drifting eye carries the light past the far plane (100000): both sides of it lie
// deep in the fog, so the frame must not change there.
TEST(PostProcess, ShaftsGoOnUnchangedWhenTheLightPassesTheFarPlane) {
    Scene scene;
    ASSERT_TRUE(scene.engine.postProcessUsable);
    auto frameWithLightAt = [&](float z) {
        scene.engine.light->position[2] = z;
        const Scene::PostProcessed frames = scene.drawPostProcessed();
        EXPECT_FALSE(scene.engine.lightBehindEye) << "light at z " << z;
        // The overlay puts back the state the next frame starts from.
        scene.engine.renderOverlay();
        return frames;
    };
    const Scene::PostProcessed inside = frameWithLightAt(-99000.0f);
    const Scene::PostProcessed beyond = frameWithLightAt(-101000.0f);
    int largest = 0;
    for (size_t i = 0; i < inside.after.pixels.size(); ++i)
        largest =
            std::max(largest, std::abs(int(inside.after.pixels[i]) - int(beyond.after.pixels[i])));
    EXPECT_LE(largest, 2);
    // The fogged background still feeds the shafts on both sides.
    EXPECT_GT(addedLight(beyond, 1000, 600), 30);
}

struct LightCase {
    const char* name;
    float x, y, z;
    bool inView;
};

class LightProjection : public ::testing::TestWithParam<LightCase> {};

TEST_P(LightProjection, IsTheGluProjectionIntoTheOcclusionViewport) {
    Scene scene;
    const LightCase& c = GetParam();
    scene.engine.light->position[0] = c.x;
    scene.engine.light->position[1] = c.y;
    scene.engine.light->position[2] = c.z;
    drawOcclusion(scene.engine);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(55.0, 4.0 / 3.0, 10.0, 100000.0);
    GLdouble projection[16], modelview[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 0, 0, 0, -1000, 0, 1, 0);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    const GLint viewport[4] = {0, 0, 512, 384};
    GLdouble wx, wy, wz;
    ASSERT_TRUE(gluProject(c.x, c.y, c.z, modelview, projection, viewport, &wx, &wy, &wz));

    const float* l = scene.engine.lightPositionOnScreen;
    EXPECT_NEAR(l[0], wx / 512.0, 1e-5);
    EXPECT_NEAR(l[1], wy / 384.0, 1e-5);
    const bool inside = l[0] >= 0 && l[0] <= 1 && l[1] >= 0 && l[1] <= 1;
    EXPECT_EQ(inside, c.inView);
}

INSTANTIATE_TEST_SUITE_P(Lights, LightProjection,
                         ::testing::Values(LightCase{"in_view", 120.0f, -80.0f, -1000.0f, true},
                                           LightCase{"beside_the_view", -900.0f, 500.0f, -200.0f,
                                                     false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LightSphere, IsDrawnWhereItCanShowAndLeftOutWhereItCannot) {
    Scene scene;
    // At z = -1000 the view's right edge is at x = 694.1; the sphere's radius is 45.
    const struct {
        const char* name;
        float x, y, z;
        bool drawn;
    } cases[] = {
        {"in view", 120.0f, -80.0f, -1000.0f, true},
        {"its centre beyond the right edge, its side in view", 714.0f, 0.0f, -1000.0f, true},
        {"beside the view", -900.0f, 500.0f, -200.0f, false},
        {"behind the camera", 0.0f, 0.0f, 1000.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene.engine.light->position[0] = c.x;
        scene.engine.light->position[1] = c.y;
        scene.engine.light->position[2] = c.z;
        EXPECT_EQ(scene.engine.lightSphereInView(), c.drawn);
    }
    // The side that shows is drawn.
    scene.engine.light->position[0] = 714.0f;
    scene.engine.light->position[1] = 0.0f;
    scene.engine.light->position[2] = -1000.0f;
    drawOcclusion(scene.engine);
    expectNear(readOcclusionImage(scene.engine).at(511, 192), kWhite, 2, "right edge");
}

class CopyPath : public ::testing::TestWithParam<LightCase> {};

// With the light beside the view the rays leave the image, where both targets must
// read the background instead of wrapping round to the image's other side.
TEST_P(CopyPath, GivesTheFramebufferPicture) {
    const LightCase& c = GetParam();
    auto frame = [&](Scene& scene) {
        scene.engine.light->position[0] = c.x;
        scene.engine.light->position[1] = c.y;
        scene.engine.light->position[2] = c.z;
        scene.engine.render();
        return readBackBuffer();
    };
    Image withFramebuffer;
    {
        Scene scene;
        ASSERT_TRUE(scene.engine.fboUsable);
        withFramebuffer = frame(scene);
    }
    Image withCopy;
    {
        DriverWithout driver(kFramebufferProcs);
        Scene scene;
        ASSERT_FALSE(scene.engine.fboUsable);
        ASSERT_TRUE(scene.engine.postProcessUsable);
        withCopy = frame(scene);
    }
    long total = 0;
    int largest = 0;
    for (size_t i = 0; i < withCopy.pixels.size(); ++i) {
        if (i % 4 == 3) continue;
        const int d = std::abs(int(withCopy.pixels[i]) - int(withFramebuffer.pixels[i]));
        total += d;
        largest = std::max(largest, d);
    }
    EXPECT_LT(double(total) / (1024.0 * 768.0 * 3.0), 0.05);
    EXPECT_LE(largest, 2);
}

INSTANTIATE_TEST_SUITE_P(Lights, CopyPath,
                         ::testing::Values(LightCase{"in_view", 0.0f, 0.0f, -1000.0f, true},
                                           LightCase{"beside_the_view", 1.4f * 694.2f, 300.0f,
                                                     -1000.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Frame, CountsBothPassesAndDrawsTheOverlayAtItsPlace) {
    Scene scene;
    fps = 61.4f;
    scene.engine.render();
    // TENSO and IKAL in both passes, the sky in one: 2 x (2 + 2) + 2 triangles.
    EXPECT_EQ(scene.engine.polygonsRendered, 10);
    EXPECT_EQ(scene.engine.textureSwitches, 5);
    EXPECT_STREQ(fpsText, "fps: 61");
    EXPECT_STREQ(polygonsText, "polygones rendered: 10");
    EXPECT_STREQ(switchesText, "textures switches: 5");

    Image frame = readBackBuffer();
    // The bitmap font puts its glyphs from 2 rows below the raster position to 10
    // above; each line is found by its white pixels in the lower-right corner.
    const int baselines[3] = {60, 40, 20};
    const char* texts[3] = {fpsText, polygonsText, switchesText};
    for (int line = 0; line < 3; ++line) {
        int left = INT_MAX, right = -1, bottom = INT_MAX, top = -1;
        for (int y = baselines[line] - 8; y < baselines[line] + 12; ++y)
            for (int x = 600; x < 1024; ++x) {
                Rgba c = frame.at(x, y);
                if (c.r != 255 || c.g != 255 || c.b != 255) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
        const int width = 8 * int(std::string(texts[line]).size());
        EXPECT_GE(left, 774) << texts[line];
        EXPECT_LE(left, 776) << texts[line];
        EXPECT_LT(right, 774 + width) << texts[line];
        EXPECT_GT(right, 774 + width - 8) << texts[line];
        EXPECT_GE(bottom, baselines[line] - 2) << texts[line];
        EXPECT_LE(top, baselines[line] + 10) << texts[line];
    }

    // The state the next frame starts from.
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint source = 0, destination = 0, program = -1;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(program, 0);
}

// A frame asks the GL back for nothing it set or knows (the fixed state, the colours of
// its passes, the fog, the textures' opacity, the viewport): only for the two matrices
// that place the light where the GL draws it. On both occlusion paths, with the panel.
TEST(Frame, AsksTheGlOnlyForTheMatricesThatPlaceTheLight) {
    for (bool framebuffer : {true, false}) {
        SCOPED_TRACE(framebuffer ? "framebuffer" : "copy");
        std::unique_ptr<DriverWithout> driver;
        if (!framebuffer) driver = std::make_unique<DriverWithout>(kFramebufferProcs);
        requireGlContext();
        std::string transcript;
        const std::unique_ptr<Engine> engine =
            assembleEngine(std::string(QUORVEL_SOURCE_DIR) + "/ressources/", transcript);
        ASSERT_EQ(engine->fboUsable, framebuffer);
        ASSERT_TRUE(engine->shaftsShown());
        engine->helpPanelShown = true;
        engine->render();
        const int frames = 3;
        GlQueryCount queries;
        for (int i = 0; i < frames; ++i)
            engine->render();
        EXPECT_EQ(queries.calls(), (std::map<std::string, int>{{"glGetFloatv", 2 * frames}}));
    }
}

TEST(OverlayText, CutsWhatDoesNotFitItsBuffer) {
    struct Case {
        float fps;
        int32_t polygons, switches;
        const char *fpsLine, *polygonsLine, *switchesLine;
    };
    const Case cases[] = {
        {9999.4f, 999999999, INT_MAX, "fps: 9999", "polygones rendered: 999999999",
         "textures switches: 2147483647"},
        // A rate of five digits or more shows as the largest that fits, not as its
        // first four digits.
        {33333.0f, 1234567890, INT_MIN, "fps: 9999", "polygones rendered: 123456789",
         "textures switches: -214748364"},
        {9999.5f, 0, 0, "fps: 9999", "polygones rendered: 0", "textures switches: 0"},
        {6250002.5f, 0, 0, "fps: 9999", "polygones rendered: 0", "textures switches: 0"},
    };
    for (const Case& c : cases) {
        formatOverlayText(c.fps, c.polygons, c.switches);
        EXPECT_STREQ(fpsText, c.fpsLine);
        EXPECT_STREQ(polygonsText, c.polygonsLine);
        EXPECT_STREQ(switchesText, c.switchesLine);
    }
}

// The shipped scene as the program shows it, against the 100-step textbook loop taken
// at every pixel, in the start view (the light just beside the image) and turned so
// that the light stands in view behind the trees. The shafts, drawn once per texel of
// the occlusion image and magnified, stay as near the loop as the frame was when it
// drew them at every pixel with 30 samples: 1.128 and 1.195 levels here on llvmpipe.
struct ViewCase {
    const char* name;
    bool turned;
    double levelsBefore;
};

class ShippedScene : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ShippedScene, ShaftsAreNoFartherFromThePlainLoopThanBefore) {
    requireGlContext();
    std::string transcript;
    const std::unique_ptr<Engine> engine =
        assembleEngine(std::string(QUORVEL_SOURCE_DIR) + "/ressources/", transcript);
    ASSERT_TRUE(engine->postProcessUsable);
    ASSERT_NE(engine->shaftTexture, 0u);
    if (GetParam().turned) {
        const float* light = engine->light->position;
        engine->camera->center =
            Vec3(light[0], light[1], light[2]) + Vec3(200.0f, -150.0f, -100.0f);
        engine->camera->frustum->update();
    }
    // The first frame shades the light sphere with the program left current.
    engine->render();
    engine->render();
    const Image shipped = readBackBuffer();

    selectProgram(*engine,
                  compileProgram(readRessource("vert_simpleTexture.glsl"), plainLoop(100)));
    drawScene(*engine);
    engine->drawLightShafts();
    engine->renderOverlay();
    const Image loop = readBackBuffer();

    double absoluteTotal = 0.0;
    for (size_t i = 0; i < loop.pixels.size(); ++i)
        if (i % 4 != 3) absoluteTotal += std::abs(int(shipped.pixels[i]) - int(loop.pixels[i]));
    EXPECT_LE(absoluteTotal / (1024.0 * 768.0 * 3.0), GetParam().levelsBefore);
}

INSTANTIATE_TEST_SUITE_P(Views, ShippedScene,
                         ::testing::Values(ViewCase{"start", false, 1.128},
                                           ViewCase{"turned", true, 1.195}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
