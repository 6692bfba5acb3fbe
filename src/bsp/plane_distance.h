#pragma once

#include "camera/plane.h"
#include "camera/vec3.h"

// Signed distance of p from the cutting plane, in single precision. Classifying a
// face and cutting it must see the same value for a corner, so both go through here.
inline float planeDistance(const Plane& plane, const Vec3& p) {
    return plane.normal.dot(p) + plane.d;
}
