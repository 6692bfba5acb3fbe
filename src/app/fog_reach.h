#pragma once

#include "camera/vec3.h"

class Model;
struct CornerBox;

// The linear fog of every frame: nothing nearer the eye than its start is fogged, and
// nothing beyond its end shows but in the fog's colour.
constexpr float kFogStart = 7000.0f;
constexpr float kFogEnd = 10000.0f;

// A sphere holding every corner a model draws, in the model's own coordinates. A
// negative radius stands for unknown bounds, which the fog always reaches.
struct BoundingSphere {
    Vec3 centre;
    float radius = -1.0f;
};

// The sphere about the centre of the box of the model's faces (their finite corners);
// unknown for a model without them.
BoundingSphere boundingSphereOf(const Model& model);
// The same, given the box of the model's finite corners (cornerBoxOf).
BoundingSphere boundingSphereOf(const Model& model, const CornerBox& box);

// Linear fog changes nothing nearer than its start: turns GL_FOG off for a draw whose
// sphere, where it is drawn in the world, lies within the start of `eye` (the camera's,
// which the view only turns about), and on otherwise. The frame turns it on again after
// its passes.
void enableFogIfReached(const BoundingSphere& sphere, const Vec3& eye);
