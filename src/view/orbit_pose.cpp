#include "view/orbit_pose.h"

#include <cmath>

namespace {

// The unit vector from the centre to the eye.
void towardsEye(const OrbitPose& pose, double out[3]) {
    const double yaw = radians(pose.yaw), pitch = radians(pose.pitch);
    out[0] = std::cos(pitch) * std::sin(yaw);
    out[1] = std::sin(pitch);
    out[2] = std::cos(pitch) * std::cos(yaw);
}

} // namespace

OrbitFrame frameOf(const OrbitPose& pose) {
    double back[3];
    towardsEye(pose, back);
    const double yaw = radians(pose.yaw), pitch = radians(pose.pitch);
    OrbitFrame frame;
    frame.forward = Vec3(float(-back[0]), float(-back[1]), float(-back[2]));
    frame.right = Vec3(float(std::cos(yaw)), 0.0f, float(-std::sin(yaw)));
    // right x forward, worked out: up leans away from the eye as the view looks down.
    frame.up = Vec3(float(-std::sin(pitch) * std::sin(yaw)), float(std::cos(pitch)),
                    float(-std::sin(pitch) * std::cos(yaw)));
    return frame;
}

Vec3 eyeOffsetOf(const OrbitPose& pose) {
    double back[3];
    towardsEye(pose, back);
    return Vec3(float(back[0] * pose.distance), float(back[1] * pose.distance),
                float(back[2] * pose.distance));
}
