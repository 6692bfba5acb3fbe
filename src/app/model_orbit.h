#pragma once

#include "camera/vec3.h"

#include <cstdint>

class Camera;

// The drift of the view on a model of one's own: the eye swings to and fro about the
// vertical axis through the model's centre, kSwingDegrees each way once every
// kSwingPeriodMs, so that the model stays in the middle of the view and the light,
// straight behind it at the start, shows past one side and then the other.
class ModelOrbit {
  public:
    static constexpr double kSwingDegrees = 35.0;
    static constexpr double kSwingPeriodMs = 120000.0;

    // A point on the axis of the swing.
    Vec3 pivot;
    // Milliseconds of animation since the start.
    double elapsedMs = 0.0;

    explicit ModelOrbit(Vec3 pivot) : pivot(pivot) {}

    // The turn about the axis, in degrees, `ms` milliseconds after the start.
    static double angleAt(double ms);
    // Animates by `ms` milliseconds: turns the camera's eye and center about the axis
    // by the change of angleAt, so that where keys and drags took the view is kept,
    // turned along. The caller updates the frustum.
    void advance(Camera& camera, int32_t ms);
    // Back to the start of the swing; the camera is put back by its caller.
    void reset() { elapsedMs = 0.0; }
};

// `point` turned by `degrees` about the vertical axis through `pivot` (positive from +z
// towards +x).
Vec3 turnedAbout(const Vec3& point, const Vec3& pivot, double degrees);
