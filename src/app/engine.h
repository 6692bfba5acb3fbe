#pragma once

#include "gl/gl_capabilities.h"

#include <cstdint>
#include <vector>

class Camera;
class KeyboardKeyHander;
class LightSource;
class Model;

// The application object: owns the camera, the light, the models, the key handlers
// and the GL objects of the frame. There is one, reached through Engine::engine; it
// lives until the process ends.
class Engine {
  public:
    Camera* camera = nullptr;
    LightSource* light = nullptr;
    int32_t polygonsRendered = 0;
    int32_t textureSwitches = 0;
    GlCapabilities glCapabilities;
    bool shadersSupported = false;
    uint32_t shaderProgram = 0;
    bool fboSupported = false;
    bool fboUsable = false;
    // The light's position in the occlusion image, (0, 0) at its lower-left corner.
    float lightPositionOnScreen[2] = {0.0f, 0.0f};
    float uniformExposure = 0.0034f;
    float uniformDecay = 1.0f;
    float uniformDensity = 0.84f;
    float uniformWeight = 5.65f;
    uint32_t fbo = 0;
    int16_t running = 1;
    Model* tensoModel = nullptr;
    Model* sky1Model = nullptr;
    Model* sky2Model = nullptr;
    Model* ikalModel = nullptr;
    std::vector<KeyboardKeyHander*> keyHandlers;
    int32_t lightPositionOnScreenLocation = -1;
    int32_t exposureLocation = -1;
    int32_t decayLocation = -1;
    int32_t densityLocation = -1;
    int32_t weightLocation = -1;
    int32_t myTextureLocation = -1;
    uint32_t copyTexture = 0;
    uint32_t fboTexture = 0;
    // The light-shaft program linked and texture unit 0 can be selected: without
    // either the frame is drawn without its post-process quad.
    bool postProcessUsable = false;
    // The light lies behind the eye (or in its plane): its mirrored screen position
    // would draw shafts towards a point where no light is.
    bool lightBehindEye = false;

    static Engine* engine;

    // Full start-up: capabilities, entry points, then the whole scene. Needs a
    // current GL context.
    Engine();

    // An engine with its fields at their defaults and Engine::engine pointing to it,
    // touching no GL: for tests and tools that assemble only the pieces they drive.
    struct Detached {};
    explicit Engine(Detached);

    // The program keeps its engine until the process ends; tests that build several
    // release here what a full start-up made (a detached engine owns nothing).
    ~Engine();

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void update();
    void render();
    void projectLight();
    void createFramebuffer();
    void createCopyTexture();
    // Builds shaderProgram from the two GLSL files, looks up and uploads its uniforms
    // and sets postProcessUsable. Needs shadersSupported.
    void createShaderProgram();

    // The steps of render, in order; each leaves the GL state the next one expects.
    // Public so that a frame can be drawn, checked or timed piece by piece.
    void beginFrame();
    void renderOcclusionPass();
    void renderScenePass();
    void renderPostProcess();
    void renderOverlay();

  private:
    bool ownsScene = false;

    void assembleScene();
};
