#pragma once

#include "app/drift.h"
#include "app/fog_reach.h"
#include "app/key_table.h"
#include "app/shaft_parameters.h"
#include "app/start_state.h"
#include "gl/gl_capabilities.h"

#include <cstdint>
#include <string>
#include <vector>

class Camera;
class KeyboardKeyHander;
class LightSource;
class Model;
class ModelOrbit;

// The application object: owns the camera, the light, the models, the key handlers
// and the GL objects of the frame. There is one, reached through Engine::engine; it
// lives until the process ends. The light-shaft parameters (uniformExposure ...) and
// their uniform locations are the fields it takes from ShaftParameterFields, the flags
// that keys of the key table set those it takes from KeyFlags.
class Engine : public ShaftParameterFields, public KeyFlags {
  public:
    Camera* camera = nullptr;
    LightSource* light = nullptr;
    int32_t polygonsRendered = 0;
    int32_t textureSwitches = 0;
    GlCapabilities glCapabilities;
    // The buffer-object functions were all found: the models draw from buffer objects,
    // else from arrays in memory.
    bool bufferObjectsSupported = false;
    bool shadersSupported = false;
    uint32_t shaderProgram = 0;
    bool fboSupported = false;
    bool fboUsable = false;
    // The light's position in the occlusion image, (0, 0) at its lower-left corner.
    float lightPositionOnScreen[2] = {0.0f, 0.0f};
    uint32_t fbo = 0;
    int16_t running = 1;
    Model* tensoModel = nullptr;
    Model* sky1Model = nullptr;
    Model* sky2Model = nullptr;
    Model* ikalModel = nullptr;
    // With a model of one's own in the structure's place: the structure file's ground
    // and river, drawn whole under it, and the eye's orbit about it, which the camera
    // and the light follow in place of `drift`. Null for the shipped scene.
    Model* groundModel = nullptr;
    ModelOrbit* modelOrbit = nullptr;
    std::vector<KeyboardKeyHander*> keyHandlers;
    int32_t lightPositionOnScreenLocation = -1;
    int32_t myTextureLocation = -1;
    uint32_t copyTexture = 0;
    uint32_t fboTexture = 0;
    // The depth attachment of fbo.
    uint32_t depthRenderbuffer = 0;
    // The light shafts at the occlusion image's size, which shaderProgram draws right
    // after the occlusion pass and the post-process magnifies over the window: drawn
    // through shaftFbo, or on the copy path in the back buffer's corner and copied.
    // shaftTexture 0 (the shafts drawn over the window directly) where the driver
    // refused the shaft framebuffer.
    uint32_t shaftFbo = 0;
    uint32_t shaftTexture = 0;
    // The two stages attached to shaderProgram; 0 for a file that did not load.
    uint32_t vertexShader = 0;
    uint32_t fragmentShader = 0;
    // The light-shaft program linked and texture unit 0 can be selected: without
    // either the frame is drawn without its post-process quad.
    bool postProcessUsable = false;
    // The light lies behind the eye (or in its plane): its mirrored screen position
    // would draw shafts towards a point where no light is.
    bool lightBehindEye = false;
    // F12 was pressed in this frame's update: render saves the finished frame.
    bool screenshotRequested = false;
    // The line the last F12 printed, shown over the frames until the input source's
    // clock (lastTicks) reaches screenshotNoteUntil; empty when no note is shown.
    std::string screenshotNote;
    uint32_t screenshotNoteUntil = 0;
    // Of each key of kKeyRows that Engine::update reads, in the rows' order.
    KeyState keyStates[kKeyRowCount][2];
    // The key presses of this frame's events, also of keys already up again.
    KeyPresses keyPresses;
    // Where the animation carries the eye; Backspace starts it again.
    Drift drift;
    // Taken at the end of the start-up; Backspace restores it.
    StartState startState;
    // What each draw of the frame covers, in the coordinates it is drawn in (the light
    // sphere's about its centre), so that a draw the fog cannot reach goes without it;
    // unknown (fog on) until the scene is assembled.
    BoundingSphere tensoBounds;
    BoundingSphere ikalBounds;
    BoundingSphere sky1Bounds;
    BoundingSphere lightBounds;
    BoundingSphere groundBounds;

    static Engine* engine;

    // Full start-up: capabilities, entry points, then the whole scene. Needs a
    // current GL context. `ownModel` (read by readOwnModel; the engine takes it) is
    // shown in the structure's place; null assembles the shipped scene.
    explicit Engine(Model* ownModel = nullptr);

    // An engine with its fields at their defaults and Engine::engine pointing to it,
    // touching no GL: for tests and tools that assemble only the pieces they drive
    // (and call rememberStartState once they have).
    struct Detached {};
    explicit Engine(Detached);

    // The program keeps its engine until the process ends; tests that build several
    // release here what a full start-up made, GL objects included (a detached engine
    // owns nothing).
    ~Engine();

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void update();
    // The key table's rows read by the update: the held ones' flags from the key state
    // (keys: SDL key state array), and the actions of the pressed ones, once per press.
    void readHeldKeys(const uint8_t* keys);
    void readPressedKeys(const uint8_t* keys, const KeyPresses& presses);
    // Records the camera, the light-shaft parameters and the craft as they are now.
    void rememberStartState();
    // Puts back what rememberStartState recorded (the frustum follows) and says so
    // on the console.
    void restoreStartState();
    // Puts the camera and the light where modelOrbit's view of this frame has them.
    void followModelOrbit();
    void render();
    // The light's position in the occlusion image, from the current matrices, for the
    // image's viewport.
    void projectLight();
    // Whether the light's sphere may show in the camera's view.
    bool lightSphereInView() const;
    // The light stands so far beside the occlusion image that the light-shaft program
    // would add nothing: the frame leaves its quad out.
    bool shaftsFadedOut() const;
    // The frame adds light shafts: the program is usable and the light neither behind
    // the eye nor faded out.
    bool shaftsShown() const;
    // Where the occlusion image lies in the texture the post-process reads (inset in
    // the framebuffer texture, or in the lower-left quarter of the copy), in that
    // texture's coordinates.
    struct ImageInTexture {
        float x, y, width, height;
    };
    ImageInTexture occlusionImageInTexture() const;
    // The occlusion framebuffer and, once it is complete, the shaft target.
    void createFramebuffer();
    void createCopyTexture();
    // Builds shaderProgram from the two GLSL files, looks up and uploads its uniforms
    // and sets postProcessUsable. Needs shadersSupported.
    void createShaderProgram();
    // Looks the uniform locations of shaderProgram up by name, into their fields.
    void lookUpUniforms();
    // Uploads every light-shaft parameter to its location in the current program.
    void uploadShaftParameters();
    // Deletes the GL objects the fields name (render targets, program and shaders, the
    // light's display list, the models' buffers and textures) and zeroes the names.
    // Needs the context they were made in.
    void releaseGlObjects();

    // The steps of render, in order; each leaves the GL state the next one expects.
    // Public so that a frame can be drawn, checked or timed piece by piece.
    void beginFrame();
    // The occlusion image, then, when the frame shows shafts, the shaft image from it.
    void renderOcclusionPass();
    // The occlusion image alone, with the light's position in it.
    void drawOcclusionImage();
    void renderScenePass();
    void renderPostProcess();
    // The light-shaft program's quad over the current viewport, drawn whatever the
    // light, added to the bound framebuffer.
    void drawLightShafts();
    // The shafts at the occlusion image's size into shaftTexture, for renderPostProcess
    // to magnify; nothing without a shaft texture. Keeps the matrices, and the viewport
    // for the scene pass to set.
    void drawShaftImage();
    void renderOverlay();
    // The F1 panel in the upper-left corner; expects the overlay's projection.
    void renderHelpPanel();
    // The note of screenshotNote over the finished frame, while it lasts; after the
    // overlay and the screenshot it may have saved.
    void renderScreenshotNote();

  private:
    bool ownsScene = false;

    // shaftTexture, and shaftFbo on the framebuffer path; after the occlusion target.
    void createShaftTarget();
    // shaderProgram's quad over the current viewport, with its uniforms, into the
    // bound framebuffer with the current blending.
    void drawShaftQuad();
    // shaftTexture over the whole window, added.
    void magnifyShaftImage();

    void assembleScene(Model* ownModel);
    // The ground, the model placed on it and the camera of its start view.
    void assembleOwnModel(Model* ownModel);
};
