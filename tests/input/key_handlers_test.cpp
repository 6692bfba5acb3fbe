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

    // Runs one dispatch with the key state and the presses of this frame's events, and
    // returns what it printed.
    std::string dispatch() {
        testing::internal::CaptureStdout();
        dispatchKeyHandlers(engine.keyHandlers, keys, presses);
        presses.clear();
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }

    Engine engine{Engine::Detached{}};
    uint8_t keys[SDLK_LAST] = {};
    KeyPresses presses;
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
     &Engine::uniformExposure, 0.0018f, "0.001800", 0.0f},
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

// The step is taken in double and only the sum rounded to float: from 0.0018, 13 ms of
// w land on 0x1.9652bep-9; a step rounded to float first would give its neighbour
// 0x1.9652bcp-9.
TEST_F(KeyHandlerTest, theStepIsAddedInDoublePrecision) {
    registerKeyHandler(engine.keyHandlers, new CTRIncreaseExposure(SDLK_w));
    engine.uniformExposure = 0.0018f;
    keys[SDLK_w] = 1;
    dispatch();
    frameTime = 13;
    dispatch();
    EXPECT_EQ(engine.uniformExposure, 0x1.9652bep-9f);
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

// A key held far past its parameter's range stops at the bound, exactly, and goes on
// printing the line; the other key of the pair moves it back at once.
TEST_F(KeyHandlerTest, eachParameterStopsAtItsBoundsAndStillPrints) {
    struct Bounds {
        const char* name;
        SDLKey raise, lower;
        KeyboardKeyHander *raiser, *lowerer;
        float Engine::*field;
        float minimum, maximum;
        const char *minimumText, *maximumText;
    };
    const Bounds bounds[] = {
        {"uniformExposure", SDLK_w, SDLK_s, new CTRIncreaseExposure(SDLK_w),
         new CTRDecreaseExposure(SDLK_s), &Engine::uniformExposure, 0.0f, 0.02f, "0.000000",
         "0.020000"},
        {"uniformDecay", SDLK_e, SDLK_d, new CTRIncreaseDecay(SDLK_e), new CTRDecreaseDecay(SDLK_d),
         &Engine::uniformDecay, 0.8f, 1.02f, "0.800000", "1.020000"},
        {"uniformWeight", SDLK_r, SDLK_f, new CTRIncreaseWeight(SDLK_r),
         new CTRDecreaseWeight(SDLK_f), &Engine::uniformWeight, 0.0f, 30.0f, "0.000000",
         "30.000000"},
        {"uniformDensity", SDLK_t, SDLK_g, new CTRIncreaseDensity(SDLK_t),
         new CTRDecreaseDensity(SDLK_g), &Engine::uniformDensity, 0.0f, 1.0f, "0.000000",
         "1.000000"},
    };
    for (const Bounds& b : bounds) {
        SCOPED_TRACE(b.name);
        registerKeyHandler(engine.keyHandlers, b.raiser);
        registerKeyHandler(engine.keyHandlers, b.lowerer);
        const std::string prefix = "Engine::engine->" + std::string(b.name) + "=";
        const struct {
            SDLKey key;
            float bound;
            const char* text;
        } ends[] = {{b.raise, b.maximum, b.maximumText}, {b.lower, b.minimum, b.minimumText}};
        for (const auto& end : ends) {
            keys[end.key] = 1;
            frameTime = 16;
            dispatch();
            frameTime = 1000000; // a hundred units in one frame
            EXPECT_EQ(dispatch(), prefix + end.text + "\n");
            EXPECT_EQ(engine.*b.field, end.bound);
            EXPECT_EQ(dispatch(), prefix + end.text + "\n");
            EXPECT_EQ(engine.*b.field, end.bound);
            keys[end.key] = 0;
            dispatch();
        }
        // Back inside the range, the step rule holds unchanged.
        keys[b.raise] = 1;
        frameTime = 16;
        dispatch();
        dispatch();
        EXPECT_FLOAT_EQ(engine.*b.field, b.minimum + 0.0016f);
        keys[b.raise] = 0;
        dispatch();
    }
}

// Every light-shaft parameter's keys as the scene registers them.
TEST_F(KeyHandlerTest, eachParameterKeyMovesOnlyItsParameterAndPrintsItsLabel) {
    registerShaftParameterKeys(engine.keyHandlers);
    ASSERT_EQ(engine.keyHandlers.size(), 2 * kShaftParameterCount);
    frameTime = 10;
    for (const ShaftParameter& p : kShaftParameters) {
        for (int direction : {+1, -1}) {
            const int32_t key = direction > 0 ? p.raiseKey : p.lowerKey;
            SCOPED_TRACE(std::string(p.consoleLabel) + " key " + char(key));
            keys[key] = 1;
            EXPECT_EQ(dispatch(), "");
            const std::string line = dispatch();
            keys[key] = 0;
            dispatch();

            const float value = engine.*p.value;
            EXPECT_EQ(line, "Engine::engine->" + std::string(p.consoleLabel) + "=" +
                                std::to_string(value) + "\n");
            if (direction > 0) {
                EXPECT_GT(value, p.start);
            } else {
                EXPECT_LT(value, p.start);
            }
            for (const ShaftParameter& other : kShaftParameters) {
                if (&other == &p) continue;
                EXPECT_EQ(engine.*other.value, other.start) << other.uniform;
            }
            engine.*p.value = p.start;
        }
    }
}

// Held from one end of its range, each key takes the other end at its rate: with Shift
// no sooner than after ten seconds, without it as fast as before.
TEST_F(KeyHandlerTest, withShiftEveryParameterKeyCrossesItsRangeInTenSecondsOrMore) {
    registerShaftParameterKeys(engine.keyHandlers);
    frameTime = 100;
    for (const ShaftParameter& p : kShaftParameters) {
        for (int direction : {+1, -1}) {
            const int32_t key = direction > 0 ? p.raiseKey : p.lowerKey;
            const float from = direction > 0 ? p.range.minimum : p.range.maximum;
            const float to = direction > 0 ? p.range.maximum : p.range.minimum;
            for (int fine : {0, 1}) {
                SCOPED_TRACE(std::string(p.consoleLabel) + " key " + char(key) +
                             (fine ? " with Shift" : ""));
                engine.fineTuning = fine;
                engine.*p.value = from;
                keys[key] = 1;
                dispatch();
                int ms = 0;
                while (engine.*p.value != to && ms < 10000000) {
                    dispatch();
                    ms += frameTime;
                }
                keys[key] = 0;
                dispatch();
                const double range = double(p.range.maximum) - p.range.minimum;
                // Give or take a frame, and what the float sums of small steps round to.
                const double expected = 1000.0 * range / (fine ? p.fineRate : p.rate);
                EXPECT_NEAR(ms, expected, frameTime + expected * 0.02);
                if (fine) {
                    EXPECT_GE(ms, 10000);
                }
            }
            engine.*p.value = p.start;
        }
    }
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

// Delete and Insert pressed far more often than the range allows stop at 179 and 1
// degrees, with the frustum of a camera made at that field of view.
TEST_F(KeyHandlerTest, fieldOfViewStopsAtOneAndAHundredSeventyNineDegrees) {
    registerKeyHandler(engine.keyHandlers, new FovyExpander(SDLK_DELETE));
    registerKeyHandler(engine.keyHandlers, new FovyReducer(SDLK_INSERT));
    const struct {
        SDLKey key;
        float fovy;
    } ends[] = {{SDLK_DELETE, 179.0f}, {SDLK_INSERT, 1.0f}};
    for (const auto& end : ends) {
        for (int press = 0; press < 250; ++press) {
            keys[end.key] = 1;
            dispatch();
            keys[end.key] = 0;
            dispatch();
        }
        EXPECT_EQ(engine.camera->fovy, end.fovy);
        Camera expected(engine.camera->eye, engine.camera->center, 10.0f, 100000.0f);
        expected.fovy = end.fovy;
        expected.frustum->update();
        EXPECT_EQ(engine.camera->frustum->farTopRight, expected.frustum->farTopRight);
        EXPECT_EQ(engine.camera->frustum->nearBottomLeft, expected.frustum->nearBottomLeft);
    }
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

// What the handlers make of the key events between two frames, beside the key state:
// `events` holds a d for each down event and a u for each up event, in their order.
struct TapStep {
    bool down;
    const char* events;
    const char* log;
};

struct TapCase {
    const char* name;
    std::vector<TapStep> frames;
};

void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyHandlerTaps : public KeyHandlerTest, public testing::WithParamInterface<TapCase> {};

TEST_P(KeyHandlerTaps, actOncePerPressAlsoWhenTheKeyIsUpAgain) {
    std::string log;
    registerKeyHandler(engine.keyHandlers, new Recorder(SDLK_a, log));
    int frame = 0;
    for (const TapStep& step : GetParam().frames) {
        SCOPED_TRACE(++frame);
        for (const char* e = step.events; *e; ++e)
            *e == 'd' ? presses.keyDown(SDLK_a) : presses.keyUp(SDLK_a);
        keys[SDLK_a] = step.down;
        log.clear();
        dispatch();
        EXPECT_EQ(log, step.log);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Events, KeyHandlerTaps,
    testing::Values(
        TapCase{"tapBetweenFrames", {{false, "du", "P"}, {false, "", ""}}},
        // Each press acts, one a frame.
        TapCase{"twoTapsBetweenFrames", {{false, "dudu", "P"}, {false, "", "P"}, {false, "", ""}}},
        TapCase{"pressThenHold", {{true, "d", "P"}, {true, "", "H"}, {false, "u", ""}}},
        // SDL's key repeat sends down events while the key is held.
        TapCase{"keyRepeat", {{true, "d", "P"}, {true, "dd", "H"}, {true, "d", "H"}}},
        TapCase{"releasedAndPressedAgainBetweenFrames",
                {{true, "d", "P"}, {true, "", "H"}, {true, "ud", "P"}, {true, "", "H"}}},
        // A key the state shows down without an event of its own.
        TapCase{"stateAlone", {{true, "", "P"}, {true, "", "H"}, {false, "", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Ten taps of Delete, each over before the next frame, widen the view by ten degrees.
TEST_F(KeyHandlerTest, tappedFieldOfViewKeyActsForEveryTap) {
    registerKeyHandler(engine.keyHandlers, new FovyExpander(SDLK_DELETE));
    for (int tap = 0; tap < 10; ++tap) {
        presses.keyDown(SDLK_DELETE);
        presses.keyUp(SDLK_DELETE);
        dispatch();
    }
    EXPECT_EQ(engine.camera->fovy, 65.0f);
}

} // namespace
