// The view matrix the frame builds itself (the page's GLU has no working gluLookAt)
// against the desktop GLU's, to the bit: the desktop's frames must not change.
#include "camera/look_at.h"
#include "gl/gl_api.h"
#include "support/gl_test_context.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct View {
    Vec3 eye, center, up;
};

void modelview(float matrix[16]) {
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
}

TEST(LookAt, GivesTheGlusMatrixToTheBit) {
    ASSERT_NO_FATAL_FAILURE(requireGlContext());
    const View views[] = {
        {{-10, 0, 60}, {-1000, 600, -2000}, {0, 1, 0}}, // the start view
        {{123.456f, -7.25f, 9001.5f}, {-3.5f, 88.125f, 1e4f}, {0, 1, 0}},
        {{0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, -1e5f}, {0.3f, 0.9f, -0.2f}},
        {{5, 5, 5}, {5, 900, 5}, {0, 1, 0}}, // looking along up
        {{5, 5, 5}, {5, 5, 5}, {0, 1, 0}},   // nowhere to look
    };
    for (const View& v : views) {
        SCOPED_TRACE(testing::Message() << v.eye.x << " " << v.eye.y << " " << v.eye.z);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(v.eye.x, v.eye.y, v.eye.z, v.center.x, v.center.y, v.center.z, v.up.x, v.up.y,
                  v.up.z);
        float glu[16];
        modelview(glu);
        glLoadIdentity();
        float rotation[16];
        lookAtRotation(v.eye, v.center, v.up, rotation);
        glMultMatrixf(rotation);
        glTranslatef(-v.eye.x, -v.eye.y, -v.eye.z);
        float ours[16];
        modelview(ours);
        EXPECT_EQ(std::memcmp(glu, ours, sizeof glu), 0);
    }
    glLoadIdentity();
}

} // namespace
