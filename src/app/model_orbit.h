#pragma once

#include "camera/vec3.h"

#include <cstdint>

// The drift of the view on a model of one's own: the eye swings to and fro on an arc
// about the vertical axis through the model's centre, kSwingDegrees each way once every
// kSwingPeriodMs, while the view keeps looking at the centre, so that the model stays in
// the middle of the view and the light, straight behind it at the start, shows past one
// side and then the other. Its clock counts unpaused animation time.
class ModelOrbit {
  public:
    static constexpr double kSwingDegrees = 35.0;
    static constexpr double kSwingPeriodMs = 120000.0;

    // A point on the axis of the swing, and where the eye starts.
    Vec3 pivot;
    Vec3 startEye;
    // Milliseconds of animation since the start, within one period.
    double clock = 0.0;

    ModelOrbit(Vec3 pivot, Vec3 startEye) : pivot(pivot), startEye(startEye) {}

    // The turn about the axis, in degrees, `ms` milliseconds after the start.
    static double angleAt(double ms);
    // Where the swing has taken the eye `ms` milliseconds after the start.
    Vec3 eyeAt(double ms) const;
    // Runs the clock on by `ms` and moves `eye` by the swing's change over them, so that
    // the swing adds to wherever the keys and the mouse have taken the eye.
    void advance(Vec3& eye, int32_t ms);
    // Back to the start of the swing; the eye is put back by the caller.
    void restart() { clock = 0.0; }
};

// `point` turned by `degrees` about the vertical axis through `pivot` (positive from +z
// towards +x).
Vec3 turnedAbout(const Vec3& point, const Vec3& pivot, double degrees);
