#pragma once

#include "camera/vec3.h"

#include <cstdint>

class Frustum;

// A look-at view with a symmetric perspective. Whoever writes a field directly
// (fovy, eye) must call frustum->update() afterwards so culling sees the change.
class Camera {
  public:
    Vec3 eye;
    Vec3 center;
    Vec3 up;
    // Vertical field of view in degrees; unbounded.
    float fovy;
    float aspect;
    float zNear;
    float zFar;
    // Owned; created by the constructor and never replaced.
    Frustum* frustum;

    // eye must differ from center. Up is +y, fovy 55, aspect 4/3; the frustum is
    // computed before returning.
    Camera(Vec3 eye, Vec3 center, float zNear, float zFar);
    ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // keys: SDL key state array indexed by SDL key code. The arrow keys move eye and
    // center together by 0.1 units per millisecond of frameTime.
    void moveByKeys(const uint8_t* keys);
    // dx, dy: pointer movement in pixels, one pixel per degree. Turns center about
    // the world's vertical axis through the origin (dx < 0 turns the view right), then
    // tilts the view about its own horizontal axis through the eye (dy < 0, dragging
    // down, raises it), keeping it within 89 degrees of the horizon.
    void rotateByMouse(int32_t dx, int32_t dy);
};
