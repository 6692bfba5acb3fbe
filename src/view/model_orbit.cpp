/*
 * Input changes only the held pose, the clock and the pan offset; the turntable's turn and any
 * lift off the ground are worked out afresh for each frame. viewFor takes one pose and derives
 * both eye and light from it, so the two agree within a frame.
 */
#include "view/model_orbit.h"

#include <algorithm>
#include <cmath>

// `farthest` is never below `nearest`, so the clamp in wheel has a valid range; it relies on
// `nearest` being declared first.
ModelOrbit::ModelOrbit(const ModelPlacement& placed, GroundHeight ground)
    : modelCentre(placed.centre), startPose(placed.startPose),
      nearest(kNearestOfRadius * placed.radius),
      farthest(std::max(kFarthestOfStart * placed.startPose.distance, nearest)),
      held(placed.startPose), ground(std::move(ground)), light(placed.outline, placed.radius) {}

void ModelOrbit::drag(int32_t right, int32_t down) {
    // Wrapped to within 180 degrees either way: from 170, a drag of 30 to the left gives 200, kept
    // as -160.
    held.yaw = std::remainder(held.yaw - right, 360.0);
    held.pitch = std::clamp(held.pitch + down, -kMostTilt, kMostTilt);
}

void ModelOrbit::wheel(int32_t closer) {
    // Two notches closer multiply the distance by 0.7225; a negative count divides, so opposite
    // notches cancel unless a limit was met.
    held.distance = std::clamp(held.distance * std::pow(kNotchCloser, closer), nearest, farthest);
}

void ModelOrbit::pan(const Vec3& by) {
    panned += by;
}

void ModelOrbit::advance(int32_t ms) {
    clock += ms;
}

void ModelOrbit::restart() {
    held = startPose;
    clock = 0;
    panned = Vec3();
}

OrbitPose ModelOrbit::pose() const {
    OrbitPose turned = held;
    // Within one period, so that the turn loses no precision however long it runs.
    turned.yaw += 360.0 * std::fmod(double(clock), kTurnPeriodMs) / kTurnPeriodMs;
    // Calling an empty GroundHeight would throw, so without ground the tilt stays as held.
    if (!ground) return turned;
    const Vec3 centre = modelCentre + panned;
    auto clears = [&](double pitch) {
        const Vec3 eye = centre + eyeOffsetOf(OrbitPose{turned.yaw, pitch, turned.distance});
        return eye.y - ground(eye.x, eye.z) >= kModelEyeClearance;
    };
    if (clears(turned.pitch) || turned.pitch >= kMostTilt) return turned;
    // The least tilt that clears the ground, to a hundredth of a degree.
    double low = turned.pitch, high = kMostTilt;
    // Halving keeps `low` at a tilt that fails and `high` at one that clears, or at kMostTilt,
    // which is taken untested; a span of 160 degrees needs 14 halvings.
    while (high - low > 0.01) {
        const double middle = 0.5 * (low + high);
        (clears(middle) ? high : low) = middle;
    }
    turned.pitch = high;
    return turned;
}

OrbitView ModelOrbit::viewFor(double fovy) {
    const OrbitPose now = pose();
    OrbitView view;
    view.center = modelCentre + panned;
    view.eye = view.center + eyeOffsetOf(now);
    // The pan is left out here, so the light stays with the model while the eye and its target
    // move away.
    const LightPlace place = light.placeFor(modelCentre, now, fovy, ground);
    view.light = place.centre;
    view.lightRadius = place.radius;
    return view;
}
