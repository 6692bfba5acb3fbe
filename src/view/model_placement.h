#pragma once

#include "camera/vec3.h"

#include <functional>

class Model;

// The height of the ground at world (x, z).
using GroundHeight = std::function<float(float x, float z)>;

// The ground of `land` (a model drawn where it was read): the highest of its faces
// above or below (x, z); where no face lies over or under the point, its lowest corner,
// and for a model without faces `flat`. The faces are copied: the result does not
// refer to the model.
GroundHeight groundHeightOf(const Model& land, float flat);

// The start view of a model of one's own: from `eye`, looking at `center` (the centre of
// the placed model's box) with the light straight behind it, the model stands whole in
// the middle of the frame on the ground.
struct ModelPlacement {
    Vec3 eye;
    Vec3 center;
    // What the model's positions were scaled by (after the turn).
    float scale = 1.0f;
};

// A model is turned this far about the vertical before it is placed, so that its front
// and one side face the start view: a box shows two faces, a model flat in a vertical
// plane shows whichever way that plane lies.
constexpr double kModelTurnDegrees = 30.0;

// The share of the view's width or height, whichever the model fills more of, that the
// placed model fills from its start view.
constexpr float kModelFill = 0.6f;
// No corner of the placed model lies nearer the edge of the start view than this share
// of the way from the middle.
constexpr float kModelMostOfView = 0.9f;
// The distance from the start eye to the model's centre: the size of the scene's own
// things, whatever the model's size in its file.
constexpr float kModelEyeDistance = 1200.0f;
// The eye keeps this height above the ground, also along the whole swing of the drift.
constexpr float kModelEyeClearance = 60.0f;

// Turns the model (read as it is written; before its partition) by kModelTurnDegrees,
// scales it uniformly and moves it, and returns its start view, for a view of vertical
// field `fovy` degrees and width / height `aspect`. The model stands in front of the
// light along +z, beneath it unless its box would then reach past x `keepLeftOf`
// (where something else passes), the view rising towards the light as steeply as the
// eye's clearance allows: from 7 to 12 degrees (the ground shows below the model, the
// light stays short of the fog). A model too low for the eye to see it against the
// light from above the ground even at the least rise is lifted off the ground.
ModelPlacement placeModel(Model& model, const Vec3& light, const GroundHeight& ground, float fovy,
                          float aspect, float keepLeftOf);
