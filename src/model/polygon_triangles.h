#pragma once

#include "camera/vec3.h"

#include <cstdint>
#include <vector>

// Polygons of more corners than this that the fan does not fit are fanned all the same
// rather than cut into ears, which takes time that grows with the square of the corners.
constexpr size_t kLargestEarClippedPolygon = 65536;

// How a polygon was cut into triangles.
enum class PolygonCut {
    // A fan from the first corner: (0, 1, 2), (0, 2, 3), ... when each of its triangles
    // turns as the polygon does: every convex polygon, and a concave one that the first
    // corner sees whole. Also a polygon without an area to tell a turn by.
    fan,
    // Ears clipped off one by one, each a triangle inside the polygon.
    ears,
    // One the fan does not fit, but larger than kLargestEarClippedPolygon: fanned.
    fanTooLarge,
};

// A corner of a polygon in the coordinate plane the polygon is cut in.
struct PlanePoint {
    double u, v;
};

// Cuts polygons into triangles, keeping its working memory from one to the next.
class PolygonTriangulator {
  public:
    // Cuts the polygon through `corners`, in their order, into triangles, appended to
    // `triangles` as three indices into `corners` each, wound as the polygon is. A
    // polygon the fan from its first corner does not fit is cut into ears in the plane
    // it lies nearest to, so that it keeps its shape; corners at one place (the two
    // sides of a cut joining a hole to its outline) count as one. Where no ear is left
    // to clip (the outline crosses itself), the rest is fanned.
    PolygonCut cut(const std::vector<Vec3>& corners, std::vector<uint32_t>& triangles);

  private:
    std::vector<PlanePoint> points;
};
