#include "app/fog_reach.h"

#include "gl/gl_api.h"
#include "model/corner_box.h"
#include "model/fast/slices.h"

#include <algorithm>
#include <cmath>
#include <vector>

BoundingSphere boundingSphereOf(const Model& model) {
    return boundingSphereOf(model, cornerBoxOf(model));
}

BoundingSphere boundingSphereOf(const Model& model, const CornerBox& box) {
    BoundingSphere sphere;
    if (!box.any) return sphere;
    sphere.centre = box.centre();
    // The root of the greatest square: the root rounds alike and never goes down as
    // the square goes up. A large group's slices each find their own.
    double squared = 0.0;
    const Vec3 centre = sphere.centre;
    for (const FaceGroup* group : model.groups) {
        const std::vector<Face*>& faces = group->faces;
        const size_t slices = sliceCountFor(faces.size());
        std::vector<double> greatest(slices, 0.0);
        forEachSlice(faces.size(), slices, [&](size_t slice, size_t first, size_t end) {
            double most = 0.0;
            for (size_t f = first; f < end; ++f)
                for (const Vec3& p : faces[f]->positions) {
                    if (!isFinite(p)) continue;
                    const double dx = double(p.x) - centre.x, dy = double(p.y) - centre.y,
                                 dz = double(p.z) - centre.z;
                    most = std::max(most, dx * dx + dy * dy + dz * dz);
                }
            greatest[slice] = most;
        });
        for (double most : greatest)
            squared = std::max(squared, most);
    }
    const double radius = std::sqrt(squared);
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
