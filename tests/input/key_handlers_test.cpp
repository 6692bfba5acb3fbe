#include "app/engine.h"
#include "app/frame_state.h"
#include "camera/camera.h"
#include "camera/frustum.h"
#include "input/key_handlers.h"
#include "input/keyboard_key_hander.h"

#include <SDL_keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

// A detached engine with the program's start camera, frame state cleared, and a key
// state array that the tests press keys in.
class KeyHandlerTest : public testing::Test {
  protected:
    void SetUp() override {
        frameTime = 16;
        paused = 0;
        engine.camera = new Camera(Vec3(-10, 0, 60), Vec3(-1000, 600, -2000), 10.0f, 100000.0f);
    }
    void TearDown() override {
        for (KeyboardKeyHander* handler : engine.keyHandlers)
            delete handler;
        delete engine.camera;
        frameTime = 0;
        paused = 0;
    }

    // Runs one dispatch and returns what it printed.
    std::string dispatch() {
        testing::internal::CaptureStdout();
        dispatchKeyHandlers(engine.keyHandlers, keys);
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }

    Engine engine{Engine::Detached{}};
    uint8_t keys[SDLK_LAST] = {};
};

// Each parameter key held from the program's start values: 16 ms move it by 0.0016,
// 40 ms more by 0.004 (0.1 per second), and the line shows the value to six places.
struct ParameterKey {
    const char* name;
    std::function<KeyboardKeyHander*()> make;
    int key;
    float Engine::*field;
    float after16ms;
    const char* line16ms;
    float after56ms;
};

const ParameterKey parameterKeys[] = {
    {"uniformExposure", [] { return new CTRIncreaseExposure(SDLK_w); }, SDLK_w,
     &Engine::uniformExposure, 0.005f, "0.005000", 0.009f},
    {"uniformExposure", [] { return new CTRDecreaseExposure(SDLK_s); }, SDLK_s,
     &Engine::uniformExposure, 0.0018f, "0.001800", -0.0022f},
    {"uniformDecay", [] { return new CTRIncreaseDecay(SDLK_e); }, SDLK_e, &Engine::uniformDecay,
     1.0016f, "1.001600", 1.0056f},
    {"uniformDecay", [] { return new CTRDecreaseDecay(SDLK_d); }, SDLK_d, &Engine::uniformDecay,
     0.9984f, "0.998400", 0.9944f},
    {"uniformWeight", [] { return new CTRIncreaseWeight(SDLK_r); }, SDLK_r, &Engine::uniformWeight,
     5.6516f, "5.651600", 5.6556f},
    {"uniformWeight", [] { return new CTRDecreaseWeight(SDLK_f); }, SDLK_f, &Engine::uniformWeight,
     5.6484f, "5.648400", 5.6444f},
    {"uniformDensity", [] { return new CTRIncreaseDensity(SDLK_t); }, SDLK_t,
     &Engine::uniformDensity, 0.8416f, "0.841600", 0.8456f},
    {"uniformDensity", [] { return new CTRDecreaseDensity(SDLK_g); }, SDLK_g,
     &Engine::uniformDensity, 0.8384f, "0.838400", 0.8344f},
};

TEST_F(KeyHandlerTest, parameterKeyActsFromTheSecondFrameOfAPress) {
    for (const ParameterKey& p : parameterKeys) {
        SCOPED_TRACE(std::string(p.name) + " key " + std::to_string(p.key));
        std::vector<KeyboardKeyHander*> handlers{p.make()};
        std::swap(engine.keyHandlers, handlers);
        const float start = engine.*p.field;
        keys[p.key] = 1;

        EXPECT_EQ(dispatch(), "");
        EXPECT_EQ(engine.*p.field, start);

        frameTime = 16;
        EXPECT_EQ(dispatch(), "Engine::engine->" + std::string(p.name) + "=" + p.line16ms + "\n");
        EXPECT_FLOAT_EQ(engine.*p.field, p.after16ms);

        frameTime = 40;
        const std::string line = dispatch();
        EXPECT_FLOAT_EQ(engine.*p.field, p.after56ms);
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);

        // A release and a new press starts over with a silent first frame.
        keys[p.key] = 0;
        EXPECT_EQ(dispatch(), "");
        keys[p.key] = 1;
        EXPECT_EQ(dispatch(), "");

        keys[p.key] = 0;
        engine.*p.field = start;
        std::swap(engine.keyHandlers, handlers);
        delete handlers[0];
    }
}

// The step is taken in double and only the sum rounded to float: from 0.0018, 40 ms of
// s land on the float below; a step rounded to float first would give its neighbour
// -0x1.205bc2p-9.
TEST_F(KeyHandlerTest, theStepIsAddedInDoublePrecision) {
    registerKeyHandler(engine.keyHandlers, new CTRDecreaseExposure(SDLK_s));
    engine.uniformExposure = 0.0018f;
    keys[SDLK_s] = 1;
    dispatch();
    frameTime = 40;
    dispatch();
    EXPECT_EQ(engine.uniformExposure, -0x1.205bcp-9f);
}

TEST_F(KeyHandlerTest, heldExposureKeyPrintsTheNewValue) {
    registerKeyHandler(engine.keyHandlers, new CTRIncreaseExposure(SDLK_w));
    keys[SDLK_w] = 1;
    dispatch();
    EXPECT_EQ(dispatch(), "Engine::engine->uniformExposure=0.005000\n");
}

TEST_F(KeyHandlerTest, whilePausedTheLinesGoOnButTheValueStands) {
    registerKeyHandler(engine.keyHandlers, new CTRDecreaseWeight(SDLK_f));
    keys[SDLK_f] = 1;
    frameTime = 0;
    dispatch();
    EXPECT_EQ(dispatch(), "Engine::engine->uniformWeight=5.650000\n");
    EXPECT_EQ(dispatch(), "Engine::engine->uniformWeight=5.650000\n");
    EXPECT_EQ(engine.uniformWeight, 5.65f);
}

TEST_F(KeyHandlerTest, parametersHaveNoLowerBound) {
    registerKeyHandler(engine.keyHandlers, new CTRDecreaseExposure(SDLK_s));
    keys[SDLK_s] = 1;
    frameTime = 1000;
    dispatch();
    dispatch();
    EXPECT_LT(engine.uniformExposure, 0.0f);
}

TEST_F(KeyHandlerTest, wAndSTogetherRunInRegistrationOrderAndCancel) {
    registerKeyHandler(engine.keyHandlers, new CTRIncreaseExposure(SDLK_w));
    registerKeyHandler(engine.keyHandlers, new CTRDecreaseExposure(SDLK_s));
    keys[SDLK_w] = keys[SDLK_s] = 1;
    dispatch();
    EXPECT_EQ(dispatch(), "Engine::engine->uniformExposure=0.005000\n"
                          "Engine::engine->uniformExposure=0.003400\n");
    EXPECT_NEAR(engine.uniformExposure, 0.0034f, 1e-9f);
}

TEST_F(KeyHandlerTest, fieldOfViewChangesOncePerPressEvenWhilePaused) {
    registerKeyHandler(engine.keyHandlers, new FovyExpander(SDLK_DELETE));
    registerKeyHandler(engine.keyHandlers, new FovyReducer(SDLK_INSERT));
    frameTime = 0;
    paused = 1;

    keys[SDLK_DELETE] = 1;
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_EQ(dispatch(), "");
    EXPECT_EQ(engine.camera->fovy, 56.0f);
    Camera wider(engine.camera->eye, engine.camera->center, 10.0f, 100000.0f);
    wider.fovy = 56.0f;
    wider.frustum->update();
    EXPECT_EQ(engine.camera->frustum->farTopRight, wider.frustum->farTopRight);

    keys[SDLK_DELETE] = 0;
    dispatch();
    keys[SDLK_DELETE] = 1;
    dispatch();
    EXPECT_EQ(engine.camera->fovy, 57.0f);

    keys[SDLK_DELETE] = 0;
    keys[SDLK_INSERT] = 1;
    dispatch();
    dispatch();
    EXPECT_EQ(engine.camera->fovy, 56.0f);
    EXPECT_EQ(engine.camera->frustum->farTopRight, wider.frustum->farTopRight);
}

TEST_F(KeyHandlerTest, spaceTogglesThePauseOncePerPress) {
    registerKeyHandler(engine.keyHandlers, new Pause(SDLK_SPACE));
    keys[SDLK_SPACE] = 1;
    dispatch();
    EXPECT_EQ(paused, 1);
    dispatch();
    dispatch();
    EXPECT_EQ(paused, 1);
    keys[SDLK_SPACE] = 0;
    dispatch();
    EXPECT_EQ(paused, 1);
    keys[SDLK_SPACE] = 1;
    dispatch();
    EXPECT_EQ(paused, 0);
}

// A handler that only records which of its two operations ran.
class Recorder : public KeyboardKeyHander {
  public:
    Recorder(int32_t key, std::string& log) : KeyboardKeyHander(key), log(log) {}
    void keyPressed() override { log += "P"; }
    void keyHeld() override { log += "H"; }
    std::string& log;
};

TEST_F(KeyHandlerTest, keyDownAtTheFirstDispatchCountsAsPressed) {
    std::string log;
    registerKeyHandler(engine.keyHandlers, new Recorder(SDLK_a, log));
    keys[SDLK_a] = 1;
    dispatch();
    dispatch();
    keys[SDLK_a] = 0;
    dispatch();
    dispatch();
    keys[SDLK_a] = 1;
    dispatch();
    EXPECT_EQ(log, "PHP");
}

} // namespace
