#pragma once

#include "camera/vec3.h"
#include "view/model_placement.h"
#include "view/orbit_pose.h"

#include <vector>

// A place of the light and the radius its sphere is drawn at, scene units.
struct LightPlace {
    Vec3 centre;
    float radius = 0.0f;
};

// Where the light stands for a view of a model of one's own: in the middle of the view
// across, just above the highest the model's outline reaches while the eye goes once
// round the model at the view's tilt and distance, and behind the model. So the light
// keeps its place on screen as the eye goes round, and the shafts stream past the
// model's upper outline whatever its shape. Its sphere is drawn to the same size in the
// view however far it stands.
class ModelLight {
  public:
    // The tangent of the angle the light sphere's radius takes up in the view.
    static constexpr double kSpread = 0.025;

    // `outline`: the model's outline corners relative to its centre (outlineCornersOf);
    // `modelRadius`: the sphere about the centre holding the model. Scene units.
    ModelLight(std::vector<Vec3> outline, float modelRadius);

    // The light for the eye of `pose` about `centre`, seen with a vertical field of view
    // of `fovy` degrees. Where the ground would hide it, it comes nearer the eye along
    // the same line of sight.
    LightPlace placeFor(const Vec3& centre, const OrbitPose& pose, double fovy,
                        const GroundHeight& ground);

    // The highest any outline corner reaches above the middle of the view as the eye
    // goes once round the centre at `pitch` degrees and `distance`: the greatest ratio
    // of height in the view to depth ahead of the eye. Infinite when a corner comes to
    // lie at or behind the eye.
    double highestOverTurn(double pitch, double distance) const;

  private:
    std::vector<Vec3> outline;
    float modelRadius;
    // highestOverTurn of the last pose, which changes only with the tilt and distance.
    double cachedPitch = 0.0, cachedDistance = -1.0, cachedHighest = 0.0;
};
