#include "tenso_builder.h"

#include "baked_light.h"
#include "noise.h"
#include "random_stream.h"
#include "scene_textures.h"
#include "shape_kit.h"

#include <algorithm>
#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;

// Pylon rows: the left one carries most of what the camera sees, the right one frames
// the corridor along which the camera drifts and the craft flies.
const double kLeftRowX = -900.0;
const double kRightRowX = 420.0;
const double kFirstPylonZ = -5200.0;
const double kPylonSpacing = 1400.0;
const int kPylonCount = 8;
const double kPylonTop = 1500.0;
const double kDeckY = 700.0;
const double kCrossGirderY = 1330.0;
// Nothing is built closer than this to the line the camera and the craft follow.
const double kCorridorLeft = -420.0, kCorridorRight = 200.0, kCorridorTop = 420.0;
// The ground is a strip along z: kept narrow in x, the partition's z slabs behind the
// camera fall wholly behind it and are culled. Beyond the strip the sky shows land.
const double kGroundLeft = -2200.0, kGroundRight = 1100.0;
const double kGroundNear = -5400.0, kGroundFar = 5200.0;

double pylonZ(int i) {
    return kFirstPylonZ + kPylonSpacing * i;
}

bool inCorridor(const Vec3d& p, double margin) {
    return p.x > kCorridorLeft - margin && p.x < kCorridorRight + margin &&
           p.y < kCorridorTop + margin;
}

void addPylon(ShapeKit& kit, double x, double z, double top, int levels) {
    double base = groundHeight(x, z) - 30.0;
    double height = top - base;
    auto halfWidth = [&](double t) { return 95.0 + (38.0 - 95.0) * t; };
    auto corner = [&](int level, int k) {
        double t = static_cast<double>(level) / levels;
        double w = halfWidth(t);
        double sx = (k == 0 || k == 3) ? -w : w, sz = (k < 2) ? -w : w;
        return Vec3d(x + sx, base + height * t, z + sz);
    };
    for (int level = 0; level < levels; ++level)
        for (int k = 0; k < 4; ++k) {
            int n = (k + 1) % 4;
            kit.beam(corner(level, k), corner(level + 1, k), 7.0, 4, SteelRust);
            kit.beam(corner(level + 1, k), corner(level + 1, n), 3.5, 3, SteelGrey);
            // Braces zig-zag up each face, turning direction every level.
            if (level % 2 == 0)
                kit.beam(corner(level, k), corner(level + 1, n), 2.6, 3, SteelGrey);
            else
                kit.beam(corner(level, n), corner(level + 1, k), 2.6, 3, SteelGrey);
        }
    // A crossarm and a short mast on top.
    Vec3d head(x, top, z);
    kit.beam(head + Vec3d(-180.0, 0.0, 0.0), head + Vec3d(180.0, 0.0, 0.0), 9.0, 4, SteelRust);
    kit.beam(head, head + Vec3d(0.0, 220.0, 0.0), 5.0, 4, SteelGrey);
    kit.beam(head + Vec3d(0.0, 220.0, 0.0), head + Vec3d(-180.0, 0.0, 0.0), 2.0, 4, SteelCable);
    kit.beam(head + Vec3d(0.0, 220.0, 0.0), head + Vec3d(180.0, 0.0, 0.0), 2.0, 4, SteelCable);
}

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

void addRowCables(ShapeKit& kit, double x) {
    for (int i = 0; i + 1 < kPylonCount; ++i) {
        Vec3d a(x, kPylonTop + 5.0, pylonZ(i)), b(x, kPylonTop + 5.0, pylonZ(i + 1));
        std::vector<Vec3d> cable = catenary(a, b, 620.0, 28);
        kit.tube(cable, 5.0, 5.0, 4, SteelCable);
        // Hangers from the main cable down to the deck.
        for (size_t h = 2; h + 2 < cable.size(); h += 2) {
            Vec3d top = cable[h];
            Vec3d bottom(top.x, kDeckY + 35.0, top.z);
            if (top.y - bottom.y > 20.0) kit.beam(top, bottom, 1.6, 3, SteelCable);
        }
    }
}

void addStays(ShapeKit& kit, double x, double outward, double reach, RandomStream& random) {
    for (int i = 0; i < kPylonCount; ++i) {
        Vec3d head(x + outward * 170.0, kPylonTop, pylonZ(i));
        for (int s = 0; s < 3; ++s) {
            double ax = x + outward * random.range(reach * 0.55, reach);
            double az = pylonZ(i) + random.range(-500.0, 500.0);
            Vec3d anchor(ax, groundHeight(ax, az) + 5.0, az);
            kit.tube(catenary(head, anchor, 30.0, 6), 2.4, 2.4, 3, SteelCable);
        }
    }
}

// Shade of a point on the ground from the height field's own slope.
Vec3d groundNormal(double x, double z) {
    double e = 20.0;
    double dx = groundHeight(x + e, z) - groundHeight(x - e, z);
    double dz = groundHeight(x, z + e) - groundHeight(x, z - e);
    return Vec3d(-dx, 2.0 * e, -dz).normalized();
}

void addGround(MeshBuilder& mesh) {
    const int cellsX = 18, cellsZ = 60;
    const double cellX = (kGroundRight - kGroundLeft) / cellsX;
    const double cellZ = (kGroundFar - kGroundNear) / cellsZ;
    RampAtlas ramp(1);
    auto vertex = [&](int i, int j, Vec3d& p, Vec3d& n, TexPoint& t) {
        double x = kGroundLeft + i * cellX, z = kGroundNear + j * cellZ;
        p = Vec3d(x, groundHeight(x, z), z);
        n = groundNormal(x, z);
        // Lower the reach of the light on the ground a little: it lies far below it.
        double shade = std::min(1.0, bakedShade(p, n, false) * 0.85 + 0.03);
        t = ramp.at(0, shade);
        t.v = 0.04 + 0.92 * fractalNoise(x / 1500.0, z / 1500.0, 3, 31u);
    };
    for (int j = 0; j < cellsZ; ++j)
        for (int i = 0; i < cellsX; ++i) {
            Vec3d p[4], n[4];
            TexPoint t[4];
            vertex(i, j, p[0], n[0], t[0]);
            vertex(i + 1, j, p[1], n[1], t[1]);
            vertex(i + 1, j + 1, p[2], n[2], t[2]);
            vertex(i, j + 1, p[3], n[3], t[3]);
            Vec3d pa[3] = {p[0], p[2], p[1]}, na[3] = {n[0], n[2], n[1]};
            TexPoint ta[3] = {t[0], t[2], t[1]};
            mesh.addSmoothTriangle(pa, na, ta);
            Vec3d pb[3] = {p[0], p[3], p[2]}, nb[3] = {n[0], n[3], n[2]};
            TexPoint tb[3] = {t[0], t[3], t[2]};
            mesh.addSmoothTriangle(pb, nb, tb);
        }
}

void addMembrane(ShapeKit& kit, const Vec3d& c00, const Vec3d& c10, const Vec3d& c11,
                 const Vec3d& c01, int cellsU, int cellsV) {
    TileAtlas atlas = membraneAtlas();
    auto at = [&](int i, int j) {
        double u = static_cast<double>(i) / cellsU, v = static_cast<double>(j) / cellsV;
        return lerp(lerp(c00, c10, u), lerp(c01, c11, u), v);
    };
    for (int j = 0; j < cellsV; ++j)
        for (int i = 0; i < cellsU; ++i)
            kit.panel(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), atlas, 0,
                      kMembraneShades);
}

// A card of foliage: a quad facing the given direction, its tile chosen by variant and
// by the light it catches.
void foliageCard(MeshBuilder& mesh, const Vec3d& centre, const Vec3d& facing, double size,
                 double spin, int variant) {
    TileAtlas atlas = foliageAtlas();
    Vec3d side, up;
    perpendicularFrame(facing, side, up);
    Vec3d s = side * std::cos(spin) + up * std::sin(spin);
    Vec3d t = facing.normalized().cross(s);
    s = s * (size * 0.5);
    t = t * (size * 0.5);
    double shade = bakedShade(centre, facing, true);
    int level = std::clamp(static_cast<int>(shade * 1.25 * kFoliageShades), 0, kFoliageShades - 1);
    int tile = level * kFoliageVariants + variant;
    mesh.addQuad(centre - s - t, centre + s - t, centre + s + t, centre - s + t,
                 atlas.at(tile, 0.0, 0.0), atlas.at(tile, 1.0, 0.0), atlas.at(tile, 1.0, 1.0),
                 atlas.at(tile, 0.0, 1.0));
}

Vec3d randomDirection(RandomStream& random) {
    double z = random.range(-1.0, 1.0), a = random.range(0.0, 2.0 * kPi);
    double r = std::sqrt(1.0 - z * z);
    return Vec3d(r * std::cos(a), z, r * std::sin(a));
}

struct Tree {
    double x, z, height, crown;
    int variant;
};

void addTreeWood(ShapeKit& kit, const Tree& tree, RandomStream& random,
                 std::vector<Vec3d>& crownCentres) {
    double base = groundHeight(tree.x, tree.z) - 20.0;
    std::vector<Vec3d> trunk;
    double lean = random.range(-0.15, 0.15), leanZ = random.range(-0.15, 0.15);
    for (int i = 0; i <= 6; ++i) {
        double t = i / 6.0;
        trunk.push_back(Vec3d(tree.x + lean * tree.height * t * t, base + tree.height * 0.7 * t,
                              tree.z + leanZ * tree.height * t * t));
    }
    kit.tube(trunk, 26.0, 12.0, 6, SteelBark);
    Vec3d top = trunk.back();
    crownCentres.push_back(top + Vec3d(0.0, tree.crown * 0.35, 0.0));
    for (int b = 0; b < 6; ++b) {
        double a = b * 2.0 * kPi / 6.0 + random.range(-0.4, 0.4);
        double reach = tree.crown * random.range(0.55, 0.85);
        Vec3d start = lerp(trunk[3], top, random.range(0.2, 1.0));
        Vec3d mid =
            start + Vec3d(std::cos(a) * reach * 0.5, reach * 0.45, std::sin(a) * reach * 0.5);
        Vec3d end = start + Vec3d(std::cos(a) * reach, reach * 0.6, std::sin(a) * reach);
        kit.tube({start, mid, end}, 9.0, 3.0, 4, SteelBark);
        crownCentres.push_back(end);
    }
}

void addCrown(MeshBuilder& mesh, const Tree& tree, const std::vector<Vec3d>& centres,
              RandomStream& random) {
    for (const Vec3d& centre : centres)
        for (int c = 0; c < 26; ++c) {
            Vec3d offset = randomDirection(random) * (tree.crown * 0.42 * std::cbrt(random.unit()));
            offset.y *= 0.7;
            Vec3d p = centre + offset;
            Vec3d facing = (offset.normalized() + randomDirection(random) * 0.8).normalized();
            double size = random.range(110.0, 170.0);
            int variant = random.unit() < 0.8 ? tree.variant : random.index(kFoliageVariants);
            foliageCard(mesh, p, facing, size, random.range(0.0, kPi), variant);
        }
}

// A small tree leaning out over the corridor whose crown wraps round the light sphere:
// seen from the camera's drift the sphere shines through the gaps between its leaves.
const Vec3d kLanternRoot(-760.0, 0.0, -160.0);

void addLanternWood(ShapeKit& kit) {
    Vec3d base(kLanternRoot.x, groundHeight(kLanternRoot.x, kLanternRoot.z) - 20.0, kLanternRoot.z);
    Vec3d fork = kLightPosition + Vec3d(-170.0, -230.0, -80.0);
    kit.tube({base, lerp(base, fork, 0.5) + Vec3d(-40.0, 0.0, 0.0), fork}, 22.0, 11.0, 6,
             SteelBark);
    const Vec3d reaches[] = {
        {60.0, 200.0, 90.0}, {-120.0, 260.0, 40.0}, {20.0, 230.0, -180.0}, {140.0, 120.0, -60.0}};
    for (const Vec3d& reach : reaches)
        kit.tube({fork, fork + reach * 0.5 + Vec3d(0.0, 40.0, 0.0), fork + reach}, 8.0, 2.5, 4,
                 SteelBark);
}

void addLanternCrown(MeshBuilder& mesh, RandomStream& random) {
    int placed = 0;
    while (placed < 150) {
        Vec3d direction = randomDirection(random);
        Vec3d p = kLightPosition + direction * random.range(115.0, 230.0);
        // The corridor stays clear; the side facing the camera is the thin one.
        if (p.x > -360.0) continue;
        Vec3d facing = (direction + randomDirection(random) * 0.6).normalized();
        foliageCard(mesh, p, facing, random.range(50.0, 85.0), random.range(0.0, kPi),
                    random.unit() < 0.75 ? 0 : 2);
        ++placed;
    }
}

// Strands of vine hanging from a point, swaying a little as they fall.
void addVine(MeshBuilder& mesh, const Vec3d& top, double length, RandomStream& random) {
    int variant = random.unit() < 0.7 ? 1 : 0;
    Vec3d p = top;
    double drift = random.range(0.0, 2.0 * kPi);
    for (double fallen = 0.0; fallen < length; fallen += 34.0) {
        p = p + Vec3d(std::cos(drift) * 6.0, -34.0, std::sin(drift) * 6.0);
        drift += random.range(-0.6, 0.6);
        double size = 70.0 * (1.0 - 0.55 * fallen / length);
        Vec3d facing(random.range(-1.0, 1.0), random.range(-0.3, 0.3), random.range(-1.0, 1.0));
        foliageCard(mesh, p, facing, size, random.range(0.0, kPi), variant);
    }
}

} // namespace

double groundHeight(double x, double z) {
    double hills = fractalNoise(x / 2200.0 + 10.0, z / 2200.0 + 10.0, 4, 3u);
    // A valley: the land climbs to ridges at both sides of the strip, so that where the
    // ground ends lies behind a crest, and to hills at both of its ends.
    auto climb = [](double from, double to, double x) {
        double t = std::clamp((x - from) / (to - from), 0.0, 1.0);
        return t * t * (3.0 - 2.0 * t);
    };
    double ridges = 0.7 + 0.6 * fractalNoise(x / 700.0 - 7.0, z / 700.0 + 3.0, 3, 9u);
    double left = climb(-1300.0, kGroundLeft, x) * 720.0 * ridges;
    double right = climb(500.0, kGroundRight, x) * 760.0 * ridges;
    double ends = climb(4000.0, 5200.0, std::abs(z)) * 650.0 * ridges;
    return -460.0 + 260.0 * (hills - 0.5) + std::max(std::max(left, right), ends);
}

void buildTenso(MeshBuilder& mesh) {
    ShapeKit kit(mesh);
    RandomStream random(20261222u);

    mesh.beginGroup("pylons", "steel");
    for (int i = 0; i < kPylonCount; ++i) {
        addPylon(kit, kLeftRowX, pylonZ(i), kPylonTop, 18);
        addPylon(kit, kRightRowX, pylonZ(i), kPylonTop, 12);
    }

    mesh.beginGroup("cables", "steel");
    addRowCables(kit, kLeftRowX);
    addRowCables(kit, kRightRowX);
    addStays(kit, kLeftRowX, -1.0, 900.0, random);
    addStays(kit, kRightRowX, 1.0, 640.0, random);

    mesh.beginGroup("girders", "truss");
    double zStart = pylonZ(0) - 300.0, zEnd = pylonZ(kPylonCount - 1) + 300.0;
    for (double x : {kLeftRowX, kRightRowX}) {
        kit.boxGirder(Vec3d(x, kDeckY, zStart), Vec3d(x, kDeckY, zEnd), 150.0, 70.0, true);
        kit.boxGirder(Vec3d(x, kCrossGirderY + 60.0, zStart), Vec3d(x, kCrossGirderY + 60.0, zEnd),
                      60.0, 60.0, false);
    }
    for (int i = 0; i < kPylonCount; ++i) {
        kit.boxGirder(Vec3d(kLeftRowX + 40.0, kCrossGirderY, pylonZ(i)),
                      Vec3d(kRightRowX - 40.0, kCrossGirderY, pylonZ(i)), 70.0, 70.0, false);
        // A lower cross girder on every other bay, closing the frame.
        if (i % 2 == 1)
            kit.boxGirder(Vec3d(kLeftRowX + 60.0, kCrossGirderY - 330.0, pylonZ(i) + 40.0),
                          Vec3d(kRightRowX - 60.0, kCrossGirderY - 330.0, pylonZ(i) + 40.0), 50.0,
                          50.0, false);
    }

    mesh.beginGroup("membranes", "membrane");
    for (int i = 0; i + 1 < kPylonCount; ++i) {
        if (i % 2 == 1) continue;
        double za = pylonZ(i) + 60.0, zb = pylonZ(i + 1) - 60.0;
        double xl = kLeftRowX + 60.0, xr = kRightRowX - 60.0;
        // A saddle: two opposite corners high, two low.
        addMembrane(kit, Vec3d(xl, kCrossGirderY - 10.0, za), Vec3d(xr, kCrossGirderY - 420.0, za),
                    Vec3d(xr, kCrossGirderY - 10.0, zb), Vec3d(xl, kCrossGirderY - 420.0, zb), 16,
                    16);
    }
    // Smaller sails between the left pylons, beside the deck.
    for (int i = 0; i + 1 < kPylonCount; ++i) {
        if (i % 2 == 0) continue;
        double za = pylonZ(i) + 110.0, zb = pylonZ(i + 1) - 110.0;
        double x = kLeftRowX - 40.0;
        addMembrane(kit, Vec3d(x, kDeckY + 90.0, za),
                    Vec3d(x - 120.0, kPylonTop - 40.0, za + 300.0), Vec3d(x, kDeckY + 90.0, zb),
                    Vec3d(x + 60.0, kPylonTop - 120.0, zb - 300.0), 12, 10);
    }

    mesh.beginGroup("trees", "steel");
    std::vector<Tree> trees = {
        {-1050.0, -700.0, 1300.0, 520.0, 0}, {-1500.0, -2300.0, 1200.0, 480.0, 2},
        {-1300.0, 700.0, 1100.0, 440.0, 1},  {-1850.0, -1200.0, 1250.0, 520.0, 0},
        {-700.0, -3700.0, 1150.0, 460.0, 3}, {-1900.0, -3300.0, 1300.0, 540.0, 2},
        {-1800.0, 1900.0, 1200.0, 480.0, 0}, {850.0, -2900.0, 1100.0, 440.0, 1},
        {-1950.0, -300.0, 1300.0, 520.0, 3}, {-1400.0, 3300.0, 1250.0, 500.0, 2},
        {-650.0, 4400.0, 1150.0, 460.0, 0},  {750.0, 2700.0, 1100.0, 420.0, 3},
    };
    std::vector<std::vector<Vec3d>> crowns;
    for (const Tree& tree : trees) {
        crowns.emplace_back();
        addTreeWood(kit, tree, random, crowns.back());
    }

    addLanternWood(kit);

    mesh.beginGroup("foliage", "foliage");
    addLanternCrown(mesh, random);
    for (size_t i = 0; i < trees.size(); ++i)
        addCrown(mesh, trees[i], crowns[i], random);
    for (int i = 0; i < 170; ++i) {
        // Vines hang from the decks and the cross girders.
        double z = random.range(zStart + 100.0, zEnd - 100.0);
        Vec3d top;
        int where = random.index(3);
        if (where == 0)
            top = Vec3d(kLeftRowX + random.range(-70.0, 70.0), kDeckY - 30.0, z);
        else if (where == 1)
            top = Vec3d(kRightRowX + random.range(-70.0, 70.0), kDeckY - 30.0, z);
        else {
            int bay = random.index(kPylonCount);
            top = Vec3d(random.range(kLeftRowX + 60.0, kRightRowX - 60.0), kCrossGirderY - 35.0,
                        pylonZ(bay) + random.range(-30.0, 30.0));
        }
        double length = random.range(150.0, 520.0);
        if (inCorridor(Vec3d(top.x, top.y - length, top.z), 80.0))
            length = std::max(60.0, top.y - (kCorridorTop + 80.0));
        addVine(mesh, top, length, random);
    }

    mesh.beginGroup("ground", "ground");
    addGround(mesh);
}
