#pragma once

#include "camera/vec3.h"

#include <cstdint>
#include <functional>

// How far the drift has carried the eye from where it started, in scene units; in
// double, so that the step of one frame keeps its precision however far the eye is.
struct DriftOffset {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// A drift: the eye's offset from its start after `ms` milliseconds of drift time (0 or
// more). A path should be continuous: the eye moves by its change from frame to frame.
using DriftPath = std::function<DriftOffset(int64_t ms)>;

// The shipped scene's drift: along +z at 50 units a second for 35 minutes, down the
// valley; then back and forth between there and the start, each end a half-turn of
// kValleyTurnMs in which the speed eases down to nothing and up again the other way.
DriftOffset valleyDrift(int64_t ms);
constexpr int64_t kValleyOutwardMs = 35 * 60 * 1000;
constexpr int64_t kValleyTurnMs = 3 * 60 * 1000;
// The farthest the valley drift goes from the start along +z, at the middle of the
// turn that ends each outward leg.
double valleyDriftReach();
// The time from one far turn of the valley drift to the next, in milliseconds.
double valleyDriftPeriodMs();

// Where the animation carries the eye. Its clock counts unpaused animation time, so
// the pause stops the drift; Backspace sets it back to 0 with the eye.
class Drift {
  public:
    DriftPath path = valleyDrift;
    // Milliseconds of drift so far.
    int64_t clock = 0;

    // Runs the clock on by `ms` and moves `eye` by the path's change over them, so that
    // the drift adds to wherever the keys and the mouse have taken the eye.
    void advance(Vec3& eye, int64_t ms);
    void restart() { clock = 0; }
};
