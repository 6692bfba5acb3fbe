#include "camera/camera.h"

#include "app/frame_state.h"
#include "camera/frustum.h"

#include <SDL_keysym.h>

#include <algorithm>
#include <cmath>

namespace {

const double pi = 3.141592653589793;
const double quarterTurn = 1.5707963267948966;

// 0.1 units per millisecond; the scaled component is rounded to float before the
// frame time multiplies it.
Vec3 stepFor(const Vec3& v) {
    const float ms = static_cast<float>(frameTime);
    return {static_cast<float>(v.x * 0.1) * ms, static_cast<float>(v.y * 0.1) * ms,
            static_cast<float>(v.z * 0.1) * ms};
}

// Turns about the vertical axis in double; the height is kept as it is, which is why
// the sideways moves also change the height of a camera looking up or down.
Vec3 turned(const Vec3& d, double theta) {
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    return {static_cast<float>(d.x * c - d.z * s), d.y, static_cast<float>(d.x * s + d.z * c)};
}

// The point looked at after raising the view by `radians` about the camera's own
// horizontal axis through the eye: the heading and the distance stay, the elevation
// above the horizon changes. Straight up or down that axis would turn round, and the
// sense of the drag with it, so the view stays within 89 degrees of the horizon; a
// view already straight up or down has no heading to keep and stays as it is.
Vec3 tilted(const Vec3& eye, const Vec3& center, double radians) {
    const double mostElevation = 89.0 * pi / 180.0;
    const double x = double(center.x) - eye.x;
    const double y = double(center.y) - eye.y;
    const double z = double(center.z) - eye.z;
    const double across = std::sqrt(x * x + z * z);
    if (across == 0.0) return center;
    const double length = std::sqrt(across * across + y * y);
    const double elevation =
        std::clamp(std::atan2(y, across) + radians, -mostElevation, mostElevation);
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
    if (keys[SDLK_LEFT]) {
        const Vec3 m = stepFor(turned((center - eye).normalised(), quarterTurn));
        eye -= m;
        center -= m;
        frustum->update();
    }
    if (keys[SDLK_RIGHT]) {
        const Vec3 m = stepFor(turned((center - eye).normalised(), -quarterTurn));
        eye -= m;
        center -= m;
        frustum->update();
    }
}

void Camera::rotateByMouse(int32_t dx, int32_t dy) {
    if (dx == 0 && dy == 0) return;

    const double a = -static_cast<double>(dx) * pi / 180.0;
    const double cx = center.x;
    const double cz = center.z;
    center.x = static_cast<float>(cx * std::cos(a) - cz * std::sin(a));
    center.z = static_cast<float>(cx * std::sin(a) + cz * std::cos(a));

    if (dy != 0) center = tilted(eye, center, -static_cast<double>(dy) * pi / 180.0);
    frustum->update();
}
