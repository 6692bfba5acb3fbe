#include "app/frame_state.h"
#include "camera/camera.h"
#include "camera/frustum.h"

#include <SDL_keysym.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// The start view of the program: a tilted, turned camera, so that no axis is trivial.
Camera startCamera() {
    return Camera(Vec3(-10, 0, 60), Vec3(-1000, 600, -2000), 10.0f, 100000.0f);
}

void expectSameFrustum(const Frustum& a, const Frustum& b) {
    EXPECT_EQ(a.nearTopRight, b.nearTopRight);
    EXPECT_EQ(a.nearBottomLeft, b.nearBottomLeft);
    EXPECT_EQ(a.farTopLeft, b.farTopLeft);
    EXPECT_EQ(a.farBottomRight, b.farBottomRight);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(a.planes[i].normal, b.planes[i].normal) << a.planeNames[i];
        EXPECT_EQ(a.planes[i].d, b.planes[i].d) << a.planeNames[i];
    }
}

class CameraTest : public testing::Test {
  protected:
    void SetUp() override { frameTime = 16; }
    void TearDown() override { frameTime = 0; }
    uint8_t keys[SDLK_LAST] = {};
};

TEST_F(CameraTest, constructorFixesTheLensAndComputesTheFrustum) {
    Camera camera = startCamera();
    EXPECT_EQ(camera.up, Vec3(0, 1, 0));
    EXPECT_EQ(camera.fovy, 55.0f);
    EXPECT_EQ(camera.aspect, 1.3333334f);
    EXPECT_EQ(camera.zNear, 10.0f);
    EXPECT_EQ(camera.zFar, 100000.0f);
    ASSERT_NE(camera.frustum, nullptr);
    EXPECT_EQ(camera.frustum->camera, &camera);
    EXPECT_NE(camera.frustum->nearTopRight, Vec3());
    EXPECT_STREQ(camera.frustum->planeNames[Frustum::NEAR], "NEAR");
}

// Each operation must leave the frustum exactly as a camera freshly built on the new
// view would compute it; a missing update shows as the old volume.
struct Operation {
    const char* name;
    std::function<void(Camera&, uint8_t* keys)> apply;
};

const Operation operations[] = {
    {"up",
     [](Camera& c, uint8_t* k) {
         k[SDLK_UP] = 1;
         c.moveByKeys(k);
     }},
    {"down",
     [](Camera& c, uint8_t* k) {
         k[SDLK_DOWN] = 1;
         c.moveByKeys(k);
     }},
    {"left",
     [](Camera& c, uint8_t* k) {
         k[SDLK_LEFT] = 1;
         c.moveByKeys(k);
     }},
    {"right",
     [](Camera& c, uint8_t* k) {
         k[SDLK_RIGHT] = 1;
         c.moveByKeys(k);
     }},
    {"upAndLeft",
     [](Camera& c, uint8_t* k) {
         k[SDLK_UP] = k[SDLK_LEFT] = 1;
         c.moveByKeys(k);
     }},
    {"drag", [](Camera& c, uint8_t*) { c.rotateByMouse(7, -3); }},
};

TEST_F(CameraTest, everyMoveLeavesTheFrustumOfTheNewView) {
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.name);
        Camera camera = startCamera();
        uint8_t k[SDLK_LAST] = {};
        op.apply(camera, k);
        Camera fresh(camera.eye, camera.center, camera.zNear, camera.zFar);
        EXPECT_NE(camera.center, startCamera().center);
        expectSameFrustum(*camera.frustum, *fresh.frustum);
    }
}

TEST_F(CameraTest, keysMoveByATenthOfAUnitPerMillisecondAlongTheView) {
    Camera camera(Vec3(0, 0, 0), Vec3(0, 3, -4), 1.0f, 100.0f);
    keys[SDLK_UP] = 1;
    frameTime = 50;
    camera.moveByKeys(keys);
    EXPECT_FLOAT_EQ(camera.eye.y, 3.0f);
    EXPECT_FLOAT_EQ(camera.eye.z, -4.0f);
    EXPECT_FLOAT_EQ(camera.center.y, 6.0f);
    EXPECT_FLOAT_EQ(camera.center.z, -8.0f);
}

TEST_F(CameraTest, upAndDownTogetherCancel) {
    Camera camera = startCamera();
    keys[SDLK_UP] = keys[SDLK_DOWN] = 1;
    camera.moveByKeys(keys);
    EXPECT_NEAR(camera.eye.x, -10.0f, 1e-4f);
    EXPECT_NEAR(camera.eye.y, 0.0f, 1e-4f);
    EXPECT_NEAR(camera.eye.z, 60.0f, 1e-4f);
}

TEST_F(CameraTest, nothingMovesWithoutKeysOrWhilePaused) {
    Camera camera = startCamera();
    camera.moveByKeys(keys);
    EXPECT_EQ(camera.eye, startCamera().eye);
    EXPECT_EQ(camera.center, startCamera().center);

    frameTime = 0;
    keys[SDLK_UP] = keys[SDLK_LEFT] = keys[SDLK_RIGHT] = 1;
    camera.moveByKeys(keys);
    EXPECT_EQ(camera.eye, startCamera().eye);
    EXPECT_EQ(camera.center, startCamera().center);
}

// With no movement the frustum is left alone, even when a field was changed without
// an update: the stale volume must survive.
TEST_F(CameraTest, stillMouseTouchesNothing) {
    Camera camera = startCamera();
    const Vec3 staleCorner = camera.frustum->nearTopRight;
    camera.fovy = 20.0f;
    camera.rotateByMouse(0, 0);
    EXPECT_EQ(camera.center, startCamera().center);
    EXPECT_EQ(camera.frustum->nearTopRight, staleCorner);
}

TEST_F(CameraTest, mouseTurnsAboutTheOriginNotTheEye) {
    Camera camera = startCamera();
    camera.rotateByMouse(-90, 0);
    EXPECT_EQ(camera.eye, startCamera().eye);
    // A quarter turn about the vertical axis through the origin: (x, z) -> (-z, x).
    EXPECT_NEAR(camera.center.x, 2000.0f, 1e-3f);
    EXPECT_EQ(camera.center.y, 600.0f);
    EXPECT_NEAR(camera.center.z, -1000.0f, 1e-3f);
}

double elevationDegrees(const Camera& c) {
    const Vec3 d = c.center - c.eye;
    return std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 180.0 / kPi;
}

double headingDegrees(const Camera& c) {
    const Vec3 d = c.center - c.eye;
    return std::atan2(d.x, -d.z) * 180.0 / kPi;
}

// From the start view turned by a quarter turn at a time, dragging down raises the
// view and dragging up lowers it, by a degree a pixel, the heading staying as it is.
TEST_F(CameraTest, dragDownRaisesTheViewAfterEveryTurn) {
    for (int turn : {0, 90, 180, 270}) {
        SCOPED_TRACE(turn);
        Camera camera = startCamera();
        if (turn) camera.rotateByMouse(-turn, 0);
        const double elevation = elevationDegrees(camera);
        const double heading = headingDegrees(camera);
        camera.rotateByMouse(0, -10);
        EXPECT_NEAR(elevationDegrees(camera), elevation + 10.0, 1e-3);
        EXPECT_NEAR(headingDegrees(camera), heading, 1e-3);
        camera.rotateByMouse(0, 25);
        EXPECT_NEAR(elevationDegrees(camera), elevation - 15.0, 1e-3);
        EXPECT_NEAR(headingDegrees(camera), heading, 1e-3);
        Camera fresh(camera.eye, camera.center, camera.zNear, camera.zFar);
        expectSameFrustum(*camera.frustum, *fresh.frustum);
    }
}

// However far the drag goes, the view stops short of straight up or down, where it
// would turn over, and the next drag the other way acts at once.
TEST_F(CameraTest, tiltStopsShortOfStraightUpAndDown) {
    for (int drag : {-400, 400}) {
        SCOPED_TRACE(drag);
        Camera camera = startCamera();
        const double heading = headingDegrees(camera);
        camera.rotateByMouse(0, drag);
        EXPECT_NEAR(elevationDegrees(camera), drag < 0 ? 89.0 : -89.0, 1e-3);
        EXPECT_NEAR(headingDegrees(camera), heading, 1e-2);
        camera.rotateByMouse(0, -drag / 400);
        EXPECT_NEAR(elevationDegrees(camera), drag < 0 ? 88.0 : -88.0, 1e-3);
    }
}

} // namespace
