#include "flight_builder.h"

#include "baked_light.h"
#include "ground_builder.h"
#include "random_stream.h"
#include "scene_textures.h"
#include "sky_shape.h"
#include "structure_parts.h"
#include "vec3d.h"

#include <algorithm>
#include <cmath>

namespace {

// The colonnade's two lines, as round the light; its last pylons stand at z 4600.
const double kLeftLineX = -900.0, kRightLineX = 420.0;
const double kFirstGantryZ = 6000.0, kGantrySpacing = 2800.0;
const double kLastGantryZ = 104900.0;
// The eye drifts along x = -10, y = 0: trees keep this far off it sideways.
const double kPathX = -10.0, kTreeClearance = 900.0;
// The deck stays below this, and right of kStartViewRight nothing is built (see
// ground_builder.h).
const double kCloudsFrom = 2600.0, kCloudsTo = 105000.0, kCloudsTop = 2000.0;

// Where things stand on the ground: on its coarse mesh where it has one.
double surfaceHeight(double x, double z) {
    return z >= kValleyMeshStart ? groundMeshHeight(x, z) : groundHeight(x, z);
}

double smoothstep(double a, double b, double x) {
    double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// A tapering square tower of truss panels from the ground up to `top`.
void addTrussTower(ShapeKit& kit, double x, double z, double top, int levels) {
    TileAtlas atlas = trussAtlas();
    double base = surfaceHeight(x, z) - 30.0;
    auto corner = [&](int level, int k) {
        double t = static_cast<double>(level) / levels;
        double w = 85.0 + (42.0 - 85.0) * t;
        double sx = (k == 0 || k == 3) ? -w : w, sz = (k < 2) ? -w : w;
        return Vec3d(x + sx, base + (top - base) * t, z + sz);
    };
    for (int level = 0; level < levels; ++level)
        for (int k = 0; k < 4; ++k) {
            int n = (k + 1) % 4;
            kit.panel(corner(level, k), corner(level, n), corner(level + 1, n),
                      corner(level + 1, k), atlas, 0, kTrussShades);
        }
}

} // namespace

Flight::Flight() {
    RandomStream random(20270113u);
    int k = 0;
    for (double z = kFirstGantryZ; z <= kLastGantryZ; z += kGantrySpacing, ++k)
        gantries.push_back({z, 1220.0 + 130.0 * std::sin(k * 1.3)});

    // Groves on the valley floor and the slopes on its left, clear of the path and the
    // towers; the ridge on the right is bare.
    for (double z = 5600.0; z < 104500.0; z += random.range(1600.0, 3400.0)) {
        double centreX = random.range(-4200.0, -1300.0);
        int count = 1 + random.index(4);
        for (int i = 0; i < count; ++i) {
            Tree tree;
            tree.x = centreX + random.range(-450.0, 450.0);
            tree.z = z + random.range(-450.0, 450.0);
            tree.height = random.range(850.0, 1300.0);
            tree.crown = random.range(340.0, 480.0);
            tree.variant = random.index(kFoliageVariants);
            bool nearTower = false;
            for (const Gantry& g : gantries)
                for (double x : {kLeftLineX, kRightLineX})
                    if (std::abs(tree.x - x) < 350.0 && std::abs(tree.z - g.z) < 350.0)
                        nearTower = true;
            if (tree.x > kPathX - kTreeClearance || nearTower) continue;
            trees.push_back(tree);
        }
    }

    // Bushes on the floor and up the ridge on the right, low enough to pass under the
    // eye but kept off its path all the same.
    for (double z = 5800.0; z < 105500.0; z += random.range(150.0, 650.0)) {
        Bush bush;
        double x = random.unit() < 0.3 ? random.range(420.0, 950.0) : random.range(-4200.0, 150.0);
        if (std::abs(x - kPathX) < 330.0) continue;
        bush.size = random.range(170.0, 300.0);
        bush.base = Vec3d(x, surfaceHeight(x, z) - bush.size * 0.15, z);
        bush.spin = random.range(0.0, kPi);
        bush.variant = random.unit() < 0.6 ? 1 : random.index(3);
        bushes.push_back(bush);
    }
}

void Flight::addGantries(ShapeKit& kit) const {
    for (size_t i = 0; i < gantries.size(); ++i) {
        const Gantry& g = gantries[i];
        addTrussTower(kit, kLeftLineX, g.z, g.top, 5);
        addTrussTower(kit, kRightLineX, g.z, g.top, 5);
        kit.boxGirder(Vec3d(kLeftLineX + 45.0, g.top - 70.0, g.z),
                      Vec3d(kRightLineX - 45.0, g.top - 70.0, g.z), 80.0, 80.0, false, 165.0);
        // Every fourth gantry carries a lower deck across as well.
        if (i % 4 == 2)
            kit.boxGirder(Vec3d(kLeftLineX + 60.0, 640.0, g.z),
                          Vec3d(kRightLineX - 60.0, 640.0, g.z), 110.0, 60.0, true, 150.0);
    }
}

void Flight::addMasts(ShapeKit& kit) const {
    for (size_t i = 0; i < gantries.size(); ++i) {
        const Gantry& g = gantries[i];
        for (double x : {kLeftLineX, kRightLineX}) {
            Vec3d head(x, g.top, g.z);
            kit.beam(head, head + Vec3d(0.0, 170.0, 0.0), 5.0, 4, SteelGrey);
            kit.beam(head + Vec3d(-130.0, 0.0, 0.0), head + Vec3d(130.0, 0.0, 0.0), 7.0, 3,
                     SteelRust);
        }
    }
    // The main cables run on from the colonnade's last pylons (z 4600, top 1505) from
    // head to head, sagging between them.
    for (double x : {kLeftLineX, kRightLineX}) {
        Vec3d previous(x, 1505.0, 4600.0);
        for (const Gantry& g : gantries) {
            Vec3d head(x, g.top + 165.0, g.z);
            kit.tube(catenary(previous, head, 320.0, 6), 4.0, 4.0, 3, SteelCable);
            previous = head;
        }
    }
}

void Flight::addSails(ShapeKit& kit) const {
    for (size_t i = 0; i + 1 < gantries.size(); ++i) {
        if (i % 3 != 1) continue;
        const Gantry &a = gantries[i], &b = gantries[i + 1];
        double xl = kLeftLineX + 70.0, xr = kRightLineX - 70.0;
        double za = a.z + 110.0, zb = b.z - 110.0;
        double high = std::min(a.top, b.top) - 120.0, low = high - 380.0;
        // Saddles, turned one way and the other from one to the next.
        if (i % 2 == 0)
            addMembrane(kit, Vec3d(xl, high, za), Vec3d(xr, low, za), Vec3d(xr, high, zb),
                        Vec3d(xl, low, zb), 6, 8);
        else
            addMembrane(kit, Vec3d(xl, low, za), Vec3d(xr, high, za), Vec3d(xr, low, zb),
                        Vec3d(xl, high, zb), 6, 8);
    }
}

void Flight::addWood(ShapeKit& kit) {
    RandomStream random(20270114u);
    for (Tree& tree : trees) {
        Vec3d base(tree.x, surfaceHeight(tree.x, tree.z) - 20.0, tree.z);
        std::vector<Vec3d> trunk = addTrunk(kit, random, base, tree.height, 0.12, 2, 24.0, 11.0, 4);
        Vec3d top = trunk.back();
        tree.crownCentres.push_back(top + Vec3d(0.0, tree.crown * 0.3, 0.0));
        for (int b = 0; b < 3; ++b) {
            double a = b * 2.0 * kPi / 3.0 + random.range(-0.5, 0.5);
            double reach = tree.crown * random.range(0.5, 0.75);
            Vec3d start = lerp(trunk[1], top, random.range(0.1, 1.0));
            Vec3d end = start + Vec3d(std::cos(a) * reach, reach * 0.6, std::sin(a) * reach);
            kit.tube({start, end}, 8.0, 3.0, 3, SteelBark);
            tree.crownCentres.push_back(end);
        }
    }
}

void Flight::addFoliage(MeshBuilder& mesh) const {
    RandomStream random(20270115u);
    for (const Tree& tree : trees)
        for (const Vec3d& centre : tree.crownCentres)
            for (int c = 0; c < 4; ++c) {
                Vec3d offset =
                    randomDirection(random) * (tree.crown * 0.38 * std::cbrt(random.unit()));
                offset.y *= 0.7;
                Vec3d facing = (offset.normalized() + randomDirection(random) * 0.8).normalized();
                int variant = random.unit() < 0.8 ? tree.variant : random.index(kFoliageVariants);
                foliageCard(mesh, centre + offset, facing, random.range(230.0, 320.0),
                            random.range(0.0, kPi), variant);
            }
    // Two upright cards crossed, a little sunk into the ground.
    for (const Bush& bush : bushes)
        for (int card = 0; card < 2; ++card) {
            double a = bush.spin + card * kPi / 2.0;
            Vec3d facing(std::cos(a), 0.15, std::sin(a));
            foliageCard(mesh, bush.base + Vec3d(0.0, bush.size * 0.5, 0.0), facing, bush.size, 0.0,
                        bush.variant);
        }
}

void Flight::addRiver(MeshBuilder& mesh) const {
    // A river winds down the valley floor, under the eye now and then; its water gives
    // back the glow of the sky. Its surface lies flat across, just above the ground's
    // mesh wherever it runs.
    const double from = kValleyMeshStart + 400.0, to = kGroundFar - 700.0, step = 250.0;
    auto bank = [&](double z, double& left, double& right, double& level) {
        double centre = valleyCentre(z) + 300.0 + 320.0 * std::sin(z / 3100.0 + 1.3) +
                        90.0 * std::sin(z / 900.0);
        // It rises as a stream from nothing.
        double half = (80.0 + 50.0 * std::sin(z / 5300.0) + 30.0 * std::sin(z / 1300.0 + 2.0)) *
                      smoothstep(from - 200.0, from + 3000.0, z);
        left = centre - half;
        right = centre + half;
        level = -1e9;
        for (double dz : {-step * 0.5, 0.0, step * 0.5})
            for (int k = 0; k <= 4; ++k)
                level = std::max(level, groundMeshHeight(left + (right - left) * k / 4.0, z + dz));
        level += 7.0;
    };
    double left0, right0, level0;
    bank(from, left0, right0, level0);
    for (double z = from + step; z <= to; z += step) {
        double left1, right1, level1;
        bank(z, left1, right1, level1);
        // The water's image repeats every 1000 along the river.
        double v0 = (z - step) / 1000.0, v1 = z / 1000.0;
        mesh.addQuad(Vec3d(left0, level0, z - step), Vec3d(right0, level0, z - step),
                     Vec3d(right1, level1, z), Vec3d(left1, level1, z), TexPoint{0.0, v0},
                     TexPoint{1.0, v0}, TexPoint{1.0, v1}, TexPoint{0.0, v1});
        left0 = left1;
        right0 = right1;
        level0 = level1;
    }
}

void Flight::addClouds(MeshBuilder& mesh) const {
    RandomStream random(20270116u);
    TileAtlas atlas = cloudAtlas();
    SkyShape sky;
    for (double z = kCloudsFrom; z < kCloudsTo; z += random.range(60.0, 160.0)) {
        // Round the structure the deck lies higher, over its masts.
        double base = 1060.0 + 250.0 * (1.0 - smoothstep(4000.0, 8000.0, z));
        double y = base + random.range(0.0, 400.0) * random.unit();
        double x = random.range(-5600.0, 800.0);
        double width = random.range(1100.0, 2200.0), aspect = random.range(0.5, 0.65);
        // Clouds that would rise above the deck's top come smaller.
        double height = std::min(width * aspect, (kCloudsTop - 30.0 - y) / 0.85);
        width = height / aspect;
        // Face the eye, which drifts along +z looking back, and a little down at it;
        // leaning a little either way, and every other one mirrored.
        Vec3d facing =
            Vec3d(random.range(-0.35, 0.35), -0.3 + random.range(-0.15, 0.15), 1.0).normalized();
        Vec3d across = Vec3d(0.0, 1.0, 0.0).cross(facing).normalized();
        Vec3d upright = facing.cross(across).normalized();
        double roll = random.range(-0.08, 0.08);
        Vec3d right = across * std::cos(roll) + upright * std::sin(roll);
        Vec3d up = upright * std::cos(roll) - across * std::sin(roll);
        if (random.unit() < 0.5) right = -right;
        // The cloud's flat base lies a fifth of the way up its card.
        Vec3d centre = Vec3d(x, y, z) + up * (height * 0.3);
        Vec3d r = right * (width * 0.5), u = up * (height * 0.5);
        const Vec3d corners[4] = {centre - r - u, centre + r - u, centre + r + u, centre - r + u};
        // Clouds keep off the valley walls and inside the sky.
        bool clear = true;
        for (const Vec3d& c : corners)
            clear = clear && c.y > groundHeight(c.x, c.z) + 150.0 && c.y < kCloudsTop &&
                    c.x < kStartViewRight - 100.0 &&
                    std::abs(c.x) < sky.halfWidthAt(c.z, c.y) - 200.0;
        if (!clear) continue;
        double shade = bakedShade(centre, Vec3d(0.0, 1.0, 0.0), false);
        int level =
            std::clamp(static_cast<int>((shade - 0.35) * 2.0 * kCloudShades), 0, kCloudShades - 1);
        int tile = level * kCloudShapes + random.index(kCloudShapes);
        mesh.addQuad(corners[0], corners[1], corners[2], corners[3], atlas.at(tile, 0.0, 0.0),
                     atlas.at(tile, 1.0, 0.0), atlas.at(tile, 1.0, 1.0), atlas.at(tile, 0.0, 1.0));
    }
}
