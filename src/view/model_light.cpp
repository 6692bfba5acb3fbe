#include "view/model_light.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The turns about the model at which its outline is measured, this many degrees apart.
constexpr double kTurnStep = 5.0;
// Between the light sphere's edge and the outline, as a share of the view's height from
// its middle: the sphere and the brightest of its glare clear the outline, also between
// the turns measured.
constexpr double kClearOfOutline = 0.08;
// The light stays this share of the view's height from the middle short of its edge.
constexpr double kWithinView = 0.92;
// The sphere's centre keeps this many of its radii above the ground.
constexpr double kAboveGround = 1.5;
// The light comes at most this share of the way from the place the ground hides to the
// eye.
constexpr double kNearestShare = 0.1;

} // namespace

ModelLight::ModelLight(std::vector<Vec3> outline, float modelRadius)
    : outline(std::move(outline)), modelRadius(modelRadius) {}

double ModelLight::highestOverTurn(double pitch, double distance) const {
    double highest = -std::numeric_limits<double>::infinity();
    for (double turn = 0.0; turn < 360.0; turn += kTurnStep) {
        const OrbitPose pose{turn, pitch, distance};
        const OrbitFrame frame = frameOf(pose);
        const Vec3 eye = eyeOffsetOf(pose);
        for (const Vec3& corner : outline) {
            const Vec3 d = corner - eye;
            const double depth = d.dot(frame.forward);
            if (!(depth > 1e-6 * distance)) return std::numeric_limits<double>::infinity();
            highest = std::max(highest, double(d.dot(frame.up)) / depth);
        }
    }
    return highest;
}

LightPlace ModelLight::placeFor(const Vec3& centre, const OrbitPose& pose, double fovy,
                                const GroundHeight& ground) {
    if (pose.pitch != cachedPitch || pose.distance != cachedDistance) {
        cachedHighest = highestOverTurn(pose.pitch, pose.distance);
        cachedPitch = pose.pitch;
        cachedDistance = pose.distance;
    }
    const double tanHalfHeight = std::tan(radians(fovy) / 2.0);
    const double height = std::min(cachedHighest + kSpread + kClearOfOutline * tanHalfHeight,
                                   kWithinView * tanHalfHeight - kSpread);
    const OrbitFrame frame = frameOf(pose);
    const Vec3 eye = centre + eyeOffsetOf(pose);
    const Vec3 sight = frame.forward + frame.up * float(height);
    // The whole sphere behind the model's.
    double depth = (pose.distance + modelRadius) / (1.0 - kSpread);
    auto clear = [&](double along) {
        const Vec3 at = eye + sight * float(along);
        return at.y - ground(at.x, at.z) >= kAboveGround * kSpread * along;
    };
    if (ground && !clear(depth)) {
        // Bisected between a place near the eye, which is above the ground, and the one
        // the ground hides.
        double nearer = kNearestShare * depth, farther = depth;
        for (int step = 0; step < 16; ++step) {
            const double middle = 0.5 * (nearer + farther);
            (clear(middle) ? nearer : farther) = middle;
        }
        depth = nearer;
    }
    return {eye + sight * float(depth), float(kSpread * depth)};
}
