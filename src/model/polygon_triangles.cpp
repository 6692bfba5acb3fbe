#include "model/polygon_triangles.h"

#include <algorithm>
#include <cmath>

namespace {

using Point = PlanePoint;

// Twice the signed area of the triangle (a, b, c): positive when it turns left.
double turn(const Point& a, const Point& b, const Point& c) {
    return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

// (0, 1, 2), (0, 2, 3), ... of `count` corners.
void fan(size_t count, std::vector<uint32_t>& triangles) {
    if (count < 3) return;
    const size_t at = triangles.size();
    triangles.resize(at + 3 * (count - 2));
    uint32_t* out = triangles.data() + at;
    for (uint32_t k = 1; k + 1 < count; ++k) {
        *out++ = 0;
        *out++ = k;
        *out++ = k + 1;
    }
}

// Newell's sum: twice the polygon's area projected onto each coordinate plane, the
// normal of its plane counter-clockwise.
void newellNormal(const std::vector<Vec3>& corners, double (&n)[3]) {
    n[0] = n[1] = n[2] = 0.0;
    const size_t count = corners.size();
    for (size_t i = 0; i < count; ++i) {
        const Vec3& a = corners[i];
        const Vec3& b = corners[i + 1 == count ? 0 : i + 1];
        n[0] += (double(a.y) - b.y) * (double(a.z) + b.z);
        n[1] += (double(a.z) - b.z) * (double(a.x) + b.x);
        n[2] += (double(a.x) - b.x) * (double(a.y) + b.y);
    }
}

// Every triangle of the fan from the first corner turns as the polygon does (about its
// normal `n`), beyond what rounding makes of one that lies straight: the fan then covers
// the polygon once and nothing else, as for any convex polygon.
bool fanFits(const std::vector<Vec3>& corners, const double (&n)[3]) {
    const Vec3& o = corners[0];
    double e[3] = {double(corners[1].x) - o.x, double(corners[1].y) - o.y,
                   double(corners[1].z) - o.z};
    for (size_t k = 2; k < corners.size(); ++k) {
        const double f[3] = {double(corners[k].x) - o.x, double(corners[k].y) - o.y,
                             double(corners[k].z) - o.z};
        const double c[3] = {e[1] * f[2] - e[2] * f[1], e[2] * f[0] - e[0] * f[2],
                             e[0] * f[1] - e[1] * f[0]};
        const double along = c[0] * n[0] + c[1] * n[1] + c[2] * n[2];
        if (along < 0.0) {
            // Against the sides' lengths and the normal's, in squares.
            const double ee = e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
            const double ff = f[0] * f[0] + f[1] * f[1] + f[2] * f[2];
            const double nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
            if (along * along > 1e-24 * ee * ff * nn) return false;
        }
        std::copy(f, f + 3, e);
    }
    return true;
}

// The corners projected onto the coordinate plane the polygon, of normal `n`, lies
// nearest to, turning left (counter-clockwise) as the polygon runs round its normal.
void project(const std::vector<Vec3>& corners, const double (&n)[3], std::vector<Point>& points) {
    const int axis = std::fabs(n[0]) >= std::fabs(n[1])
                         ? (std::fabs(n[0]) >= std::fabs(n[2]) ? 0 : 2)
                         : (std::fabs(n[1]) >= std::fabs(n[2]) ? 1 : 2);
    // Dropping x leaves (y, z), y leaves (z, x), z leaves (x, y): each turns left when
    // the normal's own component is positive.
    const int first = (axis + 1) % 3, second = (axis + 2) % 3;
    const bool mirrored = n[axis] < 0.0;
    const int u = mirrored ? second : first, v = mirrored ? first : second;
    points.resize(corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        const float c[3] = {corners[i].x, corners[i].y, corners[i].z};
        points[i] = Point{c[u], c[v]};
    }
}

// Ear clipping over the corners left, kept as a ring. A corner is an ear when it turns
// left and no corner left that turns right (or lies straight) is inside its triangle;
// the corners are bucketed on a grid, so that each ear looks at the corners near it only.
class EarClipper {
  public:
    explicit EarClipper(const std::vector<Point>& points)
        : points(points), count(points.size()), next(count), previous(count), removed(count) {
        for (size_t i = 0; i < count; ++i) {
            next[i] = uint32_t((i + 1) % count);
            previous[i] = uint32_t((i + count - 1) % count);
        }
        low = high = points[0];
        for (const Point& p : points) {
            low = {std::min(low.u, p.u), std::min(low.v, p.v)};
            high = {std::max(high.u, p.u), std::max(high.v, p.v)};
        }
        side = std::max<size_t>(1, std::min<size_t>(1024, size_t(std::sqrt(double(count)))));
        cells.assign(side * side, {});
        for (uint32_t i = 0; i < count; ++i)
            cells[cellOf(points[i])].push_back(i);
    }

    void clip(std::vector<uint32_t>& triangles) {
        size_t left = count;
        uint32_t at = 0;
        size_t sinceEar = 0;
        while (left > 3) {
            const uint32_t a = previous[at], c = next[at];
            if (isEar(a, at, c)) {
                triangles.insert(triangles.end(), {a, at, c});
                remove(at);
                --left;
                at = c;
                sinceEar = 0;
                continue;
            }
            at = c;
            if (++sinceEar < left) continue;
            // A whole round without an ear: corners that lie straight between their
            // neighbours go without a triangle (theirs would have no area); when there
            // are none, the outline crosses itself and the rest is fanned.
            if (!dropStraightCorners(at, left)) {
                for (uint32_t k = next[at]; next[k] != at; k = next[k])
                    triangles.insert(triangles.end(), {at, k, next[k]});
                return;
            }
            sinceEar = 0;
        }
        triangles.insert(triangles.end(), {previous[at], at, next[at]});
    }

  private:
    size_t cellOf(const Point& p) const {
        auto index = [&](double value, double from, double to) {
            if (!(to > from)) return size_t(0);
            const double at = (value - from) / (to - from) * double(side);
            return std::min(side - 1, size_t(std::max(0.0, at)));
        };
        return index(p.v, low.v, high.v) * side + index(p.u, low.u, high.u);
    }

    bool same(uint32_t i, uint32_t j) const {
        return points[i].u == points[j].u && points[i].v == points[j].v;
    }

    bool isEar(uint32_t a, uint32_t b, uint32_t c) const {
        const Point &pa = points[a], &pb = points[b], &pc = points[c];
        if (!(turn(pa, pb, pc) > 0.0)) return false;
        const Point from{std::min({pa.u, pb.u, pc.u}), std::min({pa.v, pb.v, pc.v})};
        const Point to{std::max({pa.u, pb.u, pc.u}), std::max({pa.v, pb.v, pc.v})};
        const size_t first = cellOf(from), last = cellOf(to);
        const size_t row0 = first / side, row1 = last / side;
        const size_t column0 = first % side, column1 = last % side;
        for (size_t row = row0; row <= row1; ++row)
            for (size_t column = column0; column <= column1; ++column)
                for (uint32_t k : cells[row * side + column]) {
                    if (removed[k] || k == a || k == b || k == c) continue;
                    if (same(k, a) || same(k, b) || same(k, c)) continue;
                    // Only a corner that does not turn left can reach into an ear.
                    if (turn(points[previous[k]], points[k], points[next[k]]) > 0.0) continue;
                    const Point& p = points[k];
                    if (turn(pa, pb, p) >= 0.0 && turn(pb, pc, p) >= 0.0 && turn(pc, pa, p) >= 0.0)
                        return false;
                }
        return true;
    }

    void remove(uint32_t k) {
        removed[k] = true;
        next[previous[k]] = next[k];
        previous[next[k]] = previous[k];
    }

    // One round from `at` (moved on when it goes itself).
    bool dropStraightCorners(uint32_t& at, size_t& left) {
        bool dropped = false;
        uint32_t k = at;
        for (size_t steps = left; steps > 0 && left > 3; --steps) {
            const uint32_t following = next[k];
            if (turn(points[previous[k]], points[k], points[following]) == 0.0) {
                remove(k);
                --left;
                dropped = true;
                if (k == at) at = following;
            }
            k = following;
        }
        return dropped;
    }

    const std::vector<Point>& points;
    size_t count;
    std::vector<uint32_t> next, previous;
    std::vector<bool> removed;
    Point low{}, high{};
    size_t side = 1;
    std::vector<std::vector<uint32_t>> cells;
};

} // namespace

PolygonCut PolygonTriangulator::cut(const std::vector<Vec3>& corners,
                                    std::vector<uint32_t>& triangles) {
    const size_t count = corners.size();
    double n[3];
    if (count > 3) newellNormal(corners, n);
    // A polygon without an area has no way to turn to tell a right cut by.
    if (count <= 3 || !(n[0] != 0.0 || n[1] != 0.0 || n[2] != 0.0) ||
        !std::isfinite(n[0] + n[1] + n[2]) || fanFits(corners, n)) {
        fan(count, triangles);
        return PolygonCut::fan;
    }
    if (count > kLargestEarClippedPolygon) {
        fan(count, triangles);
        return PolygonCut::fanTooLarge;
    }
    project(corners, n, points);
    EarClipper(points).clip(triangles);
    return PolygonCut::ears;
}
