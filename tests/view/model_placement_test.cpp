// A model of one's own placed on the ground, the view it is first seen in and the light
// that stands behind it.
#include "view_test_models.h"

#include "app/resources.h"
#include "view/model_light.h"
#include "view/model_placement.h"
#include "view/own_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>

namespace {

constexpr float kSiteX = 300.0f, kSiteZ = -700.0f;

struct PlacementCase {
    const char* name;
    Vec3 low, high;
    // The band the start view's tilt falls in, in degrees.
    double leastPitch, mostPitch;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class ModelPlacementTest : public ::testing::TestWithParam<PlacementCase> {
  protected:
    void SetUp() override {
        model = boxModel(GetParam().low, GetParam().high);
        placed = placeModel(*model, flatGround, kSiteX, kSiteZ, kTestFovy, kTestAspect);
    }
    TestView viewFrom(const OrbitPose& pose) const {
        return TestView(placed.centre + eyeOffsetOf(pose), placed.centre);
    }
    std::unique_ptr<Model> model;
    ModelPlacement placed;
};

TEST_P(ModelPlacementTest, StandsOnTheGroundSeenFromAboveWholeInTheMiddleOfTheView) {
    const PlacementCase& c = GetParam();
    // Its lowest corner on the ground, never lifted, and its box's centre over the site.
    EXPECT_NEAR(lowestOf(*model), kTestFloor, 0.01);
    EXPECT_EQ(placed.centre.x, kSiteX);
    EXPECT_EQ(placed.centre.z, kSiteZ);
    const Vec3 scaled = (c.high - c.low) * placed.scale;
    EXPECT_NEAR(placed.centre.y, kTestFloor + 0.5f * scaled.y, 0.01);

    const OrbitPose& start = placed.startPose;
    EXPECT_EQ(start.distance, kModelEyeDistance);
    EXPECT_GE(start.pitch, c.leastPitch);
    EXPECT_LE(start.pitch, c.mostPitch);
    const TestView view = viewFrom(start);
    const double down = std::asin((view.eye.y - placed.centre.y) / start.distance) / radians(1.0);
    EXPECT_NEAR(down, start.pitch, 1e-3) << "looking down on the centre";

    const InView seen = inView(view, *model);
    EXPECT_TRUE(seen.whole);
    EXPECT_GE(seen.fill, 0.35);
    EXPECT_LE(seen.fill, 0.61);
    // Whole in view from every side at the start's tilt and distance.
    for (int turn = 0; turn < 360; turn += 3) {
        const InView round =
            inView(viewFrom({start.yaw + turn, start.pitch, start.distance}), *model);
        ASSERT_TRUE(round.whole) << turn;
        ASSERT_LE(round.reach, 0.92) << turn;
    }
    float farthest = 0.0f;
    for (const Vec3& p : cornersOf(*model))
        farthest = std::max(farthest, (p - placed.centre).length());
    EXPECT_NEAR(placed.radius, farthest, 1e-3f * farthest);
    // The partition and the fog take the placed model's box from here.
    const CornerBox box = cornerBoxOf(*model);
    EXPECT_TRUE(placed.box.any);
    EXPECT_EQ(std::memcmp(&placed.box.minimum, &box.minimum, sizeof(Vec3)), 0);
    EXPECT_EQ(std::memcmp(&placed.box.maximum, &box.maximum, sizeof(Vec3)), 0);
}

// On screen the light lies just above the model's upper outline, whole in the frame,
// and keeps that place all round the model; in the scene it stands behind the model.
TEST_P(ModelPlacementTest, TheLightStandsJustPastTheUpperOutlineFromEverySide) {
    ModelLight light(placed.outline, placed.radius);
    OrbitPose pose = placed.startPose;
    const LightPlace first = light.placeFor(placed.centre, pose, kTestFovy, flatGround);
    const SeenLight start = seenLight(viewFrom(pose), first.centre, first.radius);
    EXPECT_NEAR(start.x, 0.0, 1e-4);
    EXPECT_LE(start.y + start.radius, 1.0) << "in the frame";
    double nearest = 1e9;
    for (int turn = 0; turn < 360; turn += 3) {
        SCOPED_TRACE(turn);
        pose.yaw = placed.startPose.yaw + turn;
        const TestView view = viewFrom(pose);
        const LightPlace place = light.placeFor(placed.centre, pose, kTestFovy, flatGround);
        const SeenLight seen = seenLight(view, place.centre, place.radius);
        ASSERT_NEAR(seen.x, start.x, 1e-4);
        ASSERT_NEAR(seen.y, start.y, 1e-4);
        ASSERT_NEAR(seen.radius, start.radius, 1e-4);
        // Clear of the outline: never behind the model.
        const double above = seen.y - seen.radius - inView(view, *model).top;
        ASSERT_GT(above, 0.0);
        nearest = std::min(nearest, above);
        double deepest = 0.0;
        for (const Vec3& p : cornersOf(*model))
            deepest = std::max(deepest, view.project(p).ahead);
        ASSERT_GT(view.project(place.centre).ahead - place.radius, deepest) << "behind the model";
    }
    // Within a quarter of the frame's height (half the height from the middle) of the
    // outline where it comes nearest.
    EXPECT_LT(nearest, 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Models, ModelPlacementTest,
    ::testing::Values(
        PlacementCase{"Cube", {0, 0, 0}, {1, 1, 1}, 20, 26},
        PlacementCase{"LowAndWideAsACar", {-2.2f, 0, -0.9f}, {2.2f, 1.4f, 0.9f}, 29.9, 30},
        PlacementCase{"FlatPlane", {-5, 0, -5}, {5, 0, 5}, 29.9, 30},
        PlacementCase{"TallPole", {-0.1f, 0, -0.1f}, {0.1f, 6, 0.1f}, 10, 10.1},
        PlacementCase{
            "FarFromTheOrigin", {1e5f, -3e4f, 5e5f}, {1.016e5f, -2.9e4f, 5.004e5f}, 10, 30}),
    [](const auto& info) { return std::string(info.param.name); });

// The corners for each direction, by the definition: every finite corner in order, the
// first of the greatest reach kept.
std::vector<Vec3> outlineByDefinition(const Model& model, const Vec3& centre) {
    const std::vector<Vec3>& directions = outlineDirections();
    std::vector<float> best(directions.size(), -INFINITY);
    std::vector<Vec3> chosen(directions.size());
    for (const Vec3& p : cornersOf(model)) {
        if (!isFinite(p)) continue;
        const Vec3 d = p - centre;
        for (size_t k = 0; k < directions.size(); ++k) {
            const Vec3& u = directions[k];
            const float along = d.x * u.x + d.y * u.y + d.z * u.z;
            if (along > best[k]) {
                best[k] = along;
                chosen[k] = d;
            }
        }
    }
    std::vector<Vec3> corners;
    for (size_t k = 0; k < directions.size(); ++k)
        if (std::isfinite(best[k]) &&
            std::find(corners.begin(), corners.end(), chosen[k]) == corners.end())
            corners.push_back(chosen[k]);
    return corners;
}

// The search passes over whole runs of corners that cannot matter; what it finds must be
// what looking at every corner finds, ties and corners that are no number included.
TEST(OutlineCorners, AreTheFirstFarthestCornerAlongEachDirection) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    auto cloud = [&](Model& model, int triangles, Vec3 reach) {
        FaceGroup& group = *model.addGroup("cloud");
        auto point = [&] {
            return Vec3(unit(random) * reach.x, unit(random) * reach.y, unit(random) * reach.z);
        };
        for (int i = 0; i < triangles; ++i)
            addTriangle(model, group, point(), point(), point());
    };
    const float inf = INFINITY, nan = NAN;
    struct Case {
        const char* name;
        std::function<void(Model&)> build;
        Vec3 centre;
    };
    const std::vector<Case> cases = {
        {"a cloud in no order",
         [&](Model& m) {
             cloud(m, 30000, {3, 1, 2});
         },
         Vec3(0.5f, 0, 0)},
        {"a flat grid row by row, in two groups",
         [&](Model& m) {
             for (int half = 0; half < 2; ++half) {
                 FaceGroup& group = *m.addGroup("rows");
                 for (int row = 0; row < 100; ++row)
                     for (int column = 0; column < 150; ++column) {
                         const float x = column + 150.0f * half, z = float(row);
                         addTriangle(m, group, {x, std::sin(x) * 0.1f, z}, {x + 1, 0, z},
                                     {x, 0, z + 1});
                     }
             }
         },
         Vec3(150, 0, 50)},
        // Corners a direction reaches alike (its z part is 0): the first is kept.
        {"corners that tie, many times over",
         [&](Model& m) {
             for (int i = 0; i < 2000; ++i) {
                 auto box = boxModel({-1, -1, -1}, {1, 1, 1});
                 FaceGroup& group = *m.addGroup("box");
                 for (const Vec3& p : cornersOf(*box))
                     addTriangle(m, group, p, p * 0.5f, p * 0.25f);
             }
         },
         Vec3()},
        {"corners that are no number or infinite among the rest",
         [&](Model& m) {
             cloud(m, 5000, {1, 1, 1});
             FaceGroup& group = *m.addGroup("odd");
             addTriangle(m, group, {inf, 0, 0}, {0, nan, 0}, {9, 9, 9});
             addTriangle(m, group, {-inf, -inf, 0}, {0, 0, nan}, {-9, 0, 0});
             cloud(m, 5000, {1, 1, 1});
         },
         Vec3()},
        // Corners whose offsets from the centre are beyond a float.
        {"offsets that overflow",
         [&](Model& m) {
             cloud(m, 3000, {1, 1, 1});
             FaceGroup& group = *m.addGroup("far");
             addTriangle(m, group, {3e38f, 0, 0}, {0, 3e38f, 0}, {0, 0, -3e38f});
         },
         Vec3(-3e38f, -3e38f, 3e38f)},
        {"no faces", [](Model&) {}, Vec3()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model model(1.0f, Vec3());
        c.build(model);
        const std::vector<Vec3> found = outlineCornersOf(model, c.centre);
        const std::vector<Vec3> expected = outlineByDefinition(model, c.centre);
        ASSERT_EQ(found.size(), expected.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(std::memcmp(&found[i], &expected[i], sizeof(Vec3)), 0)
                << i << ": (" << found[i].x << ", " << found[i].y << ", " << found[i].z << ") for ("
                << expected[i].x << ", " << expected[i].y << ", " << expected[i].z << ")";
        }
    }
}

TEST(StartPitch, FollowsTheShapeFromLowAndWideToTall) {
    EXPECT_EQ(startPitchFor(0.0, 1.0), kSteepestPitch);
    EXPECT_EQ(startPitchFor(kLowShape, 1.0), kSteepestPitch);
    EXPECT_EQ(startPitchFor(kTallShape, 1.0), kFlattestPitch);
    EXPECT_EQ(startPitchFor(100.0, 1.0), kFlattestPitch);
    EXPECT_EQ(startPitchFor(1.0, 0.0), kFlattestPitch) << "a model with no width";
    const double between = startPitchFor(std::sqrt(kLowShape * kTallShape), 1.0);
    EXPECT_NEAR(between, 0.5 * (kSteepestPitch + kFlattestPitch), 1e-9);
}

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

// Ground rising across the model's footprint and on into a ridge beside it: the model
// stands with its lowest corner on the highest ground under it, sunk nowhere, and a
// view that would come down to the ridge is tilted up off it.
TEST(ModelPlacementOnRisingGround, StandsOnTheHighestGroundUnderItAndTheEyeClearsTheRest) {
    auto rising = [](float x, float) { return kTestFloor + std::max(0.0f, x + 600.0f) * 0.8f; };
    auto model = boxModel({0, 0, 0}, {1, 1, 1});
    const ModelPlacement placed = placeModel(*model, rising, -500.0f, 0.0f, kTestFovy, kTestAspect);
    const float bottom = lowestOf(*model);
    float touching = INFINITY;
    for (const Vec3& p : cornersOf(*model)) {
        if (p.y != bottom) continue;
        EXPECT_GE(p.y - rising(p.x, p.z), -0.01f) << "sunk into the ground";
        touching = std::min(touching, p.y - rising(p.x, p.z));
    }
    EXPECT_NEAR(touching, 0.0f, 0.01f);
    EXPECT_GT(placed.startPose.pitch, startPitchFor(1.0, 2 * std::sqrt(0.5)) + 1.0)
        << "tilted up off the ridge";
    for (int turn = 0; turn < 360; turn += 5) {
        OrbitPose pose = placed.startPose;
        pose.yaw += turn;
        const Vec3 eye = placed.centre + eyeOffsetOf(pose);
        EXPECT_GE(eye.y - rising(eye.x, eye.z), kModelEyeClearance - 0.01f) << turn;
    }
}

// On the shipped scene's ground, read from the structure's file, at the model's site:
// the models stand on it, and the eye clears it all round them.
TEST(ModelPlacementOnTheShippedGround, StandsOnItAndSeesItFromAboveAllRound) {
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
    const GroundHeight ground = groundHeightOf(land, kTestFloor);

    for (const Vec3& high : {Vec3(1, 1, 1), Vec3(4, 0.5f, 1), Vec3(1, 5, 1)}) {
        SCOPED_TRACE(high.y);
        auto model = boxModel(Vec3(), high);
        const ModelPlacement placed =
            placeModel(*model, ground, kModelSiteX, kModelSiteZ, kTestFovy, kTestAspect);
        // On the ground's highest point under it (the valley floor is bumpy).
        const float lowest = lowestOf(*model);
        EXPECT_GE(lowest, ground(placed.centre.x, placed.centre.z) - 0.01f);
        EXPECT_LT(lowest, ground(placed.centre.x, placed.centre.z) + 30.0f);
        for (int turn = 0; turn < 360; turn += 5) {
            OrbitPose pose = placed.startPose;
            pose.yaw += turn;
            const Vec3 eye = placed.centre + eyeOffsetOf(pose);
            EXPECT_GE(eye.y - ground(eye.x, eye.z), kModelEyeClearance) << turn;
        }
    }
}

} // namespace
