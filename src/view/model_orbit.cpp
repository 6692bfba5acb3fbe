#include "view/model_orbit.h"

#include <cmath>

double ModelOrbit::angleAt(double ms) {
    return kSwingDegrees * std::sin(2.0 * kPi * ms / kSwingPeriodMs);
}

Vec3 ModelOrbit::eyeAt(double ms) const {
    return turnedAbout(startEye, pivot, angleAt(ms));
}

DriftPath ModelOrbit::path() const {
    return [orbit = *this](int64_t ms) {
        // Within one period, so that the angle loses no precision however long it runs.
        const Vec3 at = orbit.eyeAt(std::fmod(double(ms), kSwingPeriodMs));
        return DriftOffset{double(at.x) - orbit.startEye.x, double(at.y) - orbit.startEye.y,
                           double(at.z) - orbit.startEye.z};
    };
}

Vec3 turnedAbout(const Vec3& point, const Vec3& pivot, double degrees) {
    const Vec3 turned =
        turnedAboutVertical(Vec3(point.x - pivot.x, 0.0f, point.z - pivot.z), degrees);
    return {pivot.x + turned.x, point.y, pivot.z + turned.z};
}
