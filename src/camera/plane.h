#pragma once

#include "camera/vec3.h"

// A point p lies on the inner side when normal.dot(p) + d > 0. The normal is left
// unnormalised: culling only looks at the sign.
class Plane {
  public:
    Vec3 normal;
    float d = 0.0f;

    // Plane through `point` containing both edge directions; the normal is
    // edge1 x edge2, so the edge order picks the inner side.
    void setFromEdges(Vec3 edge1, Vec3 edge2, Vec3 point);
};
