#include "app/model_orbit.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

double ModelOrbit::angleAt(double ms) {
    // At 30000 ms, a quarter period, the sine is 1 and the angle 35 degrees; at 90000 ms it is
    // -35.
    return kSwingDegrees * std::sin(2.0 * kPi * ms / kSwingPeriodMs);
}

Vec3 ModelOrbit::eyeAt(double ms) const {
    return turnedAbout(startEye, pivot, angleAt(ms));
}

void ModelOrbit::advance(Vec3& eye, int32_t ms) {
    if (ms == 0) return;
    const Vec3 before = eyeAt(clock);
    // Kept within one period, so that the clock loses no precision however long it runs.
    clock = std::fmod(clock + ms, kSwingPeriodMs);
    eye += eyeAt(clock) - before;
}

Vec3 turnedAbout(const Vec3& point, const Vec3& pivot, double degrees) {
    // Only x and z are turned; the height is the point's own.
    const Vec3 turned =
        turnedAboutVertical(Vec3(point.x - pivot.x, 0.0f, point.z - pivot.z), degrees);
    return {pivot.x + turned.x, point.y, pivot.z + turned.z};
}
