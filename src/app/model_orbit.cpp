#include "app/model_orbit.h"

#include "camera/camera.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

double ModelOrbit::angleAt(double ms) {
    return kSwingDegrees * std::sin(2.0 * kPi * ms / kSwingPeriodMs);
}

void ModelOrbit::advance(Camera& camera, int32_t ms) {
    if (ms == 0) return;
    const double before = angleAt(elapsedMs);
    // Kept within one period, so that the clock loses no precision however long it runs.
    elapsedMs = std::fmod(elapsedMs + ms, kSwingPeriodMs);
    const double turn = angleAt(elapsedMs) - before;
    camera.eye = turnedAbout(camera.eye, pivot, turn);
    camera.center = turnedAbout(camera.center, pivot, turn);
}

Vec3 turnedAbout(const Vec3& point, const Vec3& pivot, double degrees) {
    const Vec3 turned =
        turnedAboutVertical(Vec3(point.x - pivot.x, 0.0f, point.z - pivot.z), degrees);
    return {pivot.x + turned.x, point.y, pivot.z + turned.z};
}
