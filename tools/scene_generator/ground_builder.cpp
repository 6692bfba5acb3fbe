#include "ground_builder.h"

#include "baked_light.h"
#include "noise.h"
#include "scene_textures.h"
#include "sky_shape.h"
#include "tile_atlas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Round the structure the ground is a strip along z between two ridges. Nothing of the
// structure lies beyond its right edge (kStartViewRight), all along z: the start view
// looks to the left, and the partition's z slabs just behind the eye fall outside the
// frustum only while the structure's box stays this narrow on the right.
const double kStripLeft = -2200.0, kStripRight = kStartViewRight;
const int kStripCells = 18;
// The strip's fine rows run from kStripStart to kStripEnd; before them a row narrows
// into the sky's cap, beyond them the long valley's coarse ones begin.
constexpr double kStripStart = -5400.0, kStripEnd = 5200.0;
const int kStripRows = 60;
constexpr double kValleyRow = 1400.0;
static_assert(kValleyMeshStart == kStripEnd + kValleyRow, "the coarse rows follow the strip");
// Columns beyond the strip on the left, where the land climbs on, the same all along.
const double kOuterLeft[] = {-5400.0, -4400.0, -3500.0, -2800.0};
const size_t kOuter = std::size(kOuterLeft);

double smoothstep(double a, double b, double x) {
    double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// From 0 at `from` to 1 at `to` (either way round).
double climb(double from, double to, double x) {
    return smoothstep(0.0, 1.0, (x - from) / (to - from));
}

double stripHeight(double x, double z, double hills) {
    // A valley: the land climbs to ridges at both sides of the strip, so that its edges
    // lie behind a crest, and to hills at its far end.
    double ridges = 0.7 + 0.6 * fractalNoise(x / 700.0 - 7.0, z / 700.0 + 3.0, 3, 9u);
    double left = climb(-1300.0, kStripLeft, x) * 720.0 * ridges;
    double right = climb(500.0, kStripRight, x) * 760.0 * ridges;
    // The hill at the far end, falling away again into the sky's cap.
    double end =
        climb(-4000.0, -5200.0, z) * (1.0 - 0.6 * climb(-5600.0, -6700.0, z)) * 650.0 * ridges;
    double beyond = climb(kStripLeft, -5400.0, x);
    double land = beyond * (350.0 + 500.0 * fractalNoise(x / 1800.0, z / 1800.0, 3, 17u));
    return -460.0 + 260.0 * (hills - 0.5) + std::max(std::max(left, right), end) + land;
}

// The long valley: the eye drifts along the right side of its floor; a steep ridge
// close on the right, a wide floor and then high hills far off on the left.
double valleyHeight(double x, double z, double hills) {
    double floorEdge = valleyCentre(z) - 1300.0;
    // Each wall has its own height, changing slowly along the valley.
    double leftHeight = 1200.0 + 700.0 * fractalNoise(z / 9000.0, 1.5, 3, 29u);
    double rightHeight = 750.0 + 650.0 * fractalNoise(z / 7000.0, 7.5, 3, 29u);
    double left = std::pow(climb(floorEdge, -5400.0, x), 1.3) * leftHeight;
    double right = climb(350.0, kStripRight, x) * rightHeight;
    double slope =
        std::max(climb(floorEdge + 300.0, floorEdge - 1500.0, x), climb(200.0, 700.0, x));
    double crags = (fractalNoise(x / 900.0, z / 900.0, 3, 23u) - 0.5) * 460.0 * slope;
    return -480.0 + 180.0 * (hills - 0.5) + left + right + crags;
}

// Shade of a point on the ground from the height field's own slope.
Vec3d groundNormal(double x, double z) {
    double e = 20.0;
    double dx = groundHeight(x + e, z) - groundHeight(x - e, z);
    double dz = groundHeight(x, z + e) - groundHeight(x, z - e);
    return Vec3d(-dx, 2.0 * e, -dz).normalized();
}

struct GroundVertex {
    Vec3d p, n;
    TexPoint t;
};

GroundVertex groundVertex(double x, double z) {
    static const RampAtlas ramp(1);
    GroundVertex v;
    v.p = Vec3d(x, groundHeight(x, z), z);
    v.n = groundNormal(x, z);
    // Lower the reach of the light on the ground a little: it lies far below it.
    double shade = std::min(1.0, bakedShade(v.p, v.n, false) * 0.85 + 0.03);
    v.t = ramp.at(0, shade);
    double strip = 0.04 + 0.92 * fractalNoise(x / 1500.0, z / 1500.0, 3, 31u);
    double heath = smoothstep(0.5, 0.7, fractalNoise(x / 5000.0, z / 5000.0, 3, 37u));
    double valley = kValleyGrassV + (kValleyHeathV - kValleyGrassV) * heath;
    v.t.v = strip + (valley - strip) * smoothstep(3000.0, kStripEnd, z);
    return v;
}

void triangle(MeshBuilder& mesh, const GroundVertex& a, const GroundVertex& b,
              const GroundVertex& c) {
    Vec3d p[3] = {a.p, b.p, c.p}, n[3] = {a.n, b.n, c.n};
    TexPoint t[3] = {a.t, b.t, c.t};
    mesh.addSmoothTriangle(p, n, t);
}

bool insideSky(double x, double z) {
    static const SkyShape sky;
    return std::abs(x) < sky.halfWidthAt(z, groundHeight(x, z)) - 150.0;
}

// The row's columns moved in where the sky's cap is narrow: the columns beyond the
// strip close up on its edge, and before the strip the strip itself narrows too.
std::vector<double> fitted(const std::vector<double>& columns, double z) {
    auto squeezed = [&](double strip, double beyond) {
        std::vector<double> x = columns;
        const double middle = (kStripLeft + kStripRight) / 2.0;
        for (size_t i = kOuter; i < columns.size(); ++i)
            x[i] = middle + (columns[i] - middle) * strip;
        for (size_t i = 0; i < kOuter; ++i)
            x[i] = x[kOuter] + (columns[i] - columns[kOuter]) * beyond;
        return x;
    };
    auto fits = [&](const std::vector<double>& x) {
        return std::all_of(x.begin(), x.end(), [&](double c) { return insideSky(c, z); });
    };
    const double beyondLeast = 0.02;
    double strip = 1.0;
    if (z < kStripStart)
        while (strip > 0.1 && !fits(squeezed(strip, beyondLeast)))
            strip -= 0.01;
    double beyond = 1.0;
    while (beyond > beyondLeast && !fits(squeezed(strip, beyond)))
        beyond -= 0.01;
    return squeezed(strip, std::max(beyond, beyondLeast));
}

std::vector<GroundVertex> row(const std::vector<double>& columns, double z) {
    std::vector<GroundVertex> vertices;
    for (double x : fitted(columns, z))
        vertices.push_back(groundVertex(x, z));
    return vertices;
}

// Quads between two rows over the same columns.
void band(MeshBuilder& mesh, const std::vector<GroundVertex>& a,
          const std::vector<GroundVertex>& b) {
    for (size_t i = 0; i + 1 < a.size(); ++i) {
        triangle(mesh, a[i], b[i + 1], a[i + 1]);
        triangle(mesh, a[i], b[i], b[i + 1]);
    }
}

} // namespace

double valleyCentre(double z) {
    return -900.0 + 350.0 * std::sin(z / 7800.0 + 0.4) + 150.0 * std::sin(z / 2900.0);
}

double groundHeight(double x, double z) {
    double hills = fractalNoise(x / 2200.0 + 10.0, z / 2200.0 + 10.0, 4, 3u);
    double valley = smoothstep(4200.0, 9500.0, z);
    double h = 0.0;
    if (valley < 1.0) h += (1.0 - valley) * stripHeight(x, z, hills);
    if (valley > 0.0) h += valley * valleyHeight(x, z, hills);
    return h;
}

namespace {

// Fine columns over the strip; the valley beyond keeps every other one of them.
void groundColumns(std::vector<double>& fine, std::vector<double>& coarse) {
    fine.assign(std::begin(kOuterLeft), std::end(kOuterLeft));
    coarse = fine;
    for (int i = 0; i <= kStripCells; ++i) {
        double x = kStripLeft + (kStripRight - kStripLeft) * i / kStripCells;
        fine.push_back(x);
        if (i % 2 == 0) coarse.push_back(x);
    }
}

} // namespace

double groundMeshHeight(double x, double z) {
    static std::vector<double> fine, coarse;
    if (coarse.empty()) groundColumns(fine, coarse);
    size_t i = 0;
    while (i + 2 < coarse.size() && x > coarse[i + 1])
        ++i;
    double z0 = kValleyMeshStart + std::floor((z - kValleyMeshStart) / kValleyRow) * kValleyRow;
    double x0 = coarse[i], x1 = coarse[i + 1], z1 = z0 + kValleyRow;
    double s = std::clamp((x - x0) / (x1 - x0), 0.0, 1.0), t = (z - z0) / kValleyRow;
    double h00 = groundHeight(x0, z0), h10 = groundHeight(x1, z0);
    double h01 = groundHeight(x0, z1), h11 = groundHeight(x1, z1);
    // Each cell is cut along its diagonal from (x0, z0) to (x1, z1), as band() cuts it.
    if (s >= t) return h00 + s * (h10 - h00) + t * (h11 - h10);
    return h00 + t * (h01 - h00) + s * (h11 - h01);
}

void addGround(MeshBuilder& mesh) {
    std::vector<double> fine, coarse;
    groundColumns(fine, coarse);

    std::vector<GroundVertex> previous = row(fine, kGroundNear);
    for (int j = 0; j <= kStripRows; ++j) {
        std::vector<GroundVertex> next =
            row(fine, kStripStart + (kStripEnd - kStripStart) * j / kStripRows);
        band(mesh, previous, next);
        previous = next;
    }

    // The first coarse row is stitched onto the last fine one: two fine cells under
    // each coarse one take three triangles, so no edge ends in the middle of another.
    std::vector<GroundVertex> next = row(coarse, kValleyMeshStart);
    for (size_t i = 0; i < kOuter; ++i) {
        triangle(mesh, previous[i], next[i + 1], previous[i + 1]);
        triangle(mesh, previous[i], next[i], next[i + 1]);
    }
    for (size_t k = 0; k < kStripCells / 2; ++k) {
        const GroundVertex &a0 = previous[kOuter + 2 * k], &a1 = previous[kOuter + 2 * k + 1],
                           &a2 = previous[kOuter + 2 * k + 2];
        const GroundVertex &b0 = next[kOuter + k], &b1 = next[kOuter + k + 1];
        triangle(mesh, a0, b0, a1);
        triangle(mesh, a1, b0, b1);
        triangle(mesh, a1, b1, a2);
    }
    previous = next;
    for (double z = kValleyMeshStart + kValleyRow; z < kGroundFar + 1.0; z += kValleyRow) {
        next = row(coarse, z);
        band(mesh, previous, next);
        previous = next;
    }
}
