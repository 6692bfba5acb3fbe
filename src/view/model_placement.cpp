#include "view/model_placement.h"

#include "model/corner_box.h"
#include "model/model.h"
#include "view/model_orbit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The least and greatest rise of the start view towards the light, in degrees: at
// less the light would lie in the fog, at more the ground would leave the frame.
constexpr double kLowestRise = 7.0;
constexpr double kHighestRise = 12.0;
// Corners stay ahead of the eye by this share of its distance from the model's centre:
// well beyond the near plane, whatever the scale.
constexpr double kNearestShare = 0.05;

// The unit vectors of a view along `forward`, up +y.
struct ViewFrame {
    Vec3 forward, right, up;

    explicit ViewFrame(const Vec3& towards) : forward(towards.normalised()) {
        right = forward.cross(Vec3(0.0f, 1.0f, 0.0f)).normalised();
        up = right.cross(forward);
    }
};

// The corners of the model's faces, each position once, from the centre of their box.
std::vector<Vec3> cornersAbout(const Model& model, const Vec3& centre) {
    std::vector<Vec3> corners;
    forEachFiniteCorner(model, [&](const Vec3& corner) { corners.push_back(corner - centre); });
    auto order = [](const Vec3& a, const Vec3& b) {
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
    };
    std::sort(corners.begin(), corners.end(), order);
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    return corners;
}

// The distance from the model's centre, in the model's own units, at which a view along
// `frame` sees the model fill kModelFill of its width or height with every corner
// within kModelMostOfView of the middle, or farther when the corners ask for it.
double fittingDistance(const std::vector<Vec3>& corners, const ViewFrame& frame,
                       double tanHalfHeight, double tanHalfWidth) {
    // Each corner across, up and along the view.
    std::vector<double> across(corners.size()), up(corners.size()), along(corners.size());
    double nearest = 0.0, farthest = 0.0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vec3& d = corners[i];
        across[i] = d.dot(frame.right);
        up[i] = d.dot(frame.up);
        along[i] = d.dot(frame.forward);
        nearest = std::max(nearest, -along[i]);
        farthest = std::max(farthest, std::hypot(double(d.x), double(d.y), double(d.z)));
    }
    auto fits = [&](double distance) {
        double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
        for (size_t i = 0; i < corners.size(); ++i) {
            const double depth = along[i] + distance;
            if (depth < kNearestShare * distance) return false;
            const double x = across[i] / (depth * tanHalfWidth);
            const double y = up[i] / (depth * tanHalfHeight);
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
        const double fill = std::max(right - left, top - bottom) / 2.0;
        const double reach = std::max(std::max(-left, right), std::max(-bottom, top));
        return fill <= kModelFill && reach <= kModelMostOfView;
    };
    // Every corner is ahead beyond `low`; from `high` on the model fits.
    double low = nearest / (1.0 - kNearestShare);
    double high = std::max(2.0 * low, farthest);
    if (!(high > 0.0) || !std::isfinite(high)) return 1.0;
    while (!fits(high))
        high *= 2.0;
    // To a millionth of the distance: far finer than a pixel.
    while (high - low > 1e-6 * high) {
        const double middle = 0.5 * (low + high);
        (fits(middle) ? high : low) = middle;
    }
    return high;
}

// The highest ground under any of nine points spread over the rectangle.
float groundUnder(const GroundHeight& ground, float x, float z, float halfX, float halfZ) {
    float highest = -std::numeric_limits<float>::infinity();
    for (int i = -1; i <= 1; ++i)
        for (int k = -1; k <= 1; ++k)
            highest = std::max(highest, ground(x + i * halfX, z + k * halfZ));
    return highest;
}

// The highest ground under the eye along the whole swing of the drift about `pivot`.
float groundAlongSwing(const GroundHeight& ground, const Vec3& eye, const Vec3& pivot) {
    float highest = -std::numeric_limits<float>::infinity();
    for (int i = -4; i <= 4; ++i) {
        const Vec3 at = turnedAbout(eye, pivot, ModelOrbit::kSwingDegrees * i / 4.0);
        highest = std::max(highest, ground(at.x, at.z));
    }
    return highest;
}

} // namespace

GroundHeight groundHeightOf(const Model& land, float flat) {
    // The faces seen from above: x, z and y of each corner.
    std::vector<Vec3> corners;
    float lowest = std::numeric_limits<float>::infinity();
    forEachFiniteCorner(land, [&](const Vec3& p) { lowest = std::min(lowest, p.y); });
    for (const FaceGroup* group : land.groups)
        for (const Face* face : group->faces)
            if (isFinite(face->positions[0]) && isFinite(face->positions[1]) &&
                isFinite(face->positions[2]))
                corners.insert(corners.end(), face->positions, face->positions + 3);
    const float elsewhere = std::isfinite(lowest) ? lowest : flat;
    return [corners = std::move(corners), elsewhere](float x, float z) {
        float highest = -std::numeric_limits<float>::infinity();
        for (size_t i = 0; i < corners.size(); i += 3) {
            const Vec3 &a = corners[i], &b = corners[i + 1], &c = corners[i + 2];
            // Barycentric weights of (x, z) in the triangle's shadow on the ground plane.
            const double area = double(b.x - a.x) * (c.z - a.z) - double(c.x - a.x) * (b.z - a.z);
            if (area == 0.0) continue;
            const double wb =
                (double(x - a.x) * (c.z - a.z) - double(c.x - a.x) * (z - a.z)) / area;
            const double wc =
                (double(b.x - a.x) * (z - a.z) - double(x - a.x) * (b.z - a.z)) / area;
            const double wa = 1.0 - wb - wc;
            if (wa < 0.0 || wb < 0.0 || wc < 0.0) continue;
            highest = std::max(highest, float(wa * a.y + wb * b.y + wc * c.y));
        }
        return std::isfinite(highest) ? highest : elsewhere;
    };
}

ModelPlacement placeModel(Model& model, const Vec3& light, const GroundHeight& ground, float fovy,
                          float aspect, float keepLeftOf) {
    model.transform(kModelTurnDegrees, 1.0f, Vec3());
    const CornerBox box = cornerBoxOf(model);
    const Vec3 centre = box.centre();
    const std::vector<Vec3> corners = cornersAbout(model, centre);
    const Vec3 size = box.maximum - box.minimum;
    const double tanHalfHeight = std::tan(double(fovy) * kPi / 360.0);
    const double tanHalfWidth = tanHalfHeight * aspect;

    // The scale, the view's rise and the model's place depend on one another (the
    // model's size in the view on the direction it is seen from, its height on the
    // scale, the rise the eye's clearance allows on its height): a few rounds settle
    // them.
    double rise = kHighestRise;
    ModelPlacement placed;
    Vec3 at(light.x, 0.0f, light.z + 3000.0f);
    for (int round = 0; round < 6; ++round) {
        const double r = radians(rise);
        const Vec3 level = Vec3(light.x - at.x, 0.0f, light.z - at.z).normalised();
        const ViewFrame frame(level * float(std::cos(r)) + Vec3(0.0f, float(std::sin(r)), 0.0f));
        const double distance = fittingDistance(corners, frame, tanHalfHeight, tanHalfWidth);
        placed.scale = float(kModelEyeDistance / distance);
        const float s = placed.scale;
        at.x = std::min(light.x, keepLeftOf - 0.5f * s * size.x);

        // Standing on the ground, then as high as the eye needs.
        at.y = groundUnder(ground, at.x, at.z, 0.5f * s * size.x, 0.5f * s * size.z) +
               s * (centre.y - box.minimum.y);
        const Vec3 eye = at - frame.forward * kModelEyeDistance;
        const float floor = groundAlongSwing(ground, eye, at) + kModelEyeClearance;
        const double allowed = (at.y - floor) / kModelEyeDistance;
        rise = std::clamp(std::asin(std::clamp(allowed, -1.0, 1.0)) * 180.0 / kPi, kLowestRise,
                          kHighestRise);
        at.y = std::max(at.y, float(floor + kModelEyeDistance * std::sin(radians(rise))));
        // In front of the light, as far from it as the rise asks, and never nearer than
        // the eye is to the model.
        const double away =
            std::max((light.y - at.y) / std::tan(radians(rise)), double(kModelEyeDistance));
        const double aside = double(light.x) - at.x;
        at.z = light.z + float(std::sqrt(std::max(away * away - aside * aside, 0.0)));
    }

    // The last round's scale seen along the line to the light: the eye's distance
    // follows the direction so that the model fills its share exactly.
    const ViewFrame frame(light - at);
    const double distance = fittingDistance(corners, frame, tanHalfHeight, tanHalfWidth);
    model.transform(0.0, placed.scale, at - centre * placed.scale);
    placed.center = at;
    placed.eye = at - frame.forward * float(distance * placed.scale);
    return placed;
}
