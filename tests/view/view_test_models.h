#pragma once

// Crafted models and the view's own projection, for the tests of a model's placement and
// the eye's orbit about it.
#include "model/model.h"
#include "view/orbit_pose.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

constexpr float kTestFloor = -460.0f;
constexpr float kTestFovy = 55.0f, kTestAspect = 4.0f / 3.0f;

inline float flatGround(float, float) {
    return kTestFloor;
}

inline void addTriangle(Model& model, FaceGroup& group, Vec3 a, Vec3 b, Vec3 c) {
    Face* face = model.facePool.make();
    face->positions[0] = a;
    face->positions[1] = b;
    face->positions[2] = c;
    group.faces.push_back(face);
}

// The twelve triangles of the box from `low` to `high`; a box flat in y is the two
// triangles of its rectangle.
inline std::unique_ptr<Model> boxModel(Vec3 low, Vec3 high) {
    auto model = std::make_unique<Model>(1.0f, Vec3());
    FaceGroup& group = *model->addGroup("box");
    auto corner = [&](int i) {
        return Vec3(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z);
    };
    const int flat[1][4] = {{0, 1, 5, 4}};
    const int quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    const bool plane = low.y == high.y;
    for (int q = 0; q < (plane ? 1 : 6); ++q) {
        const int* c = plane ? flat[0] : quads[q];
        addTriangle(*model, group, corner(c[0]), corner(c[1]), corner(c[2]));
        addTriangle(*model, group, corner(c[0]), corner(c[2]), corner(c[3]));
    }
    return model;
}

inline std::vector<Vec3> cornersOf(const Model& model) {
    std::vector<Vec3> corners;
    for (const FaceGroup* group : model.groups)
        for (const Face* face : group->faces)
            corners.insert(corners.end(), face->positions, face->positions + 3);
    return corners;
}

inline float lowestOf(const Model& model) {
    float lowest = INFINITY;
    for (const Vec3& p : cornersOf(model))
        lowest = std::min(lowest, p.y);
    return lowest;
}

// A look-at view of vertical field kTestFovy and aspect kTestAspect, up +y.
struct TestView {
    Vec3 eye, forward, right, up;
    TestView(Vec3 eye, Vec3 center) : eye(eye), forward((center - eye).normalised()) {
        right = forward.cross(Vec3(0, 1, 0)).normalised();
        up = right.cross(forward);
    }
    // Normalised device coordinates (x, y from -1 to 1 across the view) and the depth
    // ahead of the eye.
    struct Point {
        double x, y, ahead;
    };
    Point project(const Vec3& p) const {
        const Vec3 d = p - eye;
        const double ahead = d.dot(forward);
        const double t = std::tan(radians(kTestFovy) / 2.0);
        return {d.dot(right) / (ahead * t * kTestAspect), d.dot(up) / (ahead * t), ahead};
    }
};

// What a view shows of the model: whether every corner lies ahead of the eye and inside
// the view, the share of its width or height the model fills (whichever is more), how
// far out its farthest corner reaches, and the top of its outline.
struct InView {
    bool whole = true;
    double fill = 0.0, reach = 0.0, top = -INFINITY;
};

inline InView inView(const TestView& view, const Model& model) {
    InView seen;
    double left = 1e9, right = -1e9, bottom = 1e9;
    for (const Vec3& p : cornersOf(model)) {
        const TestView::Point q = view.project(p);
        seen.whole = seen.whole && q.ahead > 0.0 && std::fabs(q.x) <= 1.0 && std::fabs(q.y) <= 1.0;
        left = std::min(left, q.x);
        right = std::max(right, q.x);
        bottom = std::min(bottom, q.y);
        seen.top = std::max(seen.top, q.y);
        seen.reach = std::max({seen.reach, std::fabs(q.x), std::fabs(q.y)});
    }
    seen.fill = std::max(right - left, seen.top - bottom) / 2.0;
    return seen;
}

// The light sphere as the view shows it: its centre and its radius, in the view's
// height from the middle.
struct SeenLight {
    double x, y, radius;
};

inline SeenLight seenLight(const TestView& view, const Vec3& centre, float radius) {
    const TestView::Point q = view.project(centre);
    return {q.x, q.y, radius / (q.ahead * std::tan(radians(kTestFovy) / 2.0))};
}
