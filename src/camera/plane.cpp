/*
 * Chooses d so that the given point evaluates to zero.
 */
#include "camera/plane.h"

void Plane::setFromEdges(Vec3 edge1, Vec3 edge2, Vec3 point) {
    normal = edge1.cross(edge2);
    d = -normal.dot(point);
}
