#include "app/drift.h"

#include <cmath>

namespace {

// 50 units a second. Divided rather than multiplied by 0.05, which binary floating
// point cannot hold: the first 35 minutes then move the eye, frame by frame, to the
// very floats that the drift gave before it turned.
const double kMsPerUnit = 20.0;

// Out to the far turn, then, after it, the return leg down to the near turn and the
// next outward leg. A half-turn whose speed follows a cosine from +v to -v over T goes
// out vT/pi and back again; the near turn's leg ends that far from the start, so that
// the eye comes to rest exactly where it began.
const double kFarTurnStart = double(kValleyOutwardMs) / kMsPerUnit;
const double kTurnReach = double(kValleyTurnMs) / kMsPerUnit / kPi;
const double kNearTurnStart = kTurnReach;
const double kLegMs = (kFarTurnStart - kNearTurnStart) * kMsPerUnit;

// Offset along z within a half-turn that starts at `from` moving towards `sense`,
// `ms` into it.
double turned(double from, double sense, double ms) {
    return from + sense * kTurnReach * std::sin(kPi * ms / double(kValleyTurnMs));
}

} // namespace

DriftOffset valleyDrift(int64_t ms) {
    DriftOffset offset;
    if (ms <= kValleyOutwardMs) {
        offset.z = double(ms) / kMsPerUnit;
        return offset;
    }
    const double turn = double(kValleyTurnMs);
    double s = std::fmod(double(ms - kValleyOutwardMs), valleyDriftPeriodMs());
    if (s < turn) {
        offset.z = turned(kFarTurnStart, +1.0, s);
    } else if ((s -= turn) < kLegMs) {
        offset.z = kFarTurnStart - s / kMsPerUnit;
    } else if ((s -= kLegMs) < turn) {
        offset.z = turned(kNearTurnStart, -1.0, s);
    } else {
        offset.z = kNearTurnStart + (s - turn) / kMsPerUnit;
    }
    return offset;
}

double valleyDriftReach() {
    return kFarTurnStart + kTurnReach;
}

double valleyDriftPeriodMs() {
    return 2.0 * double(kValleyTurnMs) + 2.0 * kLegMs;
}

void Drift::advance(Vec3& eye, int64_t ms) {
    const DriftOffset from = path(clock);
    clock += ms;
    const DriftOffset to = path(clock);
    // Each step is added in double and rounded once, as a float field of the eye is.
    eye.x = static_cast<float>(eye.x + (to.x - from.x));
    eye.y = static_cast<float>(eye.y + (to.y - from.y));
    eye.z = static_cast<float>(eye.z + (to.z - from.z));
}
