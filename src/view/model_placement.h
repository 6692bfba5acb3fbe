#pragma once

#include "camera/vec3.h"
#include "model/corner_box.h"
#include "view/orbit_pose.h"

#include <functional>
#include <vector>

class Model;

// The height of the ground at world (x, z).
using GroundHeight = std::function<float(float x, float z)>;

// The ground of `land` (a model drawn where it was read): the highest of its faces
// above or below (x, z); where no face lies over or under the point, its lowest corner,
// and for a model without faces `flat`. The faces are copied: the result does not
// refer to the model.
GroundHeight groundHeightOf(const Model& land, float flat);

// The directions outlineCornersOf seeks corners along: 64 of about unit length, spread
// evenly over the sphere (a Fibonacci lattice), about 25 degrees apart.
const std::vector<Vec3>& outlineDirections();

// The corners that make a model's outline seen from anywhere, relative to `centre`:
// for each of outlineDirections(), the first finite corner (in the groups' and faces'
// order) farthest along it, its reach d.x * u.x + d.y * u.y + d.z * u.z in float, each
// corner once. A view's outline reaches farthest out at corners of the model's convex
// hull, which these stand for to within about 2 % of the model's size.
std::vector<Vec3> outlineCornersOf(const Model& model, const Vec3& centre);

// A model of one's own placed in the scene, and the view it is first seen in.
struct ModelPlacement {
    // The centre of the placed model's box, which the view looks at and turns about.
    Vec3 centre;
    OrbitPose startPose;
    // What the model's positions were scaled by.
    float scale = 1.0f;
    // Of the placed model, relative to `centre`: its outline corners and the radius of
    // the sphere about the centre that holds every corner.
    std::vector<Vec3> outline;
    float radius = 0.0f;
    // The box of the placed model's finite corners, as cornerBoxOf has it.
    CornerBox box;
};

// The start view's turn about the model: its front (+z) and its side towards +x face
// the eye, so that a box shows two sides and its top (and, in the shipped scene, the
// river runs behind it).
constexpr double kStartYaw = 30.0;
// How steeply the start view looks down on the model's centre: kSteepestPitch on models
// at most kLowShape times as high as they are wide (a car, a board), kFlattestPitch on
// those kTallShape times as high or more (a tower, a pole, seen from a little above
// their middle), in between by the ratio's logarithm.
constexpr double kSteepestPitch = 30.0, kFlattestPitch = 10.0;
constexpr double kLowShape = 0.35, kTallShape = 2.5;

// The share of the view's width or height, whichever the model fills more of, that the
// placed model fills from its start view.
constexpr float kModelFill = 0.6f;
// No corner of the placed model comes nearer the edge of the view than this share of
// the way from the middle, from the start view's distance and tilt at any turn about it.
constexpr float kModelMostOfView = 0.9f;
// The distance from the start eye to the model's centre, whatever the model's size in
// its file: short enough that ten times as far the model still lies inside the fog's
// start, and the eye inside the sky.
constexpr float kModelEyeDistance = 550.0f;
// The eye keeps this height above the ground all round the model.
constexpr float kModelEyeClearance = 40.0f;
// Where a model of one's own stands in the shipped scene: on the long valley's floor
// between the river and the ridge on the right, with room all round for the eye's
// circle, which from ten times the start distance still lies under the sky.
constexpr float kModelSiteX = 0.0f, kModelSiteZ = 12000.0f;

// How steeply the start view looks down on a model `height` high whose corners lie
// within `width` / 2 of its vertical axis, in degrees.
double startPitchFor(double height, double width);

// Scales the model (read as it is written; before its partition) uniformly and moves it
// so that its box's centre stands over (siteX, siteZ) and its lowest corner on the
// highest ground under it, and returns its start view, for a view of vertical field
// `fovy` degrees and width / height `aspect`: kStartYaw, startPitchFor the model's shape
// (steeper where the ground under the eye's circle would otherwise come within
// kModelEyeClearance), kModelEyeDistance.
ModelPlacement placeModel(Model& model, const GroundHeight& ground, float siteX, float siteZ,
                          float fovy, float aspect);
