// --up: the turn that stands a file's up axis on the scene's +y.
#include "import/up_axis.h"
#include "model/model.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void expectEqual(const Vec3& a, const Vec3& b) {
    EXPECT_EQ(a, b) << "(" << a.x << " " << a.y << " " << a.z << ") for (" << b.x << " " << b.y
                    << " " << b.z << ")";
}

} // namespace

// Each axis goes to +y by a turn: lengths and handedness kept, so that a model is never
// mirrored and its faces keep their outside.
TEST(UpAxis, EachNamedAxisTurnsOntoTheScenesUp) {
    const std::pair<const char*, Vec3> axes[] = {
        {"+X", {1, 0, 0}},  {"-x", {-1, 0, 0}}, {"Y", {0, 1, 0}},
        {"-Y", {0, -1, 0}}, {"z", {0, 0, 1}},   {"-Z", {0, 0, -1}},
    };
    for (const auto& [name, file] : axes) {
        SCOPED_TRACE(name);
        UpAxis axis = UpAxis::PlusY;
        ASSERT_TRUE(parseUpAxis(name, axis));
        expectEqual(standingUp(file, axis), Vec3(0, 1, 0));
        const Vec3 x = standingUp({1, 0, 0}, axis), y = standingUp({0, 1, 0}, axis);
        expectEqual(x.cross(y), standingUp({0, 0, 1}, axis));
    }
    expectEqual(standingUp({1, 2, 3}, UpAxis::PlusZ), Vec3(1, 3, -2));
    for (const char* refused : {"", "W", "+W", "++Z", "+Z ", "up", "XY"}) {
        UpAxis axis = UpAxis::PlusY;
        EXPECT_FALSE(parseUpAxis(refused, axis)) << "'" << refused << "'";
    }
}

TEST(UpAxis, StandingAModelUpTurnsItsPositionsAndNormals) {
    Model model(1.0f, Vec3());
    Face* face = model.facePool.make();
    face->positions[1] = {0, 0, 2};
    face->normals[1] = {0, -1, 0};
    model.addGroup("g")->faces.push_back(face);
    standUp(model, UpAxis::PlusZ);
    expectEqual(face->positions[1], Vec3(0, 2, 0));
    expectEqual(face->normals[1], Vec3(0, 0, 1));
}
