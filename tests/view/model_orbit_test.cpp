// The eye's orbit about a placed model: the turntable, the drag, the wheel, the arrow
// keys' moves and the way back to the start, with the light going round with the eye.
#include "view_test_models.h"

#include "view/model_orbit.h"

#include <gtest/gtest.h>

namespace {

class ModelOrbitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        model = boxModel({0, 0, 0}, {3, 1, 1});
        placed = placeModel(*model, flatGround, 0.0f, 0.0f, kTestFovy, kTestAspect);
    }
    // The pose the view of this frame shows, worked out from its eye and centre.
    static OrbitPose poseOf(const OrbitView& view) {
        const Vec3 d = view.eye - view.center;
        return {std::atan2(d.x, d.z) / radians(1.0), std::asin(d.y / d.length()) / radians(1.0),
                d.length()};
    }
    static double turnBetween(double from, double to) { return std::remainder(to - from, 360.0); }

    std::unique_ptr<Model> model;
    ModelPlacement placed;
};

TEST_F(ModelOrbitTest, TheTurntableGoesOnceRoundEveryTwoMinutesWithTheLightOnScreenBehindIt) {
    ModelOrbit orbit(placed, flatGround);
    const OrbitView first = orbit.viewFor(kTestFovy);
    const SeenLight light =
        seenLight(TestView(first.eye, first.center), first.light, first.lightRadius);
    // Two minutes at 33 ms a frame, looked at every second.
    int64_t ms = 0;
    for (int frame = 1; frame <= 120000 / 33; ++frame) {
        orbit.advance(33);
        ms += 33;
        if (frame % 30 != 0) continue;
        SCOPED_TRACE(ms);
        const OrbitView view = orbit.viewFor(kTestFovy);
        ASSERT_EQ(view.center, placed.centre) << "the model in the middle";
        const OrbitPose pose = poseOf(view);
        ASSERT_NEAR(turnBetween(placed.startPose.yaw, pose.yaw), std::remainder(ms * 0.003, 360.0),
                    1e-3);
        ASSERT_NEAR(pose.pitch, placed.startPose.pitch, 1e-3);
        ASSERT_NEAR(pose.distance, placed.startPose.distance, 1e-3);
        const SeenLight seen =
            seenLight(TestView(view.eye, view.center), view.light, view.lightRadius);
        ASSERT_NEAR(seen.x, light.x, 1e-4);
        ASSERT_NEAR(seen.y, light.y, 1e-4);
    }
    orbit.advance(int32_t(120000 - ms));
    const OrbitView round = orbit.viewFor(kTestFovy);
    EXPECT_NEAR((round.eye - first.eye).length(), 0.0f, 1e-3f);
    EXPECT_NEAR((round.light - first.light).length(), 0.0f, 1e-3f);

    // The pause runs the turntable on by nothing.
    orbit.advance(0);
    EXPECT_EQ(orbit.viewFor(kTestFovy).eye, round.eye);
}

struct DragCase {
    const char* name;
    int32_t right, down;
    // The turn of the eye about the vertical and its tilt, from the start's.
    double turn, tilt;
};

TEST_F(ModelOrbitTest, TheDragTurnsAndTiltsTheEyeADegreeAPixelAboutTheModel) {
    const double start = placed.startPose.pitch;
    const DragCase cases[] = {
        // The model follows the pointer: across, the eye goes the other way round.
        {"right", 10, 0, -10, 0},
        {"left", -25, 0, 25, 0},
        {"more than a turn", -370, 0, 10, 0},
        // Down shows more of the top.
        {"down", 0, 15, 0, 15},
        {"up", 0, -40, 0, -40},
        {"far down", 0, 500, 0, ModelOrbit::kMostTilt - start},
        {"far up", 0, -500, 0, -ModelOrbit::kMostTilt - start},
        {"both", 7, 3, -7, 3},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a ground, which would hold the eye off it.
        ModelOrbit orbit(placed, GroundHeight());
        orbit.drag(c.right, c.down);
        const OrbitView view = orbit.viewFor(kTestFovy);
        EXPECT_EQ(view.center, placed.centre);
        const OrbitPose pose = poseOf(view);
        EXPECT_NEAR(turnBetween(placed.startPose.yaw, pose.yaw), c.turn, 1e-3);
        EXPECT_NEAR(pose.pitch - start, c.tilt, 1e-3);
        EXPECT_NEAR(pose.distance, placed.startPose.distance, 1e-3);
    }
}

TEST_F(ModelOrbitTest, TheWheelComesCloserOrGoesFartherANotchAtATimeWithinItsRange) {
    ModelOrbit orbit(placed, flatGround);
    const double start = placed.startPose.distance;
    auto distance = [&] { return poseOf(orbit.viewFor(kTestFovy)).distance; };
    orbit.wheel(1);
    const double closer = distance() / start;
    EXPECT_GE(closer, 0.75);
    EXPECT_LE(closer, 0.95);
    orbit.wheel(-1);
    EXPECT_NEAR(distance(), start, 1e-3);
    orbit.wheel(-1);
    EXPECT_NEAR(distance() / start, 1.0 / closer, 1e-6);

    // Just outside the model's sphere at the nearest, ten times the start at the farthest.
    orbit.wheel(100);
    EXPECT_GT(distance(), placed.radius);
    EXPECT_LT(distance(), 1.1 * placed.radius);
    EXPECT_NEAR(distance(), orbit.nearest, 1e-3);
    orbit.wheel(-100);
    EXPECT_NEAR(distance(), 10.0 * start, 1e-2);
    orbit.wheel(1);
    EXPECT_NEAR(distance(), 10.0 * start * closer, 1e-2) << "the range holds, not a count";
}

// The drag and the wheel add to the turntable; the light keeps to the upper outline of
// the view they make; Backspace's restart brings it all back.
TEST_F(ModelOrbitTest, DragsAndTheWheelAddToTheTurntableAndTheRestartUndoesEverything) {
    ModelOrbit orbit(placed, flatGround);
    const OrbitView first = orbit.viewFor(kTestFovy);
    orbit.advance(10000);
    orbit.drag(-20, 10);
    orbit.wheel(-2);
    orbit.advance(20000);
    const OrbitView view = orbit.viewFor(kTestFovy);
    const OrbitPose pose = poseOf(view);
    EXPECT_NEAR(turnBetween(placed.startPose.yaw, pose.yaw), 90.0 + 20.0, 1e-3);
    EXPECT_NEAR(pose.pitch, placed.startPose.pitch + 10.0, 1e-3);
    EXPECT_NEAR(pose.distance, placed.startPose.distance / std::pow(ModelOrbit::kNotchCloser, 2),
                1e-2);
    const TestView seen(view.eye, view.center);
    const SeenLight light = seenLight(seen, view.light, view.lightRadius);
    const double above = light.y - light.radius - inView(seen, *model).top;
    EXPECT_GT(above, 0.0);
    EXPECT_LT(above, 0.5);

    orbit.pan(Vec3(40, 5, -30));
    orbit.restart();
    const OrbitView again = orbit.viewFor(kTestFovy);
    EXPECT_EQ(again.eye, first.eye);
    EXPECT_EQ(again.center, first.center);
    EXPECT_EQ(again.light, first.light);
}

// The arrow keys carry the eye and the point it looks at along: the orbit goes on about
// that point, and the light stays with the model.
TEST_F(ModelOrbitTest, ArrowKeyMovesCarryTheOrbitAlongAndLeaveTheLightWithTheModel) {
    ModelOrbit still(placed, flatGround), moved(placed, flatGround);
    const Vec3 by(120, 10, -80);
    moved.pan(by);
    for (int i = 0; i < 3; ++i) {
        const OrbitView a = still.viewFor(kTestFovy), b = moved.viewFor(kTestFovy);
        EXPECT_NEAR((b.center - a.center - by).length(), 0.0f, 1e-3f);
        EXPECT_NEAR((b.eye - a.eye - by).length(), 0.0f, 1e-3f);
        EXPECT_EQ(b.light, a.light);
        still.advance(15000);
        moved.advance(15000);
    }
}

// A view tilted down into the ground, as the turntable takes it round over flat ground
// and over a hill, is raised just as far as it must to clear the ground; tilted up
// again, it comes back to the tilt it was given.
TEST_F(ModelOrbitTest, TheEyeNeverComesDownToTheGround) {
    auto hill = [](float x, float) { return kTestFloor + std::max(0.0f, x - 200.0f); };
    for (const GroundHeight& ground : {GroundHeight(flatGround), GroundHeight(hill)}) {
        ModelOrbit orbit(placed, ground);
        orbit.drag(0, -200);
        for (int second = 0; second < 120; second += 2) {
            SCOPED_TRACE(second);
            const OrbitView view = orbit.viewFor(kTestFovy);
            ASSERT_NEAR(view.eye.y - ground(view.eye.x, view.eye.z), kModelEyeClearance, 0.5f);
            ASSERT_EQ(view.center, placed.centre);
            orbit.advance(2000);
        }
        orbit.restart();
        orbit.drag(0, -100);
        orbit.drag(0, 100 - 5);
        EXPECT_NEAR(poseOf(orbit.viewFor(kTestFovy)).pitch, placed.startPose.pitch - 5, 1e-3);
    }
}

} // namespace
