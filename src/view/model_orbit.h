#pragma once

#include "app/drift.h"
#include "camera/vec3.h"

#include <cstdint>

// The drift of the view on a model of one's own: the eye swings to and fro on an arc
// about the vertical axis through the model's centre, kSwingDegrees each way once every
// kSwingPeriodMs, while the view keeps looking at the centre, so that the model stays in
// the middle of the view and the light, straight behind it at the start, shows past one
// side and then the other. The Engine's Drift runs it (path()).
class ModelOrbit {
  public:
    static constexpr double kSwingDegrees = 35.0;
    static constexpr double kSwingPeriodMs = 120000.0;

    // A point on the axis of the swing, and where the eye starts.
    Vec3 pivot;
    Vec3 startEye;

    ModelOrbit(Vec3 pivot, Vec3 startEye) : pivot(pivot), startEye(startEye) {}

    // The turn about the axis, in degrees, `ms` milliseconds after the start.
    static double angleAt(double ms);
    // Where the swing has taken the eye `ms` milliseconds after the start.
    Vec3 eyeAt(double ms) const;
    // The swing as a drift: the eye's offset from startEye, `ms` milliseconds after the
    // start. Holds a copy of this orbit.
    DriftPath path() const;
};

// `point` turned by `degrees` about the vertical axis through `pivot` (positive from +z
// towards +x).
Vec3 turnedAbout(const Vec3& point, const Vec3& pivot, double degrees);
