#pragma once

#include "app/shaft_parameters.h"
#include "camera/vec3.h"

// What Backspace brings back: the values the start-up gave the camera, the four
// light-shaft parameters and the craft, before the first frame moved anything.
struct StartState {
    bool hasCamera = false;
    Vec3 eye;
    Vec3 center;
    Vec3 up;
    float fovy = 0.0f;
    bool hasCraft = false;
    Vec3 craftPosition;
    float craftAngle = 0.0f;
    // In the order of kShaftParameters.
    float shaftParameters[kShaftParameterCount] = {};
};
