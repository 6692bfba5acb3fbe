/*
 * Assembles the scenery as a run of mesh groups, from pylons and cables through trees and foliage
 * to the ground. The helpers place the parts from shared row, height and corridor constants, and
 * buildTenso calls them group by group, through one ShapeKit or straight on the mesh. A single
 * RandomStream runs through the stays, tree wood, lantern leaves, crowns and vines in that order,
 * so an extra draw in one reshapes those after it. Tree wood also hands its crown centres on to
 * the foliage step. Flight adds its own parts inside these groups without being given that stream.
 */
#include "tenso_builder.h"

#include "baked_light.h"
#include "flight_builder.h"
#include "ground_builder.h"
#include "random_stream.h"
#include "scene_textures.h"
#include "shape_kit.h"
#include "structure_parts.h"
#include "vec3d.h"

#include <algorithm>
#include <cmath>

namespace {

// Pylon rows: the left one carries most of what the camera sees, the right one frames
// the corridor along which the camera drifts and the craft flies.
const double kLeftRowX = -900.0;
const double kRightRowX = 420.0;
// With 8 pylons 1400 apart, each row runs from z = -5200 to pylonZ(7) = 4600.
const double kFirstPylonZ = -5200.0;
const double kPylonSpacing = 1400.0;
const int kPylonCount = 8;
const double kPylonTop = 1500.0;
const double kDeckY = 700.0;
const double kCrossGirderY = 1330.0;
// Nothing is built closer than this to the line the camera and the craft follow.
const double kCorridorLeft = -420.0, kCorridorRight = 200.0, kCorridorTop = 420.0;

double pylonZ(int i) {
    return kFirstPylonZ + kPylonSpacing * i;
}

// Tests x and y only, so the corridor runs the whole length in z and has no floor. A margin of 80
// widens it to x from -500 to 280 and raises its top to 500.
bool inCorridor(const Vec3d& p, double margin) {
    return p.x > kCorridorLeft - margin && p.x < kCorridorRight + margin &&
           p.y < kCorridorTop + margin;
}

// Builds a square lattice tower that tapers upwards. Each level takes 12 beams and the head 4
// more, so 18 levels cost 220 beams and 12 levels 148.
void addPylon(ShapeKit& kit, double x, double z, double top, int levels) {
    // The ground is sampled once, at the centre. Sinking the foot by 30 takes up ground that falls
    // away by that much under the corners.
    double base = groundHeight(x, z) - 30.0;
    double height = top - base;
    // Half the side shrinks linearly from 95 at the foot to 38 at the top; level 9 of 18 gives t =
    // 0.5 and 66.5.
    auto halfWidth = [&](double t) { return 95.0 + (38.0 - 95.0) * t; };
    auto corner = [&](int level, int k) {
        // The cast matters: integer division would give 0 at every level below the top.
        double t = static_cast<double>(level) / levels;
        double w = halfWidth(t);
        // Corners 0 to 3 go round the square in order, so k and its successor always share a face.
        double sx = (k == 0 || k == 3) ? -w : w, sz = (k < 2) ? -w : w;
        return Vec3d(x + sx, base + height * t, z + sz);
    };
    for (int level = 0; level < levels; ++level)
        for (int k = 0; k < 4; ++k) {
            // Wraps from corner 3 back to 0, closing the fourth face.
            int n = (k + 1) % 4;
            kit.beam(corner(level, k), corner(level + 1, k), 7.0, 4, SteelRust);
            // Rings are laid at the upper end of each level only, so none is doubled between
            // levels and the foot, which is below ground at the centre, gets none.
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

void addRowCables(ShapeKit& kit, double x) {
    for (int i = 0; i + 1 < kPylonCount; ++i) {
        Vec3d a(x, kPylonTop + 5.0, pylonZ(i)), b(x, kPylonTop + 5.0, pylonZ(i + 1));
        // A sag of 620 takes the cable from 1505 down to 885 at mid-span. That must stay above the
        // hanger feet at 735, or the middle hangers drop out at the height test below.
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

// Ties each pylon to the ground with three stays. The sign of outward picks the side, -1 for the
// left row and 1 for the right, so the anchors fall away from the corridor: a reach of 900 on the
// left row puts them between x = -1395 and -1800.
void addStays(ShapeKit& kit, double x, double outward, double reach, RandomStream& random) {
    for (int i = 0; i < kPylonCount; ++i) {
        // At 170 from the axis the stay starts on the crossarm, which extends 180 to each side.
        Vec3d head(x + outward * 170.0, kPylonTop, pylonZ(i));
        for (int s = 0; s < 3; ++s) {
            double ax = x + outward * random.range(reach * 0.55, reach);
            double az = pylonZ(i) + random.range(-500.0, 500.0);
            Vec3d anchor(ax, groundHeight(ax, az) + 5.0, az);
            kit.tube(catenary(head, anchor, 30.0, 6), 2.4, 2.4, 3, SteelCable);
        }
    }
}

// The crown length scales both the branches and the leaf clusters at their tips.
struct Tree {
    double x, z, height, crown;
    int variant;
};

// Adds the trunk and six branches, and appends seven crown centres, one above the trunk and one at
// each branch tip. addCrown needs these later, when the foliage group is open.
void addTreeWood(ShapeKit& kit, const Tree& tree, RandomStream& random,
                 std::vector<Vec3d>& crownCentres) {
    Vec3d base(tree.x, groundHeight(tree.x, tree.z) - 20.0, tree.z);
    std::vector<Vec3d> trunk = addTrunk(kit, random, base, tree.height, 0.15, 6, 26.0, 12.0, 6);
    Vec3d top = trunk.back();
    crownCentres.push_back(top + Vec3d(0.0, tree.crown * 0.35, 0.0));
    for (int b = 0; b < 6; ++b) {
        // Branches are 60 degrees apart, about 1.05 radians. A jitter of up to 0.4 either way
        // leaves neighbours at least 0.24 apart, so they never swap places.
        double a = b * 2.0 * kPi / 6.0 + random.range(-0.4, 0.4);
        double reach = tree.crown * random.range(0.55, 0.85);
        // Starts on the upper trunk; trunk[3] needs an axis of at least four points, so the
        // segment count passed to addTrunk cannot be cut freely.
        Vec3d start = lerp(trunk[3], top, random.range(0.2, 1.0));
        // Half the way out already has 0.45 of the final 0.6 rise, so the branch climbs steeply
        // and then flattens.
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
            // The cube root spreads the leaves evenly through the ball's volume; a plain random
            // radius would crowd them at the centre. A crown of 520 gives a radius of about 218,
            // squashed to 153 vertically.
            Vec3d offset = randomDirection(random) * (tree.crown * 0.42 * std::cbrt(random.unit()));
            offset.y *= 0.7;
            Vec3d p = centre + offset;
            // Leaves face roughly outwards from their cluster, with enough random tilt to break up
            // the ball shape.
            Vec3d facing = (offset.normalized() + randomDirection(random) * 0.8).normalized();
            double size = random.range(110.0, 170.0);
            int variant = random.unit() < 0.8 ? tree.variant : random.index(kFoliageVariants);
            double spin = random.range(0.0, kPi);
            // A crown by the right ridge grows lopsided: nothing stands beyond it.
            if (p.x + size * 0.75 > kStartViewRight) continue;
            foliageCard(mesh, p, facing, size, spin, variant);
        }
}

// A small tree leaning out over the corridor whose crown wraps round the light sphere:
// seen from the camera's drift the sphere shines through the gaps between its leaves.
const Vec3d kLanternRoot(-760.0, 0.0, -160.0);

void addLanternWood(ShapeKit& kit) {
    Vec3d base(kLanternRoot.x, groundHeight(kLanternRoot.x, kLanternRoot.z) - 20.0, kLanternRoot.z);
    // Forks below the light and to its left. Adding the first reach below puts that branch tip at
    // (-110, -30, 10) from kLightPosition, about 114 away, just inside the leaf shell.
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
    // Counts accepted cards, not tries, so the cut at x = -360 does not thin the crown. Some of
    // the shell must stay left of that cut, or the loop never ends: mind this when moving the
    // light.
    while (placed < 150) {
        Vec3d direction = randomDirection(random);
        // The inner radius of 115 keeps the card centres off the light itself.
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
    // A card every 34 units, the first one step below the top: a length of 150 gives five, the
    // last centred 170 down.
    for (double fallen = 0.0; fallen < length; fallen += 34.0) {
        p = p + Vec3d(std::cos(drift) * 6.0, -34.0, std::sin(drift) * 6.0);
        drift += random.range(-0.6, 0.6);
        // Cards shrink from 70 at the top towards 31.5 at the tip.
        double size = 70.0 * (1.0 - 0.55 * fallen / length);
        Vec3d facing(random.range(-1.0, 1.0), random.range(-0.3, 0.3), random.range(-1.0, 1.0));
        foliageCard(mesh, p, facing, size, random.range(0.0, kPi), variant);
    }
}

} // namespace

void buildTenso(MeshBuilder& mesh) {
    ShapeKit kit(mesh);
    RandomStream random(20261222u);
    // Along the drift, with random numbers of its own: the structure round the light
    // stays what it was.
    Flight flight;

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
    flight.addMasts(kit);

    mesh.beginGroup("girders", "truss");
    // Girders overshoot the end pylons by 300, running from z = -5500 to 4900.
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
    flight.addGantries(kit);

    mesh.beginGroup("membranes", "membrane");
    for (int i = 0; i + 1 < kPylonCount; ++i) {
        // Overhead membranes take the even bays and the smaller sails the odd ones, four and three
        // in all.
        if (i % 2 == 1) continue;
        double za = pylonZ(i) + 60.0, zb = pylonZ(i + 1) - 60.0;
        // The corners alternate between heights 1320 and 910, so the patch passes through 1115 at
        // its centre and never dips below 910, well over the corridor top.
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
        // The upper corners lean 120 out at one end and 60 in at the other, which twists the sail.
        double x = kLeftRowX - 40.0;
        addMembrane(kit, Vec3d(x, kDeckY + 90.0, za),
                    Vec3d(x - 120.0, kPylonTop - 40.0, za + 300.0), Vec3d(x, kDeckY + 90.0, zb),
                    Vec3d(x + 60.0, kPylonTop - 120.0, zb - 300.0), 12, 10);
    }
    flight.addSails(kit);

    mesh.beginGroup("trees", "steel");
    std::vector<Tree> trees = {
        {-1050.0, -700.0, 1300.0, 520.0, 0}, {-1500.0, -2300.0, 1200.0, 480.0, 2},
        {-1300.0, 700.0, 1100.0, 440.0, 1},  {-1850.0, -1200.0, 1250.0, 520.0, 0},
        {-700.0, -3700.0, 1150.0, 460.0, 3}, {-1900.0, -3300.0, 1300.0, 540.0, 2},
        {-1800.0, 1900.0, 1200.0, 480.0, 0}, {700.0, -2900.0, 1100.0, 440.0, 1},
        {-1950.0, -300.0, 1300.0, 520.0, 3}, {-1400.0, 3300.0, 1250.0, 500.0, 2},
        {-650.0, 4400.0, 1150.0, 460.0, 0},  {700.0, 2700.0, 1100.0, 420.0, 3},
    };
    // Runs parallel to trees: crowns[i] holds the centres for trees[i], so both must keep the same
    // order.
    std::vector<std::vector<Vec3d>> crowns;
    for (const Tree& tree : trees) {
        crowns.emplace_back();
        addTreeWood(kit, tree, random, crowns.back());
    }

    // Draws no random numbers, so reshaping this wood leaves the foliage sequence alone.
    addLanternWood(kit);
    flight.addWood(kit);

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
            // These vines hang near a cross girder, so their z comes from a pylon instead of the
            // free z drawn above.
            int bay = random.index(kPylonCount);
            top = Vec3d(random.range(kLeftRowX + 60.0, kRightRowX - 60.0), kCrossGirderY - 35.0,
                        pylonZ(bay) + random.range(-30.0, 30.0));
        }
        double length = random.range(150.0, 520.0);
        if (inCorridor(Vec3d(top.x, top.y - length, top.z), 80.0))
            length = std::max(60.0, top.y - (kCorridorTop + 80.0));
        addVine(mesh, top, length, random);
    }
    flight.addFoliage(mesh);

    mesh.beginGroup("clouds", "cloud");
    flight.addClouds(mesh);

    mesh.beginGroup("river", "water");
    flight.addRiver(mesh);

    mesh.beginGroup("ground", "ground");
    addGround(mesh);
}
