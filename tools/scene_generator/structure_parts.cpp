/*
 * Places cables, leaves, trunks and membranes by working out their points and handing them on for
 * drawing. Trunks and membranes go through ShapeKit, foliage cards straight into the mesh, while
 * catenary and randomDirection just return values. Brightness is chosen per card or cell from the
 * way it faces.
 */
#include "structure_parts.h"

#include "baked_light.h"
#include "scene_textures.h"
#include "shape_kit.h"
#include "vec3d.h"

#include <algorithm>
#include <cmath>

// Returns segments + 1 points, so segments must be at least 1. The drop is measured from the
// straight line a-b, so the ends may differ in height.
std::vector<Vec3d> catenary(const Vec3d& a, const Vec3d& b, double sag, int segments) {
    std::vector<Vec3d> points;
    for (int i = 0; i <= segments; ++i) {
        double t = static_cast<double>(i) / segments;
        Vec3d p = lerp(a, b, t);
        // cosh shape normalised to drop by sag at the middle
        double s = 2.0 * t - 1.0;
        double k = 1.6;
        p.y -= sag * (std::cosh(k) - std::cosh(k * s)) / (std::cosh(k) - 1.0);
        points.push_back(p);
    }
    return points;
}

void foliageCard(MeshBuilder& mesh, const Vec3d& centre, const Vec3d& facing, double size,
                 double spin, int variant) {
    TileAtlas atlas = foliageAtlas();
    Vec3d side, up;
    perpendicularFrame(facing, side, up);
    Vec3d s = side * std::cos(spin) + up * std::sin(spin);
    // Crossing facing with s keeps the card square to facing at any spin, with its corners winding
    // counter-clockwise seen from the facing side.
    Vec3d t = facing.normalized().cross(s);
    s = s * (size * 0.5);
    t = t * (size * 0.5);
    double shade = bakedShade(centre, facing, true);
    // The factor 1.25 reaches the brightest row early: a shade of 0.6 already gives row 3. With
    // variant 2 that is tile 14; a variant of 4 or more would spill into another row.
    int level = std::clamp(static_cast<int>(shade * 1.25 * kFoliageShades), 0, kFoliageShades - 1);
    int tile = level * kFoliageVariants + variant;
    mesh.addQuad(centre - s - t, centre + s - t, centre + s + t, centre - s + t,
                 atlas.at(tile, 0.0, 0.0), atlas.at(tile, 1.0, 0.0), atlas.at(tile, 1.0, 1.0),
                 atlas.at(tile, 0.0, 1.0));
}

std::vector<Vec3d> addTrunk(ShapeKit& kit, RandomStream& random, const Vec3d& base, double height,
                            double maxLean, int segments, double radiusBase, double radiusTop,
                            int sides) {
    double leanX = random.range(-maxLean, maxLean), leanZ = random.range(-maxLean, maxLean);
    std::vector<Vec3d> trunk;
    for (int i = 0; i <= segments; ++i) {
        double t = static_cast<double>(i) / segments;
        // Sideways drift grows with t squared, so the trunk leaves the ground upright and bends
        // later. For height 10 and leanX 0.3 the top is 7 up and 3 across.
        trunk.push_back(base +
                        Vec3d(leanX * height * t * t, height * 0.7 * t, leanZ * height * t * t));
    }
    kit.tube(trunk, radiusBase, radiusTop, sides, SteelBark);
    return trunk;
}

Vec3d randomDirection(RandomStream& random) {
    // An even spread of z gives equal areas of the sphere equal chances; an even spread of
    // latitude would crowd the poles.
    double z = random.range(-1.0, 1.0), a = random.range(0.0, 2.0 * kPi);
    double r = std::sqrt(1.0 - z * z);
    return Vec3d(r * std::cos(a), z, r * std::sin(a));
}

void addMembrane(ShapeKit& kit, const Vec3d& c00, const Vec3d& c10, const Vec3d& c11,
                 const Vec3d& c01, int cellsU, int cellsV) {
    TileAtlas atlas = membraneAtlas();
    auto at = [&](int i, int j) {
        double u = static_cast<double>(i) / cellsU, v = static_cast<double>(j) / cellsV;
        // Blending along both edges lets the four corners lie out of one plane. Neighbouring cells
        // compute shared corners from the same i and j, so they meet without gaps.
        return lerp(lerp(c00, c10, u), lerp(c01, c11, u), v);
    };
    for (int j = 0; j < cellsV; ++j)
        for (int i = 0; i < cellsU; ++i)
            kit.panel(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), atlas, 0,
                      kMembraneShades);
}
