#include "app/fog_reach.h"

#include "gl/gl_api.h"
#include "model/corner_box.h"

#include <algorithm>
#include <cmath>

BoundingSphere boundingSphereOf(const Model& model) {
    return boundingSphereOf(model, cornerBoxOf(model));
}

BoundingSphere boundingSphereOf(const Model& model, const CornerBox& box) {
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

void enableFogIfReached(const BoundingSphere& sphere, const Vec3& eye) {
    bool reached = sphere.radius < 0.0f;
    if (!reached) {
        const double x = double(sphere.centre.x) - eye.x;
        const double y = double(sphere.centre.y) - eye.y;
        const double z = double(sphere.centre.z) - eye.z;
        const double farthest = std::sqrt(x * x + y * y + z * z) + sphere.radius;
        // The fog coordinate is the eye distance (or its depth, which is never more);
        // the margin covers the driver's rounding of the vertex transform.
        reached = farthest * (1.0 + 1e-5) + 1.0 >= kFogStart;
    }
    if (reached)
        glEnable(GL_FOG);
    else
        glDisable(GL_FOG);
}
