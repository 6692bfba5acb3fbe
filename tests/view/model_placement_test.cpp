// A model of one's own brought into its start view, and the view's swing about it.
#include "app/resources.h"
#include "camera/camera.h"
#include "camera/frustum.h"
#include "model/model.h"
#include "view/model_orbit.h"
#include "view/model_placement.h"
#include "view/own_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

const Vec3 kLight(-500.0f, 500.0f, 0.0f);
constexpr float kFloor = -460.0f;
constexpr float kFovy = 55.0f, kAspect = 4.0f / 3.0f;

float flatGround(float, float) {
    return kFloor;
}

void addTriangle(Model& model, FaceGroup& group, Vec3 a, Vec3 b, Vec3 c) {
    Face* face = model.facePool.make();
    face->positions[0] = a;
    face->positions[1] = b;
    face->positions[2] = c;
    group.faces.push_back(face);
}

// The twelve triangles of the box from `low` to `high`.
std::unique_ptr<Model> boxModel(Vec3 low, Vec3 high) {
    auto model = std::make_unique<Model>(1.0f, Vec3());
    FaceGroup& group = *model->addGroup("box");
    auto corner = [&](int i) {
        return Vec3(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z);
    };
    const int quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& q : quads) {
        addTriangle(*model, group, corner(q[0]), corner(q[1]), corner(q[2]));
        addTriangle(*model, group, corner(q[0]), corner(q[2]), corner(q[3]));
    }
    return model;
}

std::vector<Vec3> cornersOf(const Model& model) {
    std::vector<Vec3> corners;
    for (const FaceGroup* group : model.groups)
        for (const Face* face : group->faces)
            corners.insert(corners.end(), face->positions, face->positions + 3);
    return corners;
}

// A point in normalised device coordinates of the look-at view (x, y from -1 to 1
// across the view), and its distance ahead of the eye.
struct Projected {
    double x, y, ahead;
};

Projected project(const Camera& camera, const Vec3& p) {
    const Vec3 forward = (camera.center - camera.eye).normalised();
    const Vec3 right = forward.cross(camera.up).normalised();
    const Vec3 up = right.cross(forward);
    const Vec3 d = p - camera.eye;
    const double ahead = d.dot(forward);
    const double t = std::tan(camera.fovy * kPi / 360.0);
    return {d.dot(right) / (ahead * t * camera.aspect), d.dot(up) / (ahead * t), ahead};
}

bool insideFrustum(const Camera& camera, const Vec3& p) {
    for (const Plane& plane : camera.frustum->planes)
        if (plane.normal.dot(p) + plane.d <= 0.0f) return false;
    return true;
}

// What the view shows of the model: every corner in the frustum, and the share of the
// view's width or height the model fills, whichever is more.
struct InView {
    bool whole = true;
    double fill = 0.0;
    double reach = 0.0;
};

InView inView(const Camera& camera, const Model& model) {
    InView seen;
    double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
    for (const Vec3& p : cornersOf(model)) {
        seen.whole = seen.whole && insideFrustum(camera, p);
        const Projected q = project(camera, p);
        left = std::min(left, q.x);
        right = std::max(right, q.x);
        bottom = std::min(bottom, q.y);
        top = std::max(top, q.y);
        seen.reach = std::max({seen.reach, std::fabs(q.x), std::fabs(q.y)});
    }
    seen.fill = std::max(right - left, top - bottom) / 2.0;
    return seen;
}

struct PlacementCase {
    const char* name;
    Vec3 low, high;
    // Low enough that the eye could not see it against the light from above the
    // ground: lifted off it.
    bool lifted;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class ModelPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(ModelPlacementTest, StandsWholeInTheMiddleOfTheStartViewWithTheLightBehindIt) {
    const PlacementCase& c = GetParam();
    auto model = boxModel(c.low, c.high);
    const float keepLeftOf = -200.0f;
    const ModelPlacement placed =
        placeModel(*model, kLight, flatGround, kFovy, kAspect, keepLeftOf);
    Camera camera(placed.eye, placed.center, 10.0f, 100000.0f);

    const InView seen = inView(camera, *model);
    EXPECT_TRUE(seen.whole);
    EXPECT_GE(seen.fill, 0.5);
    EXPECT_LE(seen.fill, 0.75);
    EXPECT_LE(seen.reach, 0.95);

    // The light lies on the line through the model's centre, beyond every corner.
    const Projected light = project(camera, kLight);
    EXPECT_NEAR(light.x, 0.0, 1e-4);
    EXPECT_NEAR(light.y, 0.0, 1e-4);
    double lowest = 1e30, rightmost = -1e30, farthest = 0.0;
    for (const Vec3& p : cornersOf(*model)) {
        lowest = std::min(lowest, double(p.y));
        rightmost = std::max(rightmost, double(p.x));
        farthest = std::max(farthest, project(camera, p).ahead);
    }
    EXPECT_GT(light.ahead, farthest);

    // On the ground (or above it, when lifted), clear of what passes on the right, and
    // seen from above the ground.
    if (c.lifted)
        EXPECT_GT(lowest, kFloor + 1.0);
    else
        EXPECT_NEAR(lowest, kFloor, 0.01);
    EXPECT_LE(rightmost, keepLeftOf + 0.01);
    EXPECT_GE(placed.eye.y, kFloor + kModelEyeClearance - 0.01f);
    const double rise = std::atan2(kLight.y - placed.eye.y,
                                   std::hypot(kLight.x - placed.eye.x, kLight.z - placed.eye.z));
    EXPECT_GE(rise * 180.0 / kPi, 6.99);
    EXPECT_LE(rise * 180.0 / kPi, 12.01);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ModelPlacementTest,
    ::testing::Values(
        PlacementCase{"UnitCubeAtTheOrigin", {0, 0, 0}, {1, 1, 1}, false},
        PlacementCase{"LargeAndFarAway", {1e4f, -3e3f, 5e5f}, {1.16e4f, -2.1e3f, 5.004e5f}, false},
        PlacementCase{"TinyAndTall", {-2, 7, 3}, {-1.999f, 7.005f, 3.001f}, false},
        PlacementCase{"FlatInAVerticalPlane", {-1.146f, 1.6f, 2.0f}, {-1.146f, 2.4f, 2.8f}, false},
        PlacementCase{"WideAndLow", {0, 0, 0}, {10, 0.2f, 10}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GroundHeight, IsTheHighestFaceOverOrUnderThePointAndTheLowestCornerElsewhere) {
    Model land(1.0f, Vec3());
    FaceGroup& group = *land.addGroup("ground_0");
    // A slope rising along x from 0 to 100 over the square 0 ... 100, and a ledge at 80
    // over part of it.
    addTriangle(land, group, {0, 0, 0}, {100, 100, 0}, {100, 100, 100});
    addTriangle(land, group, {0, 0, 0}, {100, 100, 100}, {0, 0, 100});
    addTriangle(land, group, {0, 80, 0}, {20, 80, 0}, {0, 80, 20});
    const GroundHeight ground = groundHeightOf(land, -460.0f);
    EXPECT_NEAR(ground(50, 50), 50.0f, 1e-4);
    EXPECT_NEAR(ground(90, 10), 90.0f, 1e-4);
    EXPECT_NEAR(ground(5, 5), 80.0f, 1e-4);
    EXPECT_EQ(ground(-10, 50), 0.0f);
    EXPECT_EQ(ground(50, 200), 0.0f);

    Model empty(1.0f, Vec3());
    EXPECT_EQ(groundHeightOf(empty, -460.0f)(0, 0), -460.0f);
}

// On the shipped scene's ground, read from the structure's file: the models stand on it,
// and the eye stays above it all along the swing.
TEST(ModelPlacementOnTheShippedGround, StandsOnItAndSeesItFromAboveAllAlongTheSwing) {
    const std::string saved = resourceDirectory;
    resourceDirectory = std::string(QUORVEL_SOURCE_DIR) + "/ressources/";
    Model land(1.0f, Vec3());
    ::testing::internal::CaptureStdout();
    land.loadObj("TENSO.OBJ");
    ::testing::internal::GetCapturedStdout();
    resourceDirectory = saved;
    keepGroundOnly(land);
    ASSERT_FALSE(land.groups.empty()) << "the structure's file has no ground groups";
    for (const FaceGroup* group : land.groups)
        EXPECT_TRUE(group->name.rfind("ground_", 0) == 0 || group->name.rfind("river_", 0) == 0)
            << group->name;
    const GroundHeight ground = groundHeightOf(land, kFloor);

    struct Box {
        Vec3 high;
        bool lifted;
    };
    for (const Box& box : {Box{{1, 1, 1}, false}, Box{{4, 0.5f, 1}, true}, Box{{1, 5, 1}, false}}) {
        auto model = boxModel(Vec3(), box.high);
        const ModelPlacement placed = placeModel(*model, kLight, ground, kFovy, kAspect, -200.0f);
        float lowest = 1e30f;
        for (const Vec3& p : cornersOf(*model))
            lowest = std::min(lowest, p.y);
        // On the ground's highest point under it (the valley floor is bumpy), or above.
        const float under = ground(placed.center.x, placed.center.z);
        EXPECT_GE(lowest, under - 0.01f);
        if (!box.lifted) {
            EXPECT_LT(lowest, under + 50.0f);
        }
        for (int i = -16; i <= 16; ++i) {
            const Vec3 eye =
                turnedAbout(placed.eye, placed.center, ModelOrbit::kSwingDegrees * i / 16);
            EXPECT_GE(eye.y - ground(eye.x, eye.z), 0.5f * kModelEyeClearance) << i;
        }
    }
}

// The swing of the view about a placed model, sampled as the frames would run it.
class ModelOrbitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        model = boxModel({0, 0, 0}, {3, 1, 1});
        placed = placeModel(*model, kLight, flatGround, kFovy, kAspect, 1e30f);
    }
    std::unique_ptr<Model> model;
    ModelPlacement placed;
};

TEST_F(ModelOrbitTest, KeepsTheModelWholeInViewAllAlongTheSwingAndComesBackToTheStart) {
    Camera camera(placed.eye, placed.center, 10.0f, 100000.0f);
    Drift orbit;
    orbit.path = ModelOrbit(placed.center, placed.eye).path();
    const double radius =
        std::hypot(placed.eye.x - placed.center.x, placed.eye.z - placed.center.z);
    double widest = 0.0;
    // Ten minutes at 33 ms a frame, looked at every second.
    for (int frame = 1; frame <= 10 * 60 * 30; ++frame) {
        orbit.advance(camera.eye, 33);
        camera.frustum->update();
        if (frame % 30 != 0) continue;
        SCOPED_TRACE(frame);
        const InView seen = inView(camera, *model);
        ASSERT_TRUE(seen.whole);
        ASSERT_GE(seen.fill, 0.4);
        ASSERT_NEAR(camera.eye.y, placed.eye.y, 1e-3);
        ASSERT_NEAR(std::hypot(camera.eye.x - placed.center.x, camera.eye.z - placed.center.z),
                    radius, 1e-3 * radius);
        const Vec3 from = placed.eye - placed.center, to = camera.eye - placed.center;
        const double turn =
            std::atan2(from.x * to.z - from.z * to.x, from.x * to.x + from.z * to.z);
        widest = std::max(widest, std::fabs(turn) * 180.0 / kPi);
    }
    EXPECT_NEAR(widest, ModelOrbit::kSwingDegrees, 0.5);

    // Whole periods later the view is back where it started, but for rounding.
    Drift again;
    again.path = ModelOrbit(placed.center, placed.eye).path();
    Vec3 eye = placed.eye;
    for (int step = 0; step < 2 * int(ModelOrbit::kSwingPeriodMs) / 40; ++step)
        again.advance(eye, 40);
    EXPECT_NEAR((eye - placed.eye).length(), 0.0f, 1e-4f * float(radius));
}

// The swing moves the eye by its own change from frame to frame: a move the keys made
// stays, and the swing goes on from there.
TEST_F(ModelOrbitTest, AddsToWhereTheKeysTookTheEye) {
    Drift a, b;
    a.path = b.path = ModelOrbit(placed.center, placed.eye).path();
    Vec3 still = placed.eye, moved = placed.eye + Vec3(100, 0, 0);
    for (int i = 0; i < 500; ++i) {
        a.advance(still, 33);
        b.advance(moved, 33);
    }
    EXPECT_NEAR((moved - still - Vec3(100, 0, 0)).length(), 0.0f, 1e-2f);
    EXPECT_GT((still - placed.eye).length(), 100.0f);
}

} // namespace
