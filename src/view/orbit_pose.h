#pragma once

#include "camera/vec3.h"

// Where the eye stands about a model, looking at its centre: the turn of the eye about
// the vertical through the centre, its height in degrees above the centre's horizontal
// plane and its distance.
struct OrbitPose {
    // Degrees, positive from +z towards +x (as turnedAboutVertical turns): at 0 the eye
    // stands on the +z side looking along -z.
    double yaw = 0.0;
    // Degrees; positive looks down on the centre.
    double pitch = 0.0;
    // Scene units.
    double distance = 1.0;
};

// The unit vectors of the view from a pose: forward from the eye to the centre, right
// across the view (level, as the camera's up is +y) and up within it.
struct OrbitFrame {
    Vec3 forward, right, up;
};
OrbitFrame frameOf(const OrbitPose& pose);

// The eye's place relative to the centre (in double, rounded once).
Vec3 eyeOffsetOf(const OrbitPose& pose);
