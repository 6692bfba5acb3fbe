#include "app/engine.h"
#include "app/frame_state.h"
#include "app/input_source.h"
#include "app/update_timer.h"
#include "camera/camera.h"
#include "camera/frustum.h"
#include "input/key_handlers.h"
#include "input/keyboard_key_hander.h"
#include "model/model.h"
#include "view/model_orbit.h"
#include "view/model_placement.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

void resetFrameState() {
    frameTime = 0;
    lastTicks = 0;
    fpsFrames = 0;
    fpsMillis = 0.0f;
    fps = 0.0f;
    paused = 0;
    lastMouseX = 0;
    lastMouseY = 0;
}

// The clock, event queue and keyboard of one scripted run.
struct Script : QueuedInput {

    // The buttons are a mask of those held during the motion, not a button that has just changed.
    void motion(int x, int y, Uint8 buttons) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.state = buttons;
        event.motion.x = static_cast<Uint16>(x);
        event.motion.y = static_cast<Uint16>(y);
        events.push_back(event);
    }

    // A notch of the mouse wheel: SDL 1.2 gives it as a press and a release of a button.
    void wheel(Uint8 button) {
        for (Uint8 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = button;
            events.push_back(event);
        }
    }

    // A key pressed and released again before the next update: its events only.
    void tap(SDLKey key) {
        // The keys array is left alone, so code that only looks at held keys sees nothing of a
        // tap.
        for (Uint8 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.sym = key;
            events.push_back(event);
        }
    }
};

// A detached engine with the program's start camera and IKAL placement, driven by a
// script instead of SDL.
class EngineUpdateTest : public testing::Test {
  protected:
    // The camera and the model are plain pointers that TearDown deletes. A test that replaces one
    // must delete the old object first, and may leave null behind, since deleting null does
    // nothing.
    void SetUp() override {
        resetFrameState();
        engine.camera = startCamera();
        engine.ikalModel = new Model(3.8f, Vec3(0, 0, 10.0f));
        engine.ikalModel->position = Vec3(-30, 70, -3000);
    }
    void TearDown() override {
        // Tests register handlers made with new and never free them themselves; that happens here.
        for (KeyboardKeyHander* handler : engine.keyHandlers)
            delete handler;
        delete engine.camera;
        delete engine.ikalModel;
        resetFrameState();
    }

    // Each call makes a new camera that the caller owns. Tests also use it as the reference for
    // the start view.
    static Camera* startCamera() {
        return new Camera(Vec3(-10, 0, 60), Vec3(-1000, 600, -2000), 10.0f, 100000.0f);
    }

    // One update at `ticks`; returns what it printed.
    std::string frameAt(uint64_t ticks) {
        script.ticks = ticks;
        testing::internal::CaptureStdout();
        engine.update();
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }

    // The order of these three members matters: the script must exist before its source is taken,
    // and being destroyed last it outlives both the source and the engine.
    Script script;
    ScopedInputSource scripted{script.source()};
    Engine engine{Engine::Detached{}};
};

// A clock started weeks late: the first frame's time does not fit 32 bits, and the drift
// still runs forwards by all of it.
TEST_F(EngineUpdateTest, firstFrameOfMoreMillisecondsThan32BitsHoldDriftsByThemAll) {
    const int64_t ms = 3000000000;
    frameAt(uint64_t(ms));
    EXPECT_EQ(frameTime, ms);
    EXPECT_EQ(engine.drift.clock, ms);
    EXPECT_FLOAT_EQ(engine.camera->eye.z, float(60.0 + valleyDrift(ms).z));
    frameAt(uint64_t(ms) + 40);
    EXPECT_EQ(frameTime, 40);
}

TEST_F(EngineUpdateTest, firstFrameMeasuresFromTickZeroAndAnimatesByIt) {
    // A single frame of 1000 ms: the model goes 200 along z and turns by 100, while the eye drifts
    // 1000 / 20 = 50, from 60 to 110.
    frameAt(1000);
    EXPECT_EQ(frameTime, 1000);
    EXPECT_EQ(engine.ikalModel->position.z, -2800.0f);
    EXPECT_FLOAT_EQ(engine.ikalModel->position.x, -30.0f - 1000.0f / 220.0f);
    EXPECT_EQ(engine.ikalModel->position.y, 70.0f);
    EXPECT_EQ(engine.ikalModel->angle, 100.0f);
    EXPECT_EQ(engine.camera->eye.z, 110.0f);

    // The drifted eye must already be in this frame's frustum.
    Camera fresh(engine.camera->eye, engine.camera->center, 10.0f, 100000.0f);
    // The reference frustum is built from the eye after the drift, so a frustum computed before
    // the drift would differ here.
    EXPECT_EQ(engine.camera->frustum->nearBottomLeft, fresh.frustum->nearBottomLeft);
    EXPECT_EQ(engine.camera->frustum->planes[Frustum::NEAR].d,
              fresh.frustum->planes[Frustum::NEAR].d);
}

TEST_F(EngineUpdateTest, heldKeyIsSilentForOneFrameThenPrintsEveryFrame) {
    registerKeyHandler(engine.keyHandlers, new CTRIncreaseExposure(SDLK_w));
    frameAt(100);
    script.keys[SDLK_w] = 1;
    // The first frame that sees the key down changes nothing, although it is 16 ms long.
    EXPECT_EQ(frameAt(116), "");
    EXPECT_EQ(engine.uniformExposure, 0.0034f);
    // The coarse rate is 0.0001 a millisecond: 16 ms take 0.0034 to 0.0050, and the next 10 ms
    // take it to 0.0060.
    EXPECT_EQ(frameAt(132), "Engine::engine->uniformExposure=0.005000\n");
    EXPECT_EQ(frameAt(142), "Engine::engine->uniformExposure=0.006000\n");
    script.keys[SDLK_w] = 0;
    EXPECT_EQ(frameAt(158), "");
}

// Either Shift key held with w moves the exposure at its fine rate, 0.001 a second.
TEST_F(EngineUpdateTest, shiftHeldWithAParameterKeyTunesFinely) {
    registerKeyHandler(engine.keyHandlers, new CTRIncreaseExposure(SDLK_w));
    frameAt(100);
    script.keys[SDLK_w] = 1;
    // Uses up the silent first frame of w, so that each frame in the loop changes the exposure.
    frameAt(200);
    for (int shift : {SDLK_LSHIFT, SDLK_RSHIFT}) {
        SCOPED_TRACE(shift);
        // Set back in each pass so that the same texts hold for both Shift keys.
        engine.uniformExposure = 0.0034f;
        script.keys[shift] = 1;
        // 1000 ms at the fine rate add 0.001, as much as the 10 ms without Shift do below; the
        // coarse rate is a hundred times the fine one.
        EXPECT_EQ(frameAt(script.ticks + 1000), "Engine::engine->uniformExposure=0.004400\n");
        script.keys[shift] = 0;
        EXPECT_EQ(frameAt(script.ticks + 10), "Engine::engine->uniformExposure=0.005400\n");
    }
}

TEST_F(EngineUpdateTest, pauseFreezesTheSceneAndResumesWithoutAJump) {
    registerKeyHandler(engine.keyHandlers, new CTRIncreaseExposure(SDLK_w));
    registerKeyHandler(engine.keyHandlers, new Pause(SDLK_SPACE));
    // w stays held to the end of the test, so the handler keeps running while the scene is paused.
    script.keys[SDLK_w] = 1;
    frameAt(100);
    frameAt(110);
    script.keys[SDLK_SPACE] = 1;
    frameAt(120); // the frame that pauses still runs on its own 10 ms
    ASSERT_EQ(paused, 1);
    // Released so that pressing Space again further down counts as a new press.
    script.keys[SDLK_SPACE] = 0;

    const Vec3 ikal = engine.ikalModel->position;
    const float angle = engine.ikalModel->angle;
    const Vec3 eye = engine.camera->eye;
    const float exposure = engine.uniformExposure;
    const float shownFps = fps;
    for (uint32_t ticks = 1120; ticks <= 5120; ticks += 1000) {
        // The handler still prints in a paused frame, but a frame time of 0 adds nothing to the
        // exposure. std::to_string writes six decimals, as the printed line does.
        EXPECT_EQ(frameAt(ticks),
                  "Engine::engine->uniformExposure=" + std::to_string(exposure) + "\n");
        EXPECT_EQ(frameTime, 0);
    }
    EXPECT_EQ(engine.ikalModel->position, ikal);
    EXPECT_EQ(engine.ikalModel->angle, angle);
    EXPECT_EQ(engine.camera->eye, eye);
    EXPECT_EQ(engine.uniformExposure, exposure);
    EXPECT_EQ(fps, shownFps);

    script.keys[SDLK_SPACE] = 1;
    frameAt(5130); // resumes during dispatch, after this frame's time was taken
    ASSERT_EQ(paused, 0);
    EXPECT_EQ(frameTime, 0);
    // The clock was followed through the pause: the frame measures 5146 - 5130 = 16 ms. Measured
    // from the pausing frame at 120 it would be 5026 ms, and the scene would jump.
    frameAt(5146);
    EXPECT_EQ(frameTime, 16);
}

// The pause flag is put in place before the timer runs for that tick.
struct TimedFrame {
    uint32_t ticks;
    int32_t paused;
};

// The last three expectations are the state after the final frame: the rate shown, and the frames
// and milliseconds already gathered for the next refresh.
struct FrameRateCase {
    const char* name;
    std::vector<TimedFrame> frames;
    float fps;
    int32_t fpsFrames;
    float fpsMillis;
    // Frames already counted when the case starts: a long pause.
    int32_t countedBefore = 0;
};

// A refresh needs more than 300 ms: the rate becomes frames * 1000 / milliseconds and both
// counters go back to 0. In the restart case the first frame closes a window alone, then 99 + 100
// = 199 ms stay in the next one. In the paused case the four running frames give 100 + 100 + 100 +
// 101 = 401 ms, while all six frames are counted.
const FrameRateCase frameRateCases[] = {
    {"exactly300msIsNotEnough", {{100, 0}, {200, 0}, {300, 0}}, 0.0f, 3, 300.0f},
    {"justOver300msUsesTheWindowsLength", {{150, 0}, {301, 0}}, 2000.0f / 301.0f, 0, 0.0f},
    {"windowRestartsAfterARefresh", {{301, 0}, {400, 0}, {500, 0}}, 1000.0f / 301.0f, 2, 199.0f},
    // Paused frames count but add no time, and the frame after the pause measures
    // only its own span.
    {"pausedFramesCountButAddNoTime",
     {{100, 0}, {200, 1}, {9000, 1}, {9100, 0}, {9200, 0}, {9301, 0}},
     6000.0f / 401.0f,
     0,
     0.0f},
    // 2.5 million frames of a pause (about 23 hours at 30 fps) times 1000 no longer
    // fit 32 bits.
    {"longPauseCountsInSixtyFourBits",
     {{400, 0}},
     static_cast<float>(2500001 * int64_t(1000)) / 400.0f,
     0,
     0.0f,
     2500000},
    // A pause that outlasts even the count keeps it at its largest value.
    {"countStopsAtItsLargestValue", {{100, 1}}, 0.0f, INT32_MAX, 0.0f, INT32_MAX},
};

TEST_F(EngineUpdateTest, frameRateWindow) {
    for (const FrameRateCase& c : frameRateCases) {
        SCOPED_TRACE(c.name);
        // The fixture resets only between tests, and these cases share one test.
        resetFrameState();
        fpsFrames = c.countedBefore;
        for (const TimedFrame& frame : c.frames) {
            script.ticks = frame.ticks;
            paused = frame.paused;
            // The timer is called directly, without an engine update, so no key handling can touch
            // the pause flag.
            updateTimer();
        }
        EXPECT_EQ(fps, c.fps);
        EXPECT_EQ(fpsFrames, c.fpsFrames);
        EXPECT_EQ(fpsMillis, c.fpsMillis);
    }
}

TEST_F(EngineUpdateTest, firstLeftDragMeasuresFromTheWindowCorner) {
    script.motion(3, 4, SDL_BUTTON_LMASK);
    // At tick 0 the frame has no length, so the drift adds nothing and the mouse alone changes the
    // view.
    frameAt(0);
    Camera expected(engine.camera->eye, Vec3(-1000, 600, -2000), 10.0f, 100000.0f);
    // The turn takes the previous position minus the new one: 0 - 3 and 0 - 4.
    expected.rotateByMouse(-3, -4);
    EXPECT_EQ(engine.camera->center, expected.center);
    EXPECT_EQ(lastMouseX, 3);
    EXPECT_EQ(lastMouseY, 4);
}

TEST_F(EngineUpdateTest, onlyTheLeftButtonAloneTurnsButEveryMotionIsRemembered) {
    const Vec3 start = engine.camera->center;
    script.motion(200, 100, 0);
    // Left and right together do not turn the view; the left button must be the only one in the
    // mask.
    script.motion(250, 90, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK);
    script.motion(260, 80, SDL_BUTTON_RMASK);
    frameAt(0);
    EXPECT_EQ(engine.camera->center, start);
    EXPECT_EQ(lastMouseX, 260);
    EXPECT_EQ(lastMouseY, 80);

    // Two drag steps in one frame each turn from the previous event's position.
    script.motion(261, 80, SDL_BUTTON_LMASK);
    script.motion(261, 78, SDL_BUTTON_LMASK);
    frameAt(0);
    Camera expected(engine.camera->eye, start, 10.0f, 100000.0f);
    // The steps start from 260, 80, which a motion that did not turn the view left behind: 260 -
    // 261 = -1, then 80 - 78 = 2. They are applied one after the other, as the engine handles the
    // events, not as one summed turn.
    expected.rotateByMouse(-1, 0);
    expected.rotateByMouse(0, 2);
    EXPECT_EQ(engine.camera->center, expected.center);
}

TEST_F(EngineUpdateTest, arrowKeysMoveTheViewAfterTheHandlers) {
    delete engine.camera;
    // Looking straight along -z keeps the sums on one axis, with values that floats hold exactly.
    engine.camera = new Camera(Vec3(0, 0, 10), Vec3(0, 0, -10), 1.0f, 100.0f);
    script.keys[SDLK_UP] = 1;
    frameAt(10);
    // 1 unit forward by the key, then 0.5 back by the drift.
    EXPECT_EQ(engine.camera->eye, Vec3(0, 0, 9.5f));
    // The key carries the centre along with the eye, from -10 to -11; the drift moves the eye
    // alone.
    EXPECT_EQ(engine.camera->center, Vec3(0, 0, -11));
}

// One way of asking the program to stop, arranged on a fresh script.
struct StopCase {
    const char* name;
    std::function<void(Script&)> arrange;
};

// Held keys appear only in the keyboard state and tapped ones only in the event queue, so both
// routes to stopping are covered.
const StopCase stopCases[] = {
    {"quitEvent",
     [](Script& s) {
         SDL_Event event{};
         event.type = SDL_QUIT;
         s.events.push_back(event);
     }},
    {"escape", [](Script& s) { s.keys[SDLK_ESCAPE] = 1; }},
    {"q", [](Script& s) { s.keys[SDLK_q] = 1; }},
    {"escapeTapped", [](Script& s) { s.tap(SDLK_ESCAPE); }},
    {"qTapped", [](Script& s) { s.tap(SDLK_q); }},
};

TEST_F(EngineUpdateTest, quitEscapeAndQStopTheLoopButFinishTheFrame) {
    uint32_t ticks = 10;
    frameAt(ticks);
    EXPECT_EQ(engine.running, 1);
    for (const StopCase& c : stopCases) {
        SCOPED_TRACE(c.name);
        // The engine does not start running again by itself, so each case sets the flag back by
        // hand.
        engine.running = 1;
        // Assigned in place, because the installed source was taken from this very object. It
        // clears the keys and events of the case before; frameAt sets the tick again.
        script = Script();
        c.arrange(script);
        const float z = engine.ikalModel->position.z;
        frameAt(ticks += 10);
        EXPECT_EQ(engine.running, 0);
        // The model still moves on in the frame that stops the loop.
        EXPECT_GT(engine.ikalModel->position.z, z);
        // A further update must not turn the flag on again.
        frameAt(ticks += 10);
        EXPECT_EQ(engine.running, 0);
    }
}

TEST_F(EngineUpdateTest, backspaceBringsBackTheStartAfterMovesAndKeyChanges) {
    // Taken before the first frame, while the camera, model and parameters still have their start
    // values.
    engine.rememberStartState();
    registerKeyHandler(engine.keyHandlers, new FovyExpander(SDLK_DELETE));
    registerKeyHandler(engine.keyHandlers, new CTRIncreaseExposure(SDLK_w));
    registerKeyHandler(engine.keyHandlers, new CTRIncreaseDecay(SDLK_e));
    registerKeyHandler(engine.keyHandlers, new CTRIncreaseWeight(SDLK_r));
    registerKeyHandler(engine.keyHandlers, new CTRIncreaseDensity(SDLK_t));
    uint32_t ticks = 500;
    frameAt(ticks);
    for (int key : {SDLK_DELETE, SDLK_w, SDLK_e, SDLK_r, SDLK_t, SDLK_UP, SDLK_LEFT})
        script.keys[key] = 1;
    // A motion without a button only sets the position to measure from, so the drag that follows
    // is 300 - 340 = -40 and 200 - 180 = 20.
    script.motion(300, 200, 0);
    script.motion(340, 180, SDL_BUTTON_LMASK);
    frameAt(ticks += 40);
    // The second frame is needed because a handler's key does nothing in the first frame that sees
    // it down.
    frameAt(ticks += 40);
    for (int key : {SDLK_DELETE, SDLK_w, SDLK_e, SDLK_r, SDLK_t, SDLK_UP, SDLK_LEFT})
        script.keys[key] = 0;
    std::unique_ptr<Camera> start(startCamera());
    // If nothing had moved, the comparisons after Backspace would hold without any reset; these
    // checks rule that out.
    ASSERT_NE(engine.camera->eye, start->eye);
    ASSERT_NE(engine.camera->center, start->center);
    ASSERT_NE(engine.camera->fovy, start->fovy);
    ASSERT_NE(engine.uniformExposure, 0.0034f);
    // None of the keys pressed here changes the up vector, so it is altered by hand.
    engine.camera->up = Vec3(0, 0, 1);
    // At the far end of the valley, where the drift stands still for a moment.
    engine.drift.clock = kValleyOutwardMs + kValleyTurnMs / 2;

    script.keys[SDLK_BACKSPACE] = 1;
    EXPECT_EQ(frameAt(ticks += 40),
              "Back to the start: camera, parameters and animation as at start-up.\n");
    // As the start-up left it, not moved on by this frame's 40 ms.
    EXPECT_EQ(engine.camera->eye, start->eye);
    EXPECT_EQ(engine.camera->center, start->center);
    EXPECT_EQ(engine.camera->up, start->up);
    EXPECT_EQ(engine.camera->fovy, start->fovy);
    // The six planes are compared too, since a camera put back without its frustum would still
    // have the planes of the old view.
    for (int p = 0; p < 6; ++p) {
        EXPECT_EQ(engine.camera->frustum->planes[p].normal, start->frustum->planes[p].normal);
        EXPECT_EQ(engine.camera->frustum->planes[p].d, start->frustum->planes[p].d);
    }
    EXPECT_EQ(engine.uniformExposure, 0.0034f);
    EXPECT_EQ(engine.uniformDecay, 1.0f);
    EXPECT_EQ(engine.uniformDensity, 0.84f);
    EXPECT_EQ(engine.uniformWeight, 5.65f);
    EXPECT_EQ(engine.ikalModel->position, Vec3(-30, 70, -3000));
    EXPECT_EQ(engine.ikalModel->angle, 0.0f);

    // Once per press: held on, the key lets the scene move again, and the drift is
    // back at its beginning, 50 units a second along +z.
    EXPECT_EQ(frameAt(ticks += 40), "");
    EXPECT_NE(engine.ikalModel->position, Vec3(-30, 70, -3000));
    // 40 ms at 50 units a second are 2 units. From the far stop, where the clock had been set, the
    // eye would hardly move.
    EXPECT_EQ(engine.camera->eye, start->eye + Vec3(0, 0, 2));
}

// With a model of one's own the eye orbits it instead of drifting along z: the left drag
// and the wheel go to the orbit, the arrow keys carry it along, the turntable runs by the
// frame time, and Backspace starts it all again from the start view.
TEST_F(EngineUpdateTest, withAModelOfOnesOwnTheDragTheWheelAndTheKeysMoveTheOrbit) {
    auto box = std::make_unique<Model>(1.0f, Vec3());
    FaceGroup& group = *box->addGroup("box");
    for (const Vec3& tip : {Vec3(0, 1, 0), Vec3(0, -1, 0)}) {
        Face* face = box->facePool.make();
        face->positions[0] = Vec3(-1, 0, -1);
        face->positions[1] = Vec3(1, 0, 0);
        face->positions[2] = tip;
        group.faces.push_back(face);
    }
    const ModelPlacement placed = placeModel(
        *box, [](float, float) { return 0.0f; }, 0.0f, 0.0f, 55.0f, 4.0f / 3.0f);
    engine.modelOrbit = new ModelOrbit(placed, GroundHeight());
    engine.followModelOrbit();
    engine.rememberStartState();
    ModelOrbit expected(placed, GroundHeight());
    auto expectTheOrbit = [&](const char* what) {
        const OrbitView view = expected.viewFor(55.0);
        EXPECT_EQ(engine.camera->eye, view.eye) << what;
        EXPECT_EQ(engine.camera->center, view.center) << what;
    };

    script.motion(500, 300, 0);
    frameAt(1000);
    expected.advance(1000);
    expectTheOrbit("the turntable");
    const Vec3 start = engine.camera->eye;

    script.motion(530, 310, SDL_BUTTON_LMASK);
    script.wheel(SDL_BUTTON_WHEELUP);
    script.wheel(SDL_BUTTON_WHEELUP);
    script.wheel(SDL_BUTTON_WHEELDOWN);
    frameAt(1040);
    expected.drag(30, 10);
    expected.wheel(1);
    expected.advance(40);
    expectTheOrbit("a drag and the wheel");
    EXPECT_EQ(engine.camera->center, placed.centre) << "the model in the middle";

    script.keys[SDLK_UP] = 1;
    const Vec3 forward = (engine.camera->center - engine.camera->eye).normalised();
    frameAt(1080);
    script.keys[SDLK_UP] = 0;
    EXPECT_NEAR((engine.camera->center - placed.centre - forward * 4.0f).length(), 0.0f, 1e-3f)
        << "40 ms of Up";

    script.keys[SDLK_BACKSPACE] = 1;
    frameAt(1120);
    script.keys[SDLK_BACKSPACE] = 0;
    expected.restart();
    expectTheOrbit("back at the start");
    EXPECT_NE(engine.camera->eye, start);
    frameAt(1160);
    expected.advance(40);
    expectTheOrbit("the turntable from its start");
    delete engine.modelOrbit;
    engine.modelOrbit = nullptr;
}

TEST_F(EngineUpdateTest, helpPanelAndScreenshotKeysActOncePerPress) {
    const int frames[][2] = {// F1 down, F12 down
                             {1, 1},
                             {1, 1},
                             {0, 0},
                             {1, 0},
                             {0, 1}};
    // F1 switches the panel on in the first frame and off in the fourth; holding it in the second
    // or releasing it in the third changes nothing.
    const bool shown[] = {true, true, true, false, false};
    const bool shot[] = {true, false, false, false, true};
    uint32_t ticks = 0;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        script.keys[SDLK_F1] = static_cast<uint8_t>(frames[i][0]);
        script.keys[SDLK_F12] = static_cast<uint8_t>(frames[i][1]);
        // Cleared before each frame, so that a set flag can only come from the update that
        // follows.
        engine.screenshotRequested = false;
        frameAt(ticks += 20);
        EXPECT_EQ(engine.helpPanelShown, shown[i]);
        EXPECT_EQ(engine.screenshotRequested, shot[i]);
    }
}

// F1, F12 and Backspace tapped between two updates act in the next one, once.
TEST_F(EngineUpdateTest, tappedFrameKeysActOnceEach) {
    engine.rememberStartState();
    frameAt(20);
    script.tap(SDLK_F1);
    script.tap(SDLK_F12);
    script.tap(SDLK_BACKSPACE);
    // The three taps are handled in one update, and going back to the start neither hides the
    // panel nor drops the screenshot request.
    EXPECT_EQ(frameAt(40), "Back to the start: camera, parameters and animation as at start-up.\n");
    EXPECT_TRUE(engine.helpPanelShown);
    EXPECT_TRUE(engine.screenshotRequested);
    engine.screenshotRequested = false;
    // The events are used up: nothing is printed, the panel is not switched again and no second
    // screenshot is asked for.
    EXPECT_EQ(frameAt(60), "");
    EXPECT_TRUE(engine.helpPanelShown);
    EXPECT_FALSE(engine.screenshotRequested);
}

TEST_F(EngineUpdateTest, partlyAssembledEngineStillUpdates) {
    delete engine.camera;
    delete engine.ikalModel;
    // Null tells the update that the parts are absent, and keeps TearDown from deleting them a
    // second time.
    engine.camera = nullptr;
    engine.ikalModel = nullptr;
    // A drag and an arrow key would both move the camera if there were one; without it the mouse
    // position and the frame time are still kept up to date.
    script.motion(5, 5, SDL_BUTTON_LMASK);
    script.keys[SDLK_UP] = 1;
    frameAt(40);
    EXPECT_EQ(frameTime, 40);
    EXPECT_EQ(lastMouseX, 5);
    EXPECT_EQ(engine.running, 1);
}

} // namespace
