#include "app/fog_reach.h"

#include "gl/gl_api.h"
#include "model/corner_box.h"

#include <algorithm>
#include <cmath>

BoundingSphere boundingSphereOf(const Model& model) {
    const CornerBox box = cornerBoxOf(model);
    BoundingSphere sphere;
    if (!box.any) return sphere;
    sphere.centre = box.centre();
    double radius = 0.0;
    forEachFiniteCorner(model, [&](const Vec3& p) {
        const double dx = double(p.x) - sphere.centre.x, dy = double(p.y) - sphere.centre.y,
                     dz = double(p.z) - sphere.centre.z;
        radius = std::max(radius, std::sqrt(dx * dx + dy * dy + dz * dz));
    });
    // Rounded up so that the float still holds every corner.
    sphere.radius = std::nextafter(static_cast<float>(radius), INFINITY);
    return sphere;
}

namespace {

// How far the matrix's upper 3 x 3 can move two points apart, at most: 1 for the
// rotations and translations the frame uses (its columns orthonormal), else the
// Frobenius norm, which is never less.
double stretchOf(const GLfloat m[16]) {
    double frobenius = 0.0, worst = 0.0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const double dot = double(m[4 * i]) * m[4 * j] + double(m[4 * i + 1]) * m[4 * j + 1] +
                               double(m[4 * i + 2]) * m[4 * j + 2];
            worst = std::max(worst, std::abs(dot - (i == j ? 1.0 : 0.0)));
            if (i == j) frobenius += dot;
        }
    }
    return worst < 1e-4 ? 1.0 + 1e-4 : std::sqrt(frobenius);
}

} // namespace

void enableFogIfReached(const BoundingSphere& bounds) {
    GLint mode = 0;
    GLfloat start = 0.0f;
    glGetIntegerv(GL_FOG_MODE, &mode);
    glGetFloatv(GL_FOG_START, &start);
    bool reached = mode != GL_LINEAR || bounds.radius < 0.0f;
    if (!reached) {
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        const Vec3& c = bounds.centre;
        const double x = double(m[0]) * c.x + double(m[4]) * c.y + double(m[8]) * c.z + m[12];
        const double y = double(m[1]) * c.x + double(m[5]) * c.y + double(m[9]) * c.z + m[13];
        const double z = double(m[2]) * c.x + double(m[6]) * c.y + double(m[10]) * c.z + m[14];
        const double farthest = std::sqrt(x * x + y * y + z * z) + bounds.radius * stretchOf(m);
        // The fog coordinate is the eye distance (or its depth, which is never more);
        // the margin covers the driver's rounding of the vertex transform.
        reached = farthest * (1.0 + 1e-5) + 1.0 >= start;
    }
    if (reached)
        glEnable(GL_FOG);
    else
        glDisable(GL_FOG);
}
