#pragma once

#include "camera/frustum_result.h"
#include "camera/plane.h"
#include "camera/vec3.h"

class Camera;

// The view volume of one camera: its eight corners and six inward-facing planes,
// recomputed by update() after every change of the camera.
class Frustum {
  public:
    enum PlaneIndex { BOTTOM = 0, TOP = 1, LEFT = 2, RIGHT = 3, NEAR = 4, FAR = 5 };

    // Not owned: the camera owns its frustum.
    Camera* camera = nullptr;
    Vec3 farTopRight;
    Vec3 farTopLeft;
    Vec3 farBottomRight;
    Vec3 farBottomLeft;
    Vec3 nearTopRight;
    Vec3 nearTopLeft;
    Vec3 nearBottomRight;
    Vec3 nearBottomLeft;
    Plane planes[6];
    const char* planeNames[6];

    // Stores the camera and leaves everything else zero; call update() before use.
    explicit Frustum(Camera* camera);

    // Recomputes corners and planes from the camera's current fields.
    void update();

    // planeIndex in 0..5 (PlaneIndex); the eight world-space corners in any order.
    FrustumResult classifyBoxPlane(int planeIndex, const Vec3 corners[8]) const;
    // OUTSIDE as soon as one plane has the whole box behind it; conservative, so a
    // box near an edge may come back INTERSECT but never wrongly OUTSIDE.
    FrustumResult classifyBox(const Vec3 corners[8]) const;
};
