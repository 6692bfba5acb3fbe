// Which draws go without the fog, and that leaving it off changes no pixel.
#include "app/fog_reach.h"
#include "app/frame_shot.h"
#include "gl/gl_api.h"
#include "model/model.h"
#include "support/gl_test_context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

void addFace(Model& model, FaceGroup& group, const Vec3& a, const Vec3& b, const Vec3& c) {
    Face* face = model.facePool.make();
    face->positions[0] = a;
    face->positions[1] = b;
    face->positions[2] = c;
    group.faces.push_back(face);
}

TEST(BoundingSphere, HoldsEveryCornerAboutTheCentreOfTheirBox) {
    Model model(1.0f, Vec3());
    FaceGroup& first = *model.addGroup("a");
    FaceGroup& second = *model.addGroup("b");
    addFace(model, first, Vec3(-10, 0, 0), Vec3(10, 0, 0), Vec3(0, 4, 0));
    addFace(model, second, Vec3(0, -2, 30), Vec3(1, 1, -30), Vec3(3, 3, 3));
    BoundingSphere sphere = boundingSphereOf(model);
    EXPECT_EQ(sphere.centre, Vec3(0, 1, 0));
    // The farthest corner, (0, -2, 30) or (1, 1, -30), lies about 30.15 from the centre.
    EXPECT_GE(sphere.radius, std::sqrt(9.0f + 900.0f));
    EXPECT_LT(sphere.radius, std::sqrt(9.0f + 900.0f) + 1e-3f);
}

// A large group is searched in slices: the farthest corner, (-20, -20, -20) from the
// box's centre at the origin, counts in the first face as in the last.
TEST(BoundingSphere, OfALargeGroupHoldsItsFarthestCornerWhereverItLies) {
    for (const bool last : {false, true}) {
        SCOPED_TRACE(last ? "in the last face" : "in the first face");
        Model model(1.0f, Vec3());
        FaceGroup& group = *model.addGroup("many");
        const int faces = 200000;
        for (int i = 0; i < faces; ++i) {
            const float x = float(i % 100) / 100.0f;
            if (i == (last ? faces - 1 : 0))
                addFace(model, group, Vec3(-20, -20, -20), Vec3(20, 0, 0), Vec3(0, 20, 0));
            else if (i == faces / 2)
                addFace(model, group, Vec3(0, 0, 20), Vec3(), Vec3());
            else
                addFace(model, group, Vec3(x, 0, 0), Vec3(x, 1, 0), Vec3(x, 0, 1));
        }
        const BoundingSphere sphere = boundingSphereOf(model);
        EXPECT_EQ(sphere.centre, Vec3(0, 0, 0));
        EXPECT_GE(sphere.radius, std::sqrt(1200.0f));
        EXPECT_LT(sphere.radius, std::sqrt(1200.0f) + 1e-3f);
    }
}

TEST(BoundingSphere, OfAModelWithoutFacesIsUnknown) {
    Model model(1.0f, Vec3());
    model.addGroup("empty");
    EXPECT_LT(boundingSphereOf(model).radius, 0.0f);
}

// A white square tilted back: its lower edge at eye depth depth - half, its upper edge
// at depth + half, `half` on each side of the axis. Its corners lie half * sqrt(3) from
// (0, 0, -depth).
void drawSquare(float depth, float half) {
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glVertex3f(-half, -half, -(depth - half));
    glVertex3f(half, -half, -(depth - half));
    glVertex3f(half, half, -(depth + half));
    glVertex3f(-half, half, -(depth + half));
    glEnd();
}

// Untextured drawing through the frame's projection, the fog as the fixed state sets it.
void lookThroughTheFrameProjection() {
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(55.0, 4.0 / 3.0, 10.0, 100000.0);
    glMatrixMode(GL_MODELVIEW);
}

struct FogCase {
    const char* name;
    float depth, half;
    bool known;       // whether the square's bounds are given
    bool fogExpected; // GL_FOG after the test
};

// The eye at the origin looking down -z, as the identity matrix sees, and a sphere given
// where the square is drawn.
TEST(FogReach, TheFogGoesOffOnlyForDrawsItWouldNotChange) {
    ASSERT_NO_FATAL_FAILURE(requireGlContext());
    lookThroughTheFrameProjection();
    const FogCase cases[] = {
        {"near", 1000, 300, true, false},
        {"all of its sphere within the start", 5500, 800, true, false},
        {"its sphere reaches past the start, the square does not", 6300, 500, true, true},
        {"past the start", 8500, 2000, true, true},
        {"unknown bounds", 1000, 300, false, true},
    };
    for (const FogCase& c : cases) {
        SCOPED_TRACE(c.name);
        glLoadIdentity();
        BoundingSphere bounds;
        if (c.known) bounds = {Vec3(0, 0, -c.depth), c.half * std::sqrt(3.0f)};

        glEnable(GL_FOG);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawSquare(c.depth, c.half);
        const std::vector<unsigned char> fogged = readFrame();

        enableFogIfReached(bounds, Vec3());
        EXPECT_EQ(glIsEnabled(GL_FOG), c.fogExpected ? GL_TRUE : GL_FALSE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawSquare(c.depth, c.half);
        EXPECT_TRUE(readFrame() == fogged) << "the pixels changed";
    }
    glEnable(GL_FOG);
    glEnable(GL_TEXTURE_2D);
    glLoadIdentity();
}

TEST(FogReach, ASquarePastTheStartIsFogged) {
    // The cases above would pass with the fog never working at all.
    ASSERT_NO_FATAL_FAILURE(requireGlContext());
    lookThroughTheFrameProjection();
    glLoadIdentity();
    glEnable(GL_FOG);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawSquare(8500, 2000);
    const std::vector<unsigned char> fogged = readFrame();
    glDisable(GL_FOG);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawSquare(8500, 2000);
    EXPECT_FALSE(readFrame() == fogged);
    glEnable(GL_FOG);
    glEnable(GL_TEXTURE_2D);
}

} // namespace
