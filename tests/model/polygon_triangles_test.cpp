#include "model/polygon_triangles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Point2 {
    double x, y;
};

double cross(const Point2& a, const Point2& b, const Point2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Twice the signed area, positive counter-clockwise.
double signedArea(const std::vector<Point2>& polygon) {
    double sum = 0.0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point2& a = polygon[i];
        const Point2& b = polygon[(i + 1) % polygon.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// The winding number of the outline about p: 0 outside.
int winding(const std::vector<Point2>& polygon, const Point2& p) {
    int number = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point2& a = polygon[i];
        const Point2& b = polygon[(i + 1) % polygon.size()];
        if (a.y <= p.y) {
            if (b.y > p.y && cross(a, b, p) > 0) ++number;
        } else if (b.y <= p.y && cross(a, b, p) < 0) {
            --number;
        }
    }
    return number;
}

std::vector<Point2> star(int points, double outer, double inner) {
    std::vector<Point2> corners;
    for (int i = 0; i < 2 * points; ++i) {
        const double angle = kPi * i / points;
        const double r = i % 2 ? inner : outer;
        corners.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return corners;
}

// A ring as one outline: round the outside, along a cut to the inside, round the inside
// the other way and back along the cut, as exporters write a face with a hole.
std::vector<Point2> keyholeRing(int steps, double outer, double inner) {
    std::vector<Point2> corners;
    for (int i = 0; i <= steps; ++i) {
        const double angle = 2.0 * kPi * i / steps;
        corners.push_back({outer * std::cos(angle), outer * std::sin(angle)});
    }
    for (int i = steps; i >= 0; --i) {
        const double angle = 2.0 * kPi * i / steps;
        corners.push_back({inner * std::cos(angle), inner * std::sin(angle)});
    }
    return corners;
}

// The plane a test polygon is drawn in.
using Embedding = std::function<Vec3(const Point2&)>;
const Embedding inXy = [](const Point2& p) { return Vec3(float(p.x), float(p.y), 0.0f); };
const Embedding inZy = [](const Point2& p) { return Vec3(5.0f, float(p.y), float(p.x)); };
const Embedding tilted = [](const Point2& p) {
    return Vec3(float(p.x), float(0.6 * p.y), float(0.8 * p.y + 3.0));
};

std::vector<Vec3> embed(const std::vector<Point2>& polygon, const Embedding& into) {
    std::vector<Vec3> corners;
    for (const Point2& p : polygon)
        corners.push_back(into(p));
    return corners;
}

std::vector<Point2> reversed(std::vector<Point2> polygon) {
    return std::vector<Point2>(polygon.rbegin(), polygon.rend());
}

// The same outline from its next corner on.
std::vector<Point2> fromNext(std::vector<Point2> polygon) {
    std::rotate(polygon.begin(), polygon.begin() + 1, polygon.end());
    return polygon;
}

} // namespace

// A convex polygon is fanned from its first corner, as the reader always fanned: in the
// order (0, 1, 2), (0, 2, 3), ... whichever way it winds and whatever plane it lies in;
// so is a concave one that its first corner sees whole, where the fan fits as well.
TEST(PolygonTriangles, PolygonsTheFanFitsAreFannedFromTheirFirstCorner) {
    struct Case {
        const char* name;
        std::vector<Vec3> corners;
    };
    const Case cases[] = {
        {"square", embed({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, inXy)},
        {"clockwise pentagon", embed(reversed({{0, 0}, {2, 0}, {3, 1}, {1, 2}, {-1, 1}}), inZy)},
        {"a corner lying straight", embed({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, tilted)},
        {"a warped quad", {{0, 0, 0}, {1, 0, 0.01f}, {1, 1, 0}, {0, 1, 0.01f}}},
        {"no area", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {1, 1, 1}}},
        {"an L from its inner corner's opposite",
         embed({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, inXy)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> triangles;
        EXPECT_EQ(PolygonTriangulator().cut(c.corners, triangles), PolygonCut::fan);
        std::vector<uint32_t> expected;
        for (uint32_t k = 1; k + 1 < c.corners.size(); ++k)
            expected.insert(expected.end(), {0, k, k + 1});
        EXPECT_EQ(triangles, expected);
    }
}

// A concave polygon that the fan does not fit is cut into triangles that cover it and
// nothing else: each is wound as the polygon is, lies inside it, and their areas add up
// to the polygon's. A fan from a corner of a star covers points outside it and counts
// some areas twice.
TEST(PolygonTriangles, ConcavePolygonsAreCutIntoTrianglesInsideThem) {
    struct Case {
        const char* name;
        std::vector<Point2> outline;
        const Embedding& plane;
    };
    const Case cases[] = {
        {"10-corner star", star(5, 1.0, 0.4), inXy},
        {"10-corner star, clockwise, upright", fromNext(reversed(star(5, 1.0, 0.4))), inZy},
        {"200-corner star, tilted", star(100, 10.0, 9.0), tilted},
        {"L from an outer corner", {{2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}}, inXy},
        {"comb",
         {{0, 0},
          {5, 0},
          {5, 3},
          {4, 3},
          {4, 1},
          {3, 1},
          {3, 3},
          {2, 3},
          {2, 1},
          {1, 1},
          {1, 3},
          {0, 3}},
         tilted},
        {"ring cut to its hole", keyholeRing(32, 2.0, 1.0), inXy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> triangles;
        EXPECT_EQ(PolygonTriangulator().cut(embed(c.outline, c.plane), triangles),
                  PolygonCut::ears);
        ASSERT_EQ(triangles.size() % 3, 0u);
        EXPECT_LE(triangles.size() / 3, c.outline.size() - 2);
        const double polygonArea = signedArea(c.outline);
        const double sign = polygonArea > 0 ? 1.0 : -1.0;
        double sum = 0.0;
        for (size_t t = 0; t < triangles.size(); t += 3) {
            const Point2 &a = c.outline[triangles[t]], &b = c.outline[triangles[t + 1]],
                         &d = c.outline[triangles[t + 2]];
            const double area = sign * cross(a, b, d);
            EXPECT_GE(area, 0.0) << "triangle " << t / 3 << " is wound against the polygon";
            sum += area;
            if (area > 0.0) {
                const Point2 centre{(a.x + b.x + d.x) / 3, (a.y + b.y + d.y) / 3};
                EXPECT_NE(winding(c.outline, centre), 0) << "triangle " << t / 3 << " lies outside";
            }
        }
        EXPECT_NEAR(sum, std::fabs(polygonArea), 1e-6 * std::fabs(polygonArea));
    }
}

// An outline that crosses itself has no ears to cut all the way: what is left is fanned,
// and every corner is still in a triangle. One too large to be cut into ears in good time
// is fanned whole.
TEST(PolygonTriangles, WhatCannotBeCutIntoEarsIsFanned) {
    const std::vector<Vec3> bowTie = embed({{0, 0}, {2, 2}, {2, 0}, {1, 3}, {0, 2}}, inXy);
    std::vector<uint32_t> triangles;
    PolygonTriangulator().cut(bowTie, triangles);
    EXPECT_EQ(triangles.size(), 9u);
    for (uint32_t k = 0; k < bowTie.size(); ++k)
        EXPECT_NE(std::find(triangles.begin(), triangles.end(), k), triangles.end()) << k;

    const std::vector<Vec3> large = embed(star(int(kLargestEarClippedPolygon / 2) + 1, 2, 1), inXy);
    triangles.clear();
    EXPECT_EQ(PolygonTriangulator().cut(large, triangles), PolygonCut::fanTooLarge);
    EXPECT_EQ(triangles.size(), 3 * (large.size() - 2));
    EXPECT_EQ(triangles[3 * 7 + 1], 8u);
}
