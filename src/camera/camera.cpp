#include "camera/camera.h"

#include "app/frame_state.h"
#include "camera/frustum.h"

#include <SDL_keysym.h>

#include <algorithm>
#include <cmath>

namespace {

// 0.1 units per millisecond; the scaled component is rounded to float before the
// frame time multiplies it.
Vec3 stepFor(const Vec3& v) {
    const float ms = static_cast<float>(frameTime);
    return {static_cast<float>(v.x * 0.1) * ms, static_cast<float>(v.y * 0.1) * ms,
            static_cast<float>(v.z * 0.1) * ms};
}

// The point looked at after raising the view by `turn` radians about the camera's own
// horizontal axis through the eye: the heading and the distance stay, the elevation
// above the horizon changes. Straight up or down that axis would turn round, and the
// sense of the drag with it, so the view stays within 89 degrees of the horizon; a
// view already straight up or down has no heading to keep and stays as it is.
Vec3 tilted(const Vec3& eye, const Vec3& center, double turn) {
    const double mostElevation = radians(89.0);
    const double x = double(center.x) - eye.x;
    const double y = double(center.y) - eye.y;
    const double z = double(center.z) - eye.z;
    const double across = std::sqrt(x * x + z * z);
    if (across == 0.0) return center;
    const double length = std::sqrt(across * across + y * y);
    const double elevation =
        std::clamp(std::atan2(y, across) + turn, -mostElevation, mostElevation);
    const double scale = length * std::cos(elevation) / across;
    return {static_cast<float>(eye.x + x * scale),
            static_cast<float>(eye.y + length * std::sin(elevation)),
            static_cast<float>(eye.z + z * scale)};
}

} // namespace

Camera::Camera(Vec3 eye, Vec3 center, float zNear, float zFar)
    : eye(eye), center(center), up(0.0f, 1.0f, 0.0f), fovy(55.0f), aspect(4.0f / 3.0f),
      zNear(zNear), zFar(zFar), frustum(new Frustum(this)) {
    frustum->update();
}

Camera::~Camera() {
    delete frustum;
}

void Camera::moveByKeys(const uint8_t* keys) {
    if (keys[SDLK_UP]) {
        const Vec3 m = stepFor((center - eye).normalised());
        eye += m;
        center += m;
        frustum->update();
    }
    if (keys[SDLK_DOWN]) {
        const Vec3 m = stepFor((center - eye).normalised());
        eye -= m;
        center -= m;
        frustum->update();
    }
    // The view turned a quarter about the vertical, its height kept as it is: which is
    // why the sideways moves also change the height of a camera looking up or down.
    if (keys[SDLK_LEFT]) {
        const Vec3 m = stepFor(turnedAboutVertical((center - eye).normalised(), -90.0));
        eye -= m;
        center -= m;
        frustum->update();
    }
    if (keys[SDLK_RIGHT]) {
        const Vec3 m = stepFor(turnedAboutVertical((center - eye).normalised(), 90.0));
        eye -= m;
        center -= m;
        frustum->update();
    }
}

void Camera::rotateByMouse(int32_t dx, int32_t dy) {
    if (dx == 0 && dy == 0) return;

    // A degree a pixel, about the vertical through the origin rather than the eye.
    center = turnedAboutVertical(center, dx);
    if (dy != 0) center = tilted(eye, center, radians(-static_cast<double>(dy)));
    frustum->update();
}
