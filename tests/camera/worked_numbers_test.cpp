/*
 * Checks frustum geometry and camera movement against numbers that can be worked out by hand.
 * Small helpers set up a camera, read or change it, and flatten the result into a list of floats,
 * so that corners, planes, box classes and moved points all fit one kind of table row. A single
 * parameterised test calls the row's function and compares the lists component by component. The
 * frustum rows share one static camera; the key and mouse rows build their own.
 */
#include "app/frame_state.h"
#include "camera/camera.h"
#include "camera/frustum.h"

#include <SDL_keysym.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

const double oneDegree = kPi / 180.0;

// Camera at the origin looking along -z with a 90 degree square view from 1 to 10, so
// that every corner and plane has round numbers.
Frustum& squareFrustum() {
    static Camera camera(Vec3(0, 0, 0), Vec3(0, 0, -1), 1.0f, 10.0f);
    camera.fovy = 90.0f;
    camera.aspect = 1.0f;
    // The constructor computed the frustum with its own lens, so the new angle and aspect count
    // only after this call. Half of 90 degrees has the tangent 1: the half height is 1 at distance
    // 1 and 10 at distance 10.
    camera.frustum->update();
    return *camera.frustum;
}

std::vector<float> values(Vec3 v) {
    return {v.x, v.y, v.z};
}
// The normal comes first, then d. Inner points give a positive normal * p + d: for the near plane
// {0, 0, -4, -4}, z = -3 gives 12 - 4 = 8.
std::vector<float> values(const Plane& p) {
    return {p.normal.x, p.normal.y, p.normal.z, p.d};
}

std::vector<float> classified(Vec3 lo, Vec3 hi) {
    const Vec3 corners[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, hi.y, lo.z},
                             {hi.x, hi.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z},
                             {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}};
    return {static_cast<float>(squareFrustum().classifyBox(corners))};
}

// The eye or the centre (`Camera::eye`, `Camera::center`) after one arrow key held
// for a 10 ms frame.
std::vector<float> afterKey(Vec3 Camera::*point, Vec3 eye, Vec3 center, int key) {
    Camera camera(eye, center, 1.0f, 100.0f);
    uint8_t keys[SDLK_LAST] = {};
    keys[key] = 1;
    // At a tenth of a unit per millisecond, 10 ms make a step of one unit. The frame time is
    // global, so it goes back to 0 afterwards.
    frameTime = 10;
    camera.moveByKeys(keys);
    frameTime = 0;
    return values(camera.*point);
}

std::vector<float> centerAfterMouse(Vec3 center, int dx, int dy) {
    // The eye stands off the origin, so that a turn about the origin and one about the eye give
    // different centres.
    Camera camera(Vec3(0, 0, 50), center, 1.0f, 100.0f);
    camera.rotateByMouse(dx, dy);
    return values(camera.center);
}

// A braced list of floats refuses a double computed at run time, so the rows with sines need this
// cast.
float f(double v) {
    return static_cast<float>(v);
}

struct WorkedNumber {
    std::string name;
    // A function, so that the cameras are built when the test runs, not while the table is
    // initialised.
    std::function<std::vector<float>()> actual;
    std::vector<float> expected;
    // 0 where the rounding steps make the result exact.
    float tolerance;
};

const float outside = OUTSIDE, intersect = INTERSECT, inside = INSIDE;

const WorkedNumber workedNumbers[] = {
    {"nearTopRight", [] { return values(squareFrustum().nearTopRight); }, {1, 1, -1}, 0},
    {"nearTopLeft", [] { return values(squareFrustum().nearTopLeft); }, {-1, 1, -1}, 0},
    {"nearBottomRight", [] { return values(squareFrustum().nearBottomRight); }, {1, -1, -1}, 0},
    {"nearBottomLeft", [] { return values(squareFrustum().nearBottomLeft); }, {-1, -1, -1}, 0},
    {"farTopRight", [] { return values(squareFrustum().farTopRight); }, {10, 10, -10}, 0},
    {"farTopLeft", [] { return values(squareFrustum().farTopLeft); }, {-10, 10, -10}, 0},
    {"farBottomRight", [] { return values(squareFrustum().farBottomRight); }, {10, -10, -10}, 0},
    {"farBottomLeft", [] { return values(squareFrustum().farBottomLeft); }, {-10, -10, -10}, 0},
    {"planeBottom",
     [] { return values(squareFrustum().planes[Frustum::BOTTOM]); },
     {0, 18, -18, 0},
     0},
    {"planeTop", [] { return values(squareFrustum().planes[Frustum::TOP]); }, {0, -18, -18, 0}, 0},
    {"planeLeft", [] { return values(squareFrustum().planes[Frustum::LEFT]); }, {18, 0, -18, 0}, 0},
    {"planeRight",
     [] { return values(squareFrustum().planes[Frustum::RIGHT]); },
     {-18, 0, -18, 0},
     0},
    {"planeNear", [] { return values(squareFrustum().planes[Frustum::NEAR]); }, {0, 0, -4, -4}, 0},
    {"planeFar", [] { return values(squareFrustum().planes[Frustum::FAR]); }, {0, 0, 4, 40}, 0},
    {"boxInside",
     [] {
         return classified({-1, -1, -5}, {1, 1, -3});
     },
     {inside},
     0},
    {"boxAcrossNearAndSides",
     [] {
         // At z = 0 the corners with x = 0.5 give -9 against the right plane and -4 against the
         // near one; at z = -2 they give 27 and 4, so both planes cut the box.
         return classified({-0.5f, -0.5f, -2}, {0.5f, 0.5f, 0});
     },
     {intersect},
     0},
    {"boxBelowBottom",
     [] {
         return classified({-1, -30, -5}, {1, -20, -3});
     },
     {outside},
     0},
    {"boxAcrossNearOnly",
     [] {
         return classified({-0.2f, -0.2f, -1.5f}, {0.2f, 0.2f, -0.5f});
     },
     {intersect},
     0},
    {"boxFlatOnNearPlane",
     [] {
         // Here the near plane gives 4 - 4 = 0, and zero still counts as inside.
         return classified({-0.5f, -0.5f, -1}, {0.5f, 0.5f, -1});
     },
     {inside},
     0},
    {"boxOfNaNs",
     [] {
         // Ordered comparisons with NaN are false, so no corner is found beyond a plane and the
         // box is kept.
         return classified({NAN, NAN, NAN}, {NAN, NAN, NAN});
     },
     {inside},
     0},
    {"leftEye",
     [] {
         return afterKey(&Camera::eye, {0, 0, 10}, {0, 0, -10}, SDLK_LEFT);
     },
     {-1, 0, 10},
     0},
    {"leftCenter",
     [] {
         return afterKey(&Camera::center, {0, 0, 10}, {0, 0, -10}, SDLK_LEFT);
     },
     {-1, 0, -10},
     0},
    {"rightEye",
     [] {
         return afterKey(&Camera::eye, {0, 0, 10}, {0, 0, -10}, SDLK_RIGHT);
     },
     {1, 0, 10},
     0},
    {"upEye",
     [] {
         return afterKey(&Camera::eye, {0, 0, 10}, {0, 0, -10}, SDLK_UP);
     },
     {0, 0, 9},
     0},
    {"downEye",
     [] {
         return afterKey(&Camera::eye, {0, 0, 10}, {0, 0, -10}, SDLK_DOWN);
     },
     {0, 0, 11},
     0},
    // float(float(0.8 x 0.1) x 10) is 0.79999995, not 0.8; the z is the 4.9e-17 that
    // the double cosine of a quarter turn leaves in the turned direction.
    {"leftLookingUpLowers",
     [] {
         return afterKey(&Camera::eye, {0, 0, 0}, {0, 3, -4}, SDLK_LEFT);
     },
     {-0.79999995f, -0.6f, 4.8985874103406714e-17f},
     0},
    {"rightLookingUpLowers",
     [] {
         return afterKey(&Camera::eye, {0, 0, 0}, {0, 3, -4}, SDLK_RIGHT);
     },
     {0.79999995f, -0.6f, 4.8985874103406714e-17f},
     0},
    {"yawOneDegree",
     [] {
         // The yaw turns about the origin, so the radius is 1000 and not the 1050 from the eye: x
         // becomes about 17.45.
         return centerAfterMouse({0, 0, -1000}, -1, 0);
     },
     {f(1000 * std::sin(oneDegree)), 0, f(-1000 * std::cos(oneDegree))},
     0},
    // The tilt turns center about the camera's own horizontal axis through the eye
    // (0, 0, 50): 1050 units ahead, one degree up.
    {"tiltUpAlongMinusZ",
     [] {
         return centerAfterMouse({0, 0, -1000}, 0, -1);
     },
     {0, f(1050 * std::sin(oneDegree)), f(50 - 1050 * std::cos(oneDegree))},
     1e-4f},
    // (center - eye) keeps its heading (x : z = 1000 : 2050) and its length; its
    // elevation goes from 14.74 to 15.74 degrees.
    {"tiltUpKeepsTheHeading",
     [] {
         return centerAfterMouse({-1000, 600, -2000}, 0, -1);
     },
     {-995.25677f, 639.71582f, -1990.2764f},
     1e-3f},
    // The yaw carries x from -10 to about +7.454; the tilt still raises the view.
    {"tiltUpAfterAYaw",
     [] {
         return centerAfterMouse({-10, 0, -1000}, -1, -1);
     },
     {7.4527941f, 18.325876f, -999.8623f},
     1e-3f},
};

// GoogleTest finds this by its name and namespace; without it a failing row would be printed as
// raw bytes.
void PrintTo(const WorkedNumber& row, std::ostream* os) {
    *os << row.name;
}

class WorkedNumbers : public testing::TestWithParam<WorkedNumber> {};

TEST_P(WorkedNumbers, match) {
    const WorkedNumber& row = GetParam();
    const std::vector<float> actual = row.actual();
    // Must stop the test on a mismatch, since the loop indexes both lists by the size of one.
    ASSERT_EQ(actual.size(), row.expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], row.expected[i], row.tolerance) << "component " << i;
}

INSTANTIATE_TEST_SUITE_P(CameraAndFrustum, WorkedNumbers, testing::ValuesIn(workedNumbers),
                         [](const testing::TestParamInfo<WorkedNumber>& info) {
                             // Makes the row name part of the test name, so names must be unique
                             // and hold only letters, digits and underscores.
                             return info.param.name;
                         });

} // namespace
