#pragma once

#include "camera/vec3.h"
#include "view/model_light.h"
#include "view/model_placement.h"
#include "view/orbit_pose.h"

#include <cstdint>

// What the view of a model of one's own shows in a frame: the camera's eye and the point
// it looks at, and where the light stands and how large it is drawn.
struct OrbitView {
    Vec3 eye, center, light;
    float lightRadius = 0.0f;
};

// The eye's way about a model of one's own, as model viewers go: a turntable that takes
// the eye once round the model every kTurnPeriodMs of animation time, the left drag
// turning it about the model's centre and tilting it, the wheel bringing it closer or
// farther; the light goes round with the eye, so that it keeps its place on screen and
// the model always stands against it. The arrow keys carry the eye and the point it
// looks at along together, as in the scene. The eye never comes down to the ground: a
// tilt that would take it there is raised until it clears it.
class ModelOrbit {
  public:
    static constexpr double kTurnPeriodMs = 120000.0;
    // The most the eye tilts above or below the centre's horizontal plane, in degrees.
    static constexpr double kMostTilt = 80.0;
    // A notch of the wheel takes the eye to this share of its distance, or back again.
    static constexpr double kNotchCloser = 0.85;
    // The nearest the eye comes, as a share of the model sphere's radius; the farthest,
    // as a share of the start distance.
    static constexpr double kNearestOfRadius = 1.05;
    static constexpr double kFarthestOfStart = 10.0;

    // `ground`: under the eye and the light.
    ModelOrbit(const ModelPlacement& placed, GroundHeight ground);

    // The placed model's centre, where the view starts, and the range of the wheel.
    Vec3 modelCentre;
    OrbitPose startPose;
    double nearest = 0.0;
    double farthest = 0.0;

    // The pointer moved `right` and `down` pixels with the left button held: the model
    // turns with it, one degree a pixel, across about the vertical and down and up
    // towards the eye (the eye rises as the pointer comes down).
    void drag(int32_t right, int32_t down);
    // `closer` notches of the wheel towards the model (negative: away from it).
    void wheel(int32_t closer);
    // The arrow keys moved the eye and the point it looks at by `by`.
    void pan(const Vec3& by);
    // Runs the turntable on by `ms` milliseconds of animation time.
    void advance(int32_t ms);
    // Back to the start view, the turntable at its start.
    void restart();

    // The pose of this frame: the drags, the wheel and the turntable, raised off the
    // ground where it would come within kModelEyeClearance of it.
    OrbitPose pose() const;
    // The frame's view with a vertical field of view of `fovy` degrees.
    OrbitView viewFor(double fovy);

  private:
    // The start pose as the drags and the wheel left it.
    OrbitPose held;
    // Milliseconds the turntable has run.
    int64_t clock = 0;
    Vec3 panned;
    GroundHeight ground;
    ModelLight light;
};
