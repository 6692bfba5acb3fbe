/*
 * Turns a camera's current fields into the eight corners and six planes of its view volume, and
 * tests boxes against those planes. The tests read just the stored planes, so update() has to run
 * before them and again after a camera change. classifyBox takes the box through classifyBoxPlane
 * plane by plane and merges the answers.
 */
#include "camera/frustum.h"

#include "camera/camera.h"

#include <cmath>

// The camera passes itself in while it is still being constructed, so the pointer is stored and no
// field is read yet.
Frustum::Frustum(Camera* camera)
    : camera(camera), planeNames{"BOTTOM", "TOP", "LEFT", "RIGHT", "NEAR", "FAR"} {}

void Frustum::update() {
    const Camera& c = *camera;
    // Half the view's height at distance 1: 55 degrees gives tan(27.5) = 0.52, so zNear 2 has a
    // half height of 1.04 and, at aspect 4/3, a half width of 1.39.
    const float t = static_cast<float>(std::tan(radians(c.fovy) * 0.5));
    const float nearHalfHeight = c.zNear * t;
    const float nearHalfWidth = c.aspect * nearHalfHeight;
    const float farHalfHeight = t * c.zFar;
    const float farHalfWidth = c.aspect * farHalfHeight;

    const Vec3 d = (c.center - c.eye).normalised();
    // up need not be at right angles to the view, since u is rebuilt from r and d, but it must not
    // be parallel to it: r would be divided by a zero length.
    const Vec3 r = d.cross(c.up).normalised();
    const Vec3 u = r.cross(d).normalised();

    const Vec3 nc = c.eye + d * c.zNear;
    const Vec3 fc = c.eye + d * c.zFar;

    nearTopRight = (nc + r * nearHalfWidth) + u * nearHalfHeight;
    nearBottomRight = (nc + r * nearHalfWidth) - u * nearHalfHeight;
    nearTopLeft = (nc - r * nearHalfWidth) + u * nearHalfHeight;
    nearBottomLeft = (nc - r * nearHalfWidth) - u * nearHalfHeight;
    farTopRight = (fc + r * farHalfWidth) + u * farHalfHeight;
    farBottomRight = (fc + r * farHalfWidth) - u * farHalfHeight;
    farTopLeft = (fc - r * farHalfWidth) + u * farHalfHeight;
    farBottomLeft = (fc - r * farHalfWidth) - u * farHalfHeight;

    // Every plane takes its vertical edge from the near right edge and its horizontal
    // edge from the near bottom edge; these are parallel to the face's own edges, and
    // this operand order makes each normal point into the volume.
    const Vec3 nearRightEdge = nearTopRight - nearBottomRight;
    const Vec3 nearBottomEdge = nearBottomRight - nearBottomLeft;
    planes[BOTTOM].setFromEdges(nearBottomEdge, farBottomLeft - nearBottomLeft, nearBottomLeft);
    planes[TOP].setFromEdges(farTopLeft - nearTopLeft, nearBottomEdge, nearTopLeft);
    planes[LEFT].setFromEdges(farBottomLeft - nearBottomLeft, nearRightEdge, nearBottomLeft);
    planes[RIGHT].setFromEdges(nearRightEdge, farBottomRight - nearBottomRight, nearBottomRight);
    // u x r is d and r x u is -d, so the near and far planes face each other.
    planes[NEAR].setFromEdges(nearRightEdge, nearBottomEdge, nearBottomRight);
    planes[FAR].setFromEdges(nearBottomEdge, nearRightEdge, farBottomRight);
}

FrustumResult Frustum::classifyBoxPlane(int planeIndex, const Vec3 corners[8]) const {
    const Plane& plane = planes[planeIndex];
    int behind = 0;
    int inFront = 0;
    for (int i = 0; i < 8; ++i) {
        const float s = plane.normal.dot(corners[i]) + plane.d;
        // A corner on the plane, or a NaN, counts as in front.
        if (s < 0.0f)
            ++behind;
        else
            ++inFront;
    }
    if (behind && inFront) return INTERSECT;
    return behind ? OUTSIDE : INSIDE;
}

FrustumResult Frustum::classifyBox(const Vec3 corners[8]) const {
    FrustumResult result = INSIDE;
    for (int i = BOTTOM; i <= FAR; ++i) {
        switch (classifyBoxPlane(i, corners)) {
        case OUTSIDE:
            return OUTSIDE;
        case INTERSECT:
            // No early return here: a later plane may still have the whole box behind it.
            result = INTERSECT;
            break;
        case INSIDE:
            break;
        }
    }
    return result;
}
