#include "view/model_placement.h"

#include "model/corner_box.h"
#include "model/fast/slices.h"
#include "model/model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// How many directions the outline corners are sought along.
constexpr int kOutlineDirections = 64;

// Corners stay ahead of the eye by this share of its distance from the model's centre:
// well beyond the near plane, whatever the scale.
constexpr double kNearestShare = 0.05;
// The turns about the model at which the fit is checked, this many degrees apart.
constexpr double kFitTurnStep = 10.0;

// The tangents of half the view's height and width.
struct ViewSpread {
    double tanHalfHeight, tanHalfWidth;
};

// Whether the outline seen along `frame` from `distance` (model units) keeps every
// corner ahead of the eye and within kModelMostOfView of the middle, and, with
// `filling`, fills at most kModelFill of the view's width or height.
bool fitsAt(const std::vector<Vec3>& corners, const OrbitFrame& frame, double distance,
            const ViewSpread& spread, bool filling) {
    double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
    for (const Vec3& d : corners) {
        const double depth = double(d.dot(frame.forward)) + distance;
        if (depth < kNearestShare * distance) return false;
        const double x = d.dot(frame.right) / (depth * spread.tanHalfWidth);
        const double y = d.dot(frame.up) / (depth * spread.tanHalfHeight);
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
    const double reach = std::max(std::max(-left, right), std::max(-bottom, top));
    if (reach > kModelMostOfView) return false;
    return !filling || std::max(right - left, top - bottom) / 2.0 <= kModelFill;
}

// The distance from the model's centre, in the model's own units, at which the view
// of `pose` sees the model fill kModelFill of its width or height, or farther where a
// turn of the eye about the model at the same tilt would otherwise take a corner
// beyond kModelMostOfView.
double fittingDistance(const std::vector<Vec3>& corners, const OrbitPose& pose,
                       const ViewSpread& spread) {
    std::vector<OrbitFrame> frames;
    for (double turn = 0.0; turn < 360.0; turn += kFitTurnStep)
        frames.push_back(frameOf(OrbitPose{pose.yaw + turn, pose.pitch, 1.0}));
    auto fits = [&](double distance) {
        for (size_t i = 0; i < frames.size(); ++i)
            if (!fitsAt(corners, frames[i], distance, spread, i == 0)) return false;
        return true;
    };
    // Every corner is ahead beyond `low`; from `high` on the model fits.
    double farthest = 0.0;
    for (const Vec3& d : corners)
        farthest = std::max(farthest, double(d.length()));
    double low = farthest / (1.0 + kNearestShare);
    double high = 2.0 * farthest;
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

// The least height of the eye of `pose` above the ground, all round `centre`.
float clearanceAllRound(const GroundHeight& ground, const Vec3& centre, OrbitPose pose) {
    float least = std::numeric_limits<float>::infinity();
    for (double turn = 0.0; turn < 360.0; turn += kFitTurnStep) {
        pose.yaw = kStartYaw + turn;
        const Vec3 eye = centre + eyeOffsetOf(pose);
        least = std::min(least, eye.y - ground(eye.x, eye.z));
    }
    return least;
}

// The faces of a model in runs of kRunFaces of a group, each with the box of its finite
// corners: a run whose box cannot matter to a search is passed over whole.
constexpr size_t kRunFaces = 256;

struct CornerRun {
    const FaceGroup* group;
    size_t first, end;
    // The run's finite corners.
    CornerBox box;
};

struct CornerRuns {
    // The box of every finite corner, as cornerBoxOf has it.
    CornerBox box;
    std::vector<CornerRun> runs;
};

CornerRuns cornerRunsOf(const Model& model) {
    CornerRuns made;
    for (const FaceGroup* group : model.groups) {
        // Each run's box on its own, a large group's on several threads, then the runs
        // with a finite corner taken in order.
        const size_t count = (group->faces.size() + kRunFaces - 1) / kRunFaces;
        std::vector<CornerRun> runs(count);
        forEachSlice(count, sliceCountFor(count, 256), [&](size_t, size_t first, size_t end) {
            for (size_t r = first; r < end; ++r) {
                CornerRun& run = runs[r];
                run.group = group;
                run.first = r * kRunFaces;
                run.end = std::min((r + 1) * kRunFaces, group->faces.size());
                for (size_t f = run.first; f < run.end; ++f)
                    for (const Vec3& p : group->faces[f]->positions)
                        if (isFinite(p)) run.box.add(p);
            }
        });
        for (const CornerRun& run : runs) {
            if (!run.box.any) continue;
            // The first of equal values is kept either way, as cornerBoxOf keeps it (a
            // zero's sign included).
            made.box.add(run.box.minimum);
            made.box.add(run.box.maximum);
            made.runs.push_back(run);
        }
    }
    return made;
}

// The offsets from `centre` of a run's finite corners, in their order.
struct RunOffsets {
    float x[3 * kRunFaces], y[3 * kRunFaces], z[3 * kRunFaces];
    size_t count = 0;

    void take(const CornerRun& run, const Vec3& centre) {
        count = 0;
        for (size_t f = run.first; f < run.end; ++f)
            for (const Vec3& p : run.group->faces[f]->positions) {
                if (!isFinite(p)) continue;
                const Vec3 d = p - centre;
                x[count] = d.x;
                y[count] = d.y;
                z[count] = d.z;
                ++count;
            }
    }
};

// A run's box about the centre, and how far from it the box reaches on any axis.
struct RunBox {
    Vec3 low, high;
    double size;

    RunBox(const CornerRun& run, const Vec3& centre)
        : low(run.box.minimum - centre), high(run.box.maximum - centre),
          size(std::max({std::fabs(low.x), std::fabs(high.x), std::fabs(low.y), std::fabs(high.y),
                         std::fabs(low.z), std::fabs(high.z)})) {}

    // Beyond the most any of the run's corners reaches along `u`: the reach of the box's
    // farthest corner, in double, with a margin far above the rounding of a corner's
    // float reach. No number when the offsets overflow a float, and then never passed
    // over.
    double reach(const Vec3& u) const {
        const double x = std::max(double(low.x) * u.x, double(high.x) * u.x);
        const double y = std::max(double(low.y) * u.y, double(high.y) * u.y);
        const double z = std::max(double(low.z) * u.z, double(high.z) * u.z);
        return x + y + z + 1e-5 * size;
    }
};

std::vector<Vec3> outlineCornersIn(const CornerRuns& corners, const Vec3& centre) {
    const std::vector<Vec3>& directions = outlineDirections();
    const std::vector<CornerRun>& runs = corners.runs;
    std::vector<RunBox> boxes;
    boxes.reserve(runs.size());
    for (const CornerRun& run : runs)
        boxes.emplace_back(run, centre);
    // For each direction, first what the run that may reach farthest does reach: the
    // farthest corner lies in a run that may reach as far, and only those runs are then
    // searched, in order, for the first corner farthest along it.
    double least[kOutlineDirections];
    RunOffsets offsets;
    for (int k = 0; k < kOutlineDirections; ++k) {
        least[k] = -std::numeric_limits<double>::infinity();
        size_t farthest = runs.size();
        double reach = -std::numeric_limits<double>::infinity();
        for (size_t r = 0; r < runs.size(); ++r) {
            const double mayReach = boxes[r].reach(directions[k]);
            if (!(mayReach <= reach)) {
                reach = mayReach;
                farthest = r;
            }
        }
        if (farthest == runs.size() || !(reach < std::numeric_limits<double>::infinity())) continue;
        offsets.take(runs[farthest], centre);
        const Vec3& u = directions[k];
        for (size_t i = 0; i < offsets.count; ++i)
            least[k] = std::max(
                least[k], double(offsets.x[i] * u.x + offsets.y[i] * u.y + offsets.z[i] * u.z));
    }

    float best[kOutlineDirections];
    Vec3 chosen[kOutlineDirections];
    std::fill(best, best + kOutlineDirections, -std::numeric_limits<float>::infinity());
    for (size_t r = 0; r < runs.size(); ++r) {
        bool taken = false;
        for (int k = 0; k < kOutlineDirections; ++k) {
            const Vec3& u = directions[k];
            if (boxes[r].reach(u) < least[k]) continue;
            if (!taken) offsets.take(runs[r], centre);
            taken = true;
            for (size_t i = 0; i < offsets.count; ++i) {
                const float along = offsets.x[i] * u.x + offsets.y[i] * u.y + offsets.z[i] * u.z;
                if (along > best[k]) {
                    best[k] = along;
                    chosen[k] = Vec3(offsets.x[i], offsets.y[i], offsets.z[i]);
                }
            }
        }
    }

    std::vector<Vec3> found;
    for (int k = 0; k < kOutlineDirections; ++k)
        if (std::isfinite(best[k]) &&
            std::find(found.begin(), found.end(), chosen[k]) == found.end())
            found.push_back(chosen[k]);
    return found;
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

const std::vector<Vec3>& outlineDirections() {
    static const std::vector<Vec3> directions = [] {
        std::vector<Vec3> made;
        const double golden = kPi * (3.0 - std::sqrt(5.0));
        for (int k = 0; k < kOutlineDirections; ++k) {
            const double y = 1.0 - (2.0 * k + 1.0) / kOutlineDirections;
            const double across = std::sqrt(1.0 - y * y);
            made.emplace_back(float(across * std::cos(golden * k)), float(y),
                              float(across * std::sin(golden * k)));
        }
        return made;
    }();
    return directions;
}

std::vector<Vec3> outlineCornersOf(const Model& model, const Vec3& centre) {
    return outlineCornersIn(cornerRunsOf(model), centre);
}

double startPitchFor(double height, double width) {
    if (!(width > 0.0)) return kFlattestPitch;
    const double shape =
        std::log(std::max(height / width, 1e-9) / kLowShape) / std::log(kTallShape / kLowShape);
    return kSteepestPitch + (kFlattestPitch - kSteepestPitch) * std::clamp(shape, 0.0, 1.0);
}

ModelPlacement placeModel(Model& model, const GroundHeight& ground, float siteX, float siteZ,
                          float fovy, float aspect) {
    const CornerRuns runs = cornerRunsOf(model);
    const CornerBox& box = runs.box;
    const Vec3 centre = box.centre();
    const std::vector<Vec3> outline = outlineCornersIn(runs, centre);
    double width = 0.0;
    for (const Vec3& d : outline)
        width = std::max(width, 2.0 * std::hypot(double(d.x), double(d.z)));
    const Vec3 size = box.maximum - box.minimum;
    const double tanHalfHeight = std::tan(radians(fovy) / 2.0);
    const ViewSpread spread{tanHalfHeight, tanHalfHeight * aspect};

    ModelPlacement placed;
    placed.startPose = {kStartYaw, startPitchFor(size.y, width), kModelEyeDistance};
    // A steeper view shows the model smaller (it fits it again) and lifts the eye
    // higher above the ground round it.
    for (;;) {
        placed.scale =
            float(kModelEyeDistance / fittingDistance(outline, placed.startPose, spread));
        const float s = placed.scale;
        const float floor = groundUnder(ground, siteX, siteZ, 0.5f * s * size.x, 0.5f * s * size.z);
        placed.centre = Vec3(siteX, floor + s * (centre.y - box.minimum.y), siteZ);
        if (placed.startPose.pitch >= kSteepestPitch ||
            clearanceAllRound(ground, placed.centre, placed.startPose) >= kModelEyeClearance)
            break;
        placed.startPose.pitch = std::min(placed.startPose.pitch + 2.0, kSteepestPitch);
    }

    const float s = placed.scale;
    model.transform(0.0, s, placed.centre - centre * s);
    for (const Vec3& d : outline)
        placed.outline.push_back(d * s);
    // The farthest corner's length, a float's square root of its square, is the root of
    // the greatest square. A large group's slices each find their own, gathered in order.
    float farthestSquared = 0.0f;
    for (const FaceGroup* group : model.groups) {
        const std::vector<Face*>& faces = group->faces;
        const size_t slices = sliceCountFor(faces.size());
        std::vector<CornerBox> boxes(slices);
        std::vector<float> squares(slices, 0.0f);
        forEachSlice(faces.size(), slices, [&](size_t slice, size_t first, size_t end) {
            // Kept apart from the other slices' until the end.
            CornerBox box;
            float squared = 0.0f;
            const Vec3 centre = placed.centre;
            for (size_t f = first; f < end; ++f)
                for (const Vec3& p : faces[f]->positions) {
                    if (!isFinite(p)) continue;
                    const Vec3 d = p - centre;
                    squared = std::max(squared, (d.x * d.x + d.y * d.y) + d.z * d.z);
                    box.add(p);
                }
            boxes[slice] = box;
            squares[slice] = squared;
        });
        for (size_t slice = 0; slice < slices; ++slice) {
            farthestSquared = std::max(farthestSquared, squares[slice]);
            if (!boxes[slice].any) continue;
            placed.box.add(boxes[slice].minimum);
            placed.box.add(boxes[slice].maximum);
        }
    }
    placed.radius = std::nextafter(std::sqrt(farthestSquared), INFINITY);
    return placed;
}
