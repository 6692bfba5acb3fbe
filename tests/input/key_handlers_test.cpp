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

// frameTime x single-precision 0.1 / 1000 in double, added in double, stored as float.
float stepped(float value, int sign, int32_t ms) {
    return static_cast<float>(value + sign * (ms * 0.10000000149011612 / 1000.0));
}

struct ParameterKey {
    const char* name;
    std::function<KeyboardKeyHander*()> make;
    int key;
    float Engine::*field;
    int sign;
};

const ParameterKey parameterKeys[] = {
    {"uniformExposure", [] { return new CTRIncreaseExposure(SDLK_w); }, SDLK_w,
     &Engine::uniformExposure, +1},
    {"uniformExposure", [] { return new CTRDecreaseExposure(SDLK_s); }, SDLK_s,
     &Engine::uniformExposure, -1},
    {"uniformDecay", [] { return new CTRIncreaseDecay(SDLK_e); }, SDLK_e, &Engine::uniformDecay,
     +1},
    {"uniformDecay", [] { return new CTRDecreaseDecay(SDLK_d); }, SDLK_d, &Engine::uniformDecay,
     -1},
    {"uniformWeight", [] { return new CTRIncreaseWeight(SDLK_r); }, SDLK_r, &Engine::uniformWeight,
     +1},
    {"uniformWeight", [] { return new CTRDecreaseWeight(SDLK_f); }, SDLK_f, &Engine::uniformWeight,
     -1},
    {"uniformDensity", [] { return new CTRIncreaseDensity(SDLK_t); }, SDLK_t,
     &Engine::uniformDensity, +1},
    {"uniformDensity", [] { return new CTRDecreaseDensity(SDLK_g); }, SDLK_g,
     &Engine::uniformDensity, -1},
};

TEST_F(KeyHandlerTest, parameterKeyActsFromTheSecondFrameOfAPress) {
    for (const ParameterKey& p : parameterKeys) {
        SCOPED_TRACE(std::string(p.name) + (p.sign > 0 ? " up" : " down"));
        std::vector<KeyboardKeyHander*> handlers{p.make()};
        std::swap(engine.keyHandlers, handlers);
        const float start = engine.*p.field;
        keys[p.key] = 1;

        EXPECT_EQ(dispatch(), "");
        EXPECT_EQ(engine.*p.field, start);

        frameTime = 16;
        EXPECT_EQ(dispatch(), "Engine::engine->" + std::string(p.name) + "=" +
                                  std::to_string(stepped(start, p.sign, 16)) + "\n");
        EXPECT_EQ(engine.*p.field, stepped(start, p.sign, 16));

        frameTime = 40;
        const float before = engine.*p.field;
        const std::string line = dispatch();
        EXPECT_EQ(engine.*p.field, stepped(before, p.sign, 40));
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
