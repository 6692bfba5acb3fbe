// The eye's drift: the shipped valley path and the Drift that moves the eye by it.
#include "app/drift.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// The frames of the first 35 minutes, as the drift moved the eye before it could turn:
// each frame added its frame time / 20 to the float z. The frames, and with them every
// capture and reference of those minutes, stay the same only if the eye's floats do.
TEST(ValleyDrift, MovesTheEyeToTheSameFloatsAsTheStraightDriftForThirtyFiveMinutes) {
    std::mt19937 random(23);
    std::uniform_int_distribution<int> jittered(1, 120);
    const std::vector<std::pair<const char*, std::function<int()>>> frameTimes = {
        {"33 ms", [] { return 33; }},
        {"1000 ms", [] { return 1000; }},
        {"1 to 120 ms", [&] { return jittered(random); }}};
    for (const auto& [name, next] : frameTimes) {
        SCOPED_TRACE(name);
        Drift drift;
        Vec3 eye(-10.0f, 0.0f, 60.0f);
        float straight = 60.0f;
        int mismatches = 0;
        while (drift.clock < kValleyOutwardMs) {
            const int ms = int(std::min<int64_t>(next(), kValleyOutwardMs - drift.clock));
            drift.advance(eye, ms);
            straight += float(ms) / 20.0;
            if (eye.z != straight && ++mismatches <= 3)
                ADD_FAILURE() << "after " << drift.clock << " ms: " << eye.z << " instead of "
                              << straight;
        }
        EXPECT_EQ(mismatches, 0);
        EXPECT_EQ(eye.x, -10.0f);
        EXPECT_EQ(eye.y, 0.0f);
    }
}

// Sampled every 100 ms over the outward leg and two whole back-and-forths: no step is
// faster than the drift's 50 units a second, no change of speed is abrupt, and the
// eye never leaves the stretch between the start and the far stop.
TEST(ValleyDrift, TurnsBackAtBothEndsWithoutAJumpOrAJolt) {
    const int64_t step = 100;
    const int64_t end = kValleyOutwardMs + int64_t(2 * valleyDriftPeriodMs());
    double previous = valleyDrift(0).z, previousSpeed = 50.0;
    double lowest = previous, highest = previous, largestStep = 0.0, largestJolt = 0.0;
    for (int64_t ms = step; ms <= end; ms += step) {
        const DriftOffset offset = valleyDrift(ms);
        EXPECT_EQ(offset.x, 0.0);
        EXPECT_EQ(offset.y, 0.0);
        const double speed = (offset.z - previous) * 1000.0 / double(step);
        largestStep = std::max(largestStep, std::abs(speed));
        largestJolt = std::max(largestJolt, std::abs(speed - previousSpeed));
        lowest = std::min(lowest, offset.z);
        highest = std::max(highest, offset.z);
        previous = offset.z;
        previousSpeed = speed;
    }
    EXPECT_LE(largestStep, 50.0 + 1e-6);
    // A half-turn takes 100 units a second of speed away in 3 minutes: at most about
    // 0.09 units a second from one sample to the next.
    EXPECT_LT(largestJolt, 0.1);
    EXPECT_GE(lowest, 0.0);
    EXPECT_NEAR(highest, valleyDriftReach(), 1e-6);
    EXPECT_LT(valleyDriftReach(), 105000.0 + 3000.0) << "the far stop leaves the valley";
}

TEST(ValleyDrift, ComesToRestAtTheFarStopAndAtTheStartAndRepeats) {
    // A second either side of a stop the eye is less than half a unit from it.
    const int64_t farStop = kValleyOutwardMs + kValleyTurnMs / 2;
    const int64_t nearStop = farStop + int64_t(std::llround(valleyDriftPeriodMs() / 2.0));
    for (int64_t ms : {-1000, 0, 1000}) {
        EXPECT_NEAR(valleyDrift(farStop + ms).z, valleyDriftReach(), 0.5) << ms;
        EXPECT_NEAR(valleyDrift(nearStop + ms).z, 0.0, 0.5) << ms;
    }
    EXPECT_NEAR(valleyDrift(farStop).z, valleyDriftReach(), 1e-9);
    // Every later back-and-forth is the first one again (to the half millisecond that
    // the rounded period leaves, at most 0.025 units).
    for (int64_t ms : {farStop + 60000, nearStop - 600000, nearStop + 1200000})
        EXPECT_NEAR(valleyDrift(ms + int64_t(std::llround(valleyDriftPeriodMs() * 3))).z,
                    valleyDrift(ms).z, 0.03)
            << ms;
}

// The drift moves the eye by its path's change, on top of what else moved it.
TEST(Drift, AddsThePathsChangeToWhereverTheEyeIs) {
    Drift drift;
    drift.path = [](int64_t ms) { return DriftOffset{double(ms), -2.0 * double(ms), 0.5}; };
    Vec3 eye(1.0f, 2.0f, 3.0f);
    drift.advance(eye, 10);
    EXPECT_EQ(eye, Vec3(11.0f, -18.0f, 3.0f));
    eye.x += 100.0f; // an arrow key
    drift.advance(eye, 0);
    EXPECT_EQ(eye, Vec3(111.0f, -18.0f, 3.0f));
    drift.advance(eye, 5);
    EXPECT_EQ(eye, Vec3(116.0f, -28.0f, 3.0f));
    EXPECT_EQ(drift.clock, 15);
    drift.restart();
    drift.advance(eye, 1);
    EXPECT_EQ(eye, Vec3(117.0f, -30.0f, 3.0f));
}

} // namespace
