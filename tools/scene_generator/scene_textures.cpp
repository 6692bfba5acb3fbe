/*
 * Paints the scene's textures pixel by pixel from formulas, hashed noise and seeded random
 * numbers, so repeated runs give the same images. Most surface textures carry their lighting as
 * brightness: the atlases repeat a pattern in tiles from dark to light, and the steel, ground and
 * hull images are ramps from dark at the left to bright at the right. The atlas functions fix the
 * tile layout that the matching painters follow. The two skies share skyTexel, which maps a texel
 * to a point on the sky's surface. The painters keep no state between calls and can run in any
 * order.
 */
#include "scene_textures.h"

#include "noise.h"
#include "random_stream.h"
#include "vec3d.h"

#include <algorithm>
#include <cmath>

namespace {

// The ends may be given in falling order, which makes the curve rise as x falls: smoothstep(0.0,
// -0.05, -0.025) is 0.5. Equal ends would divide by zero.
double smoothstep(double a, double b, double x) {
    double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Weathered dark steel: cool shadows, warm where the light catches it.
Colour steelShade(double s) {
    // Two straight ramps meeting at s = 0.5. The middle colour is still dark, so the lower half
    // stays in shadow and most of the brightening happens above it.
    Colour dark{0.02, 0.022, 0.035}, mid{0.16, 0.15, 0.17}, lit{0.95, 0.74, 0.52};
    return s < 0.5 ? mix(dark, mid, s * 2.0) : mix(mid, lit, (s - 0.5) * 2.0);
}

// The middle of the level's step, so neither pure black nor full light is used: of 8 levels the
// first gives 0.0625 and the last 0.9375.
double levelShade(int level, int levels) {
    return (level + 0.5) / levels;
}

// Distance from point p to the segment a-b, in pixels.
double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    // Projects the point onto the line and clamps to the segment, so beyond an end the distance is
    // to that end. The two ends must differ, or the division is 0 / 0.
    double dx = bx - ax, dy = by - ay;
    double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    double ex = px - (ax + t * dx), ey = py - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

} // namespace

// The last argument has to agree with the size of the Image that paintTruss creates, since the
// tile offsets used there come from this atlas; the same holds for the three below.
TileAtlas trussAtlas() {
    return TileAtlas(4, 4, 256);
}
TileAtlas membraneAtlas() {
    return TileAtlas(4, 4, 256);
}
TileAtlas foliageAtlas() {
    return TileAtlas(4, 4, 512);
}
TileAtlas cloudAtlas() {
    return TileAtlas(4, 4, 512);
}

Image paintTruss() {
    TileAtlas atlas = trussAtlas();
    Image image(256, 256, 4);
    int size = atlas.tilePixels();
    for (int tile = 0; tile < atlas.tileCount(); ++tile) {
        // The first kTrussShades tiles are lattice panels and the rest gratings; the remainder in
        // the next line starts the gratings at the darkest level again.
        bool grating = tile >= kTrussShades;
        double shade = levelShade(tile % kTrussShades, kTrussShades);
        int left = atlas.tileLeft(tile), top = atlas.tileTop(tile);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Measured at pixel centres, so the first and last pixel are both 0.5 from their
                // border and the frame comes out equally thick on opposite sides.
                double px = x + 0.5, py = y + 0.5;
                double edge = std::min(std::min(px, size - px), std::min(py, size - py));
                bool solid;
                double relief = 1.0;
                if (grating) {
                    bool frame = edge < 4.0;
                    // Six bars across, four along, per tile.
                    bool bar = std::fmod(px, size / 6.0) < 2.2 || std::fmod(py, size / 4.0) < 2.0;
                    solid = frame || bar;
                    relief = frame ? 1.0 : 0.8;
                } else {
                    bool chord = py < 6.0 || py > size - 6.0;
                    bool post = px < 3.5 || px > size - 3.5;
                    // The two diagonals differ in weight: about 5.2 pixels wide for the one rising
                    // to the right, 3.6 for the other.
                    bool brace = segmentDistance(px, py, 0.0, size, size, 0.0) < 2.6 ||
                                 segmentDistance(px, py, 0.0, 0.0, size, size) < 1.8;
                    // Gusset plates fill the corners where the members meet.
                    bool gusset = std::min(px, size - px) + std::min(py, size - py) < 13.0;
                    solid = chord || post || brace || gusset;
                    // The upper edge of a flange catches more light than its face.
                    relief = chord ? (py < 2.0 || (py > size - 6.0 && py < size - 4.0) ? 1.25 : 0.9)
                                   : 1.0;
                }
                // Sampled at image coordinates, not tile ones, so the dirt differs from tile to
                // tile. The factor lies between 0.85 and 1.15.
                double grime = 0.85 + 0.3 * fractalNoise((left + x) / 9.0, (top + y) / 9.0, 3, 7u);
                Colour c = steelShade(std::clamp(shade * relief * grime, 0.0, 1.0));
                // Gaps lose their alpha but keep the steel colour, so a filter that blends across
                // an edge does not bring in a foreign tint.
                c.a = solid ? 1.0 : 0.0;
                image.set(left + x, top + y, c);
            }
    }
    return image;
}

Image paintMembrane() {
    TileAtlas atlas = membraneAtlas();
    Image image(256, 256, 4);
    int size = atlas.tilePixels();
    Colour dark{0.03, 0.03, 0.045}, mid{0.24, 0.22, 0.23}, lit{0.92, 0.80, 0.64};
    for (int tile = 0; tile < atlas.tileCount(); ++tile) {
        // The tile number itself is the brightness level here, rising from dark to light.
        double shade = levelShade(tile, kMembraneShades);
        int left = atlas.tileLeft(tile), top = atlas.tileTop(tile);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                double px = x + 0.5, py = y + 0.5;
                // Three by three round perforations per panel.
                double cell = size / 3.0;
                // The centre of the cell the pixel falls in, which is also the nearest hole's
                // centre.
                double cx = (std::floor(px / cell) + 0.5) * cell,
                       cy = (std::floor(py / cell) + 0.5) * cell;
                double hole = std::hypot(px - cx, py - cy);
                double edge = std::min(std::min(px, size - px), std::min(py, size - py));
                // A fine sine weave plus slow blotches; together they keep the factor between
                // about 0.78 and 1.06.
                double weave =
                    0.92 + 0.08 * std::sin(px * 1.7) * std::sin(py * 1.7) +
                    0.12 * (fractalNoise((left + x) / 14.0, (top + y) / 14.0, 3, 11u) - 0.5);
                double rim = hole < 8.6 ? 0.75 : 1.0; // a darker reinforcing ring round each hole
                double seam = edge < 2.0 ? 0.7 : 1.0;
                double s = std::clamp(shade * weave * rim * seam, 0.0, 1.0);
                Colour c = s < 0.45 ? mix(dark, mid, s / 0.45) : mix(mid, lit, (s - 0.45) / 0.55);
                // The hole has radius 7, so the darker ring that starts inside 8.6 shows as a band
                // 1.6 pixels wide.
                c.a = hole < 7.0 ? 0.0 : 1.0;
                image.set(left + x, top + y, c);
            }
    }
    return image;
}

Image paintFoliage() {
    TileAtlas atlas = foliageAtlas();
    Image image(512, 512, 4);
    int size = atlas.tilePixels();
    const Colour kinds[kFoliageVariants][2] = {
        {{0.10, 0.26, 0.06}, {0.30, 0.52, 0.12}}, // fresh green
        {{0.06, 0.18, 0.07}, {0.16, 0.38, 0.14}}, // dark ivy
        {{0.22, 0.30, 0.05}, {0.55, 0.58, 0.16}}, // yellow-green
        {{0.30, 0.14, 0.05}, {0.70, 0.38, 0.10}}, // autumn rust
    };
    for (int variant = 0; variant < kFoliageVariants; ++variant) {
        // One cluster shape per variant, repeated at each brightness.
        struct Leaf {
            // x and y are the leaf's centre in tile pixels; length and width are half axes of an
            // ellipse. tone picks a place between the variant's two colours.
            double x, y, angle, length, width, tone;
        };
        std::vector<Leaf> leaves;
        // Seeded per variant and drawn before the brightness loop, so all levels show the same
        // leaves and a switch of level does not change the outline.
        RandomStream random(1000u + static_cast<uint64_t>(variant));
        for (int i = 0; i < 70; ++i) {
            // The square root spreads the leaves evenly over the disc; a plain uniform radius
            // would crowd them in the middle. Each draw advances the stream, so adding or
            // reordering one reshapes the cluster.
            double r = 50.0 * std::sqrt(random.unit()), a = random.range(0.0, 2.0 * kPi);
            Leaf leaf{size / 2.0 + r * std::cos(a), size / 2.0 + r * std::sin(a) * 0.9,
                      random.range(0.0, kPi),       random.range(9.0, 17.0),
                      random.range(4.0, 7.0),       random.unit()};
            leaves.push_back(leaf);
        }
        for (int level = 0; level < kFoliageShades; ++level) {
            // One row of the atlas per brightness and one column per variant; the 4 is the atlas's
            // column count.
            int tile = level * 4 + variant;
            // Runs from 0.16 at level 0 to 0.90 at the last, and needs at least two levels to
            // avoid dividing by zero.
            double shade = 0.16 + 0.74 * level / (kFoliageShades - 1.0);
            int left = atlas.tileLeft(tile), top = atlas.tileTop(tile);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    double px = x + 0.5, py = y + 0.5;
                    Colour c{0.0, 0.0, 0.0, 0.0};
                    // Later leaves lie on top; the first hit from the end wins.
                    for (auto it = leaves.rbegin(); it != leaves.rend(); ++it) {
                        double dx = px - it->x, dy = py - it->y;
                        double ca = std::cos(it->angle), sa = std::sin(it->angle);
                        // Turns the offset into the leaf's own axes, so that f is below 1 exactly
                        // inside the ellipse, 0 at its centre and 1 on its outline.
                        double along = dx * ca + dy * sa, across = -dx * sa + dy * ca;
                        double f = (along / it->length) * (along / it->length) +
                                   (across / it->width) * (across / it->width);
                        if (f < 1.0) {
                            double vein = std::abs(across) < 0.8 ? 0.7 : 1.0;
                            // Leaves high in the cluster face the sky and read lighter.
                            double lift = 0.8 + 0.4 * (1.0 - py / size);
                            c = mix(kinds[variant][0], kinds[variant][1], it->tone);
                            // The last factor darkens a leaf by up to a quarter towards its
                            // outline, which separates leaves that overlap.
                            c = scaled(c, shade * 1.1 * vein * lift * (1.0 - 0.25 * f));
                            c.a = 1.0;
                            break;
                        }
                    }
                    image.set(left + x, top + y, c);
                }
        }
    }
    return image;
}

Image paintClouds() {
    TileAtlas atlas = cloudAtlas();
    Image image(512, 512, 4);
    int size = atlas.tilePixels();
    Colour belly{0.18, 0.16, 0.25}, body{0.38, 0.31, 0.41}, lit{0.86, 0.66, 0.60};
    Colour rim{1.0, 0.80, 0.62};
    // Per shape: how high the heap rises over its flat base.
    const double heapHeight[kCloudShapes] = {0.36, 0.56, 0.46, 0.26};
    for (int shape = 0; shape < kCloudShapes; ++shape) {
        // Puffs of many sizes scattered through a low dome, larger in its middle.
        struct Puff {
            // Centre and radius as fractions of the tile, with y measured upwards from its bottom.
            double x, y, r;
        };
        std::vector<Puff> puffs;
        RandomStream random(3000u + static_cast<uint64_t>(shape));
        // Points outside the half ellipse are thrown away and drawn again, so the loop runs until
        // 44 have been accepted, about four in five of those drawn.
        while (puffs.size() < 44) {
            double x = random.range(0.08, 0.92), y = random.range(0.24, 0.24 + heapHeight[shape]);
            double across = (x - 0.5) / 0.42, up = (y - 0.24) / heapHeight[shape];
            if (across * across + up * up > 1.0) continue;
            double middle = 1.0 - across * across;
            // The base radius goes from 0.05 at the sides to 0.15 in the middle, before the random
            // factor.
            puffs.push_back({x, y, (0.05 + 0.1 * middle) * random.range(0.7, 1.3)});
        }
        // 1 at a puff's centre, falling to 0 at its edge. The largest value counts instead of the
        // sum, so overlapping puffs keep their separate bulges. It is a function of position, not
        // of pixels, so it can be sampled outside the tile.
        auto density = [&](double fx, double fy) {
            double d = 0.0;
            for (const Puff& p : puffs) {
                double dx = (fx - p.x) / p.r, dy = (fy - p.y) / (p.r * 0.85);
                d = std::max(d, 1.0 - std::sqrt(dx * dx + dy * dy));
            }
            return d * smoothstep(0.18, 0.27, fy); // a flat base
        };
        for (int level = 0; level < kCloudShades; ++level) {
            // A row per brightness, a column per shape.
            int tile = level * kCloudShapes + shape;
            double light = 0.45 + 0.55 * level / (kCloudShades - 1.0);
            int left = atlas.tileLeft(tile), topRow = atlas.tileTop(tile);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    // fx across, fy upwards, both 0 to 1 over the tile.
                    double fx = (x + 0.5) / size, fy = 1.0 - (y + 0.5) / size;
                    // Taken at image coordinates, so the frayed outline of a shape differs a
                    // little between its brightness tiles.
                    double noise = fractalNoise((left + x) / 9.0, (topRow + y) / 9.0, 4, 51u);
                    double d = density(fx, fy);
                    // Noise frays the edges and leaves the inside whole.
                    d -= 0.5 * noise * (1.0 - std::min(1.0, d * 2.0)) + 0.02;
                    // With noise 0.5, a density of 0.2 drops to 0.03 and stays, while 0.1 drops to
                    // -0.12 and is cleared. From 0.5 upwards only the fixed 0.02 is lost.
                    if (d <= 0.0) {
                        // Clear pixels still carry a cloud-like grey, so that filtering at the
                        // edge does not darken it.
                        image.set(left + x, topRow + y, Colour{0.3, 0.25, 0.32, 0.0});
                        continue;
                    }
                    // Lit from the upper left: how much cloud lies between the point and
                    // the light decides how bright it is.
                    double depth = 0.0;
                    // Six steps reach 0.108 to the left and 0.132 up. The unfrayed density is
                    // used, which spares a noise lookup per step.
                    for (int step = 1; step <= 6; ++step)
                        depth += density(fx - 0.018 * step, fy + 0.022 * step);
                    // Light fades exponentially with the cloud passed: a depth of 0 gives 1, a
                    // depth of 2 about 0.25.
                    double sunlit = std::exp(-depth * 0.7);
                    double height = smoothstep(0.2, 0.75, fy);
                    Colour c = mix(belly, body, height * 0.6 + sunlit * 0.4);
                    c = mix(c, lit, sunlit * (0.4 + 0.6 * height) * light);
                    // Uses d after fraying, so the bright rim follows the ragged outline instead
                    // of the smooth puffs.
                    double edge = 1.0 - smoothstep(0.0, 0.1, d);
                    c = mix(c, rim, edge * sunlit * 0.5 * light);
                    c = scaled(c, 0.82 + 0.18 * light + 0.12 * (noise - 0.5));
                    c.a = 1.0;
                    image.set(left + x, topRow + y, c);
                }
        }
    }
    return image;
}

Image paintWater() {
    Image image(64, 128, 3);
    Colour bank{0.10, 0.11, 0.11}, deep{0.36, 0.31, 0.45}, sheen{0.74, 0.60, 0.66};
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 64; ++x) {
            // 0 in midstream, close to 1 at both banks.
            double across = std::abs((x + 0.5) / 64.0 - 0.5) * 2.0;
            // Long ripples along the flow catch the light in streaks; the lower half
            // mirrors the upper one, so that the image repeats along the river unseen.
            int along = y < 64 ? y : 127 - y;
            // The noise is stretched, 5 pixels per lattice step across but 32 along, which draws
            // it out into streaks.
            double ripple = fractalNoise(x / 5.0, along / 32.0, 3, 61u);
            Colour c = mix(deep, sheen, smoothstep(0.5, 0.8, ripple) * (1.0 - across * 0.8));
            // Comes after the sheen so that the banks cover it; the blend begins at 0.7 and is
            // complete at the edge.
            c = mix(c, bank, smoothstep(0.7, 1.0, across));
            image.set(x, y, c);
        }
    return image;
}

Image paintSteel() {
    Image image(256, 64, 3);
    // Rows left over if SteelBands does not divide 64 evenly fall to the default case below.
    int bandRows = 64 / SteelBands;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            // Dividing by 255 makes the first column exactly 0 and the last exactly 1, so the ramp
            // reaches both end colours.
            double s = x / 255.0;
            int band = y / bandRows;
            Colour c;
            switch (band) {
            case SteelGrey:
                c = steelShade(s);
                break;
            case SteelRust: {
                Colour d{0.03, 0.015, 0.015}, m{0.22, 0.08, 0.05}, l{0.95, 0.50, 0.30};
                c = s < 0.5 ? mix(d, m, s * 2.0) : mix(m, l, (s - 0.5) * 2.0);
                break;
            }
            case SteelCable: {
                Colour d{0.01, 0.012, 0.02}, m{0.12, 0.12, 0.14}, l{0.95, 0.85, 0.70};
                // Reaches its middle colour at 0.55 instead of 0.5, which keeps cables dark a
                // little longer before the highlight.
                c = s < 0.55 ? mix(d, m, s / 0.55) : mix(m, l, (s - 0.55) / 0.45);
                break;
            }
            default: {
                Colour d{0.03, 0.025, 0.02}, m{0.17, 0.12, 0.08}, l{0.80, 0.62, 0.42};
                c = s < 0.5 ? mix(d, m, s * 2.0) : mix(m, l, (s - 0.5) * 2.0);
                break;
            }
            }
            image.set(x, y, c);
        }
    return image;
}

Image paintGround() {
    Image image(256, 256, 3);
    Colour grassDark{0.012, 0.02, 0.016}, grassMid{0.09, 0.12, 0.06}, grassLit{0.34, 0.40, 0.17};
    Colour soilDark{0.02, 0.017, 0.017}, soilMid{0.11, 0.085, 0.07}, soilLit{0.44, 0.34, 0.24};
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Columns are brightness and rows the kind of ground: above v = 0.3 pure grass, below
            // 0.8 pure soil, blended in between.
            double s = x / 255.0, v = y / 255.0;
            Colour grass =
                s < 0.5 ? mix(grassDark, grassMid, s * 2) : mix(grassMid, grassLit, s * 2 - 1);
            Colour soil =
                s < 0.5 ? mix(soilDark, soilMid, s * 2) : mix(soilMid, soilLit, s * 2 - 1);
            // Must be tested before the grain is applied. From kValleyGroundRows on, four rows
            // hold plain grass and the rest a fixed mix, without any change from row to row inside
            // either block.
            if (y >= kValleyGroundRows) {
                // The long valley's rows: its cells are large, and grain stretched over
                // them would draw stripes. Grass above, heath below.
                image.set(x, y, y < kValleyGroundRows + 4 ? grass : mix(grass, soil, 0.55));
                continue;
            }
            double grain = 0.9 + 0.2 * valueNoise(x / 3.0, y / 3.0, 5u);
            image.set(x, y, scaled(mix(grass, soil, smoothstep(0.3, 0.8, v)), grain));
        }
    return image;
}

// A unit vector from the origin towards the glow, about 25 degrees above the horizon on the -x, -z
// side.
Vec3d duskGlowDirection() {
    return Vec3d(-0.62, 0.42, -0.66).normalized();
}

namespace {

// The sky point under the texel at column x, row y (row 0 at the top, v = 1), with its
// elevation in [-1, 1]: the height against the vault's crown (or floor) there, as the
// sine of an angle, so that round the origin it is the elevation seen from there.
struct SkyTexel {
    Vec3d point;
    double elevation;
};

// Columns run along the shape's length and rows once round it, with phi falling from near a full
// turn at the top row to near 0 at the bottom one.
SkyTexel skyTexel(const SkyShape& shape, int x, int y, int w, int h) {
    double s = (x + 0.5) / w * shape.length();
    double phi = (1.0 - (y + 0.5) / h) * 2.0 * kPi;
    Vec3d p = shape.point(s, phi);
    // reach is asked for the upper or the lower half to match the sign of p.y. The clamp keeps
    // rounding from pushing the ratio past 1, where asin gives NaN.
    double height = std::clamp(p.y / shape.reach(s, p.y >= 0.0), -1.0, 1.0);
    // A height of half the reach is an angle of 30 degrees, hence an elevation of 0.33.
    return {p, std::asin(height) / (kPi / 2.0)};
}

} // namespace

Image paintDuskSky(const SkyShape& shape) {
    const int w = 1024, h = 512;
    Image image(w, h, 3);
    Vec3d glow = duskGlowDirection();
    Colour zenith{0.025, 0.04, 0.12}, high{0.08, 0.11, 0.26}, horizon{0.36, 0.23, 0.22};
    Colour below{0.03, 0.035, 0.04}, warm{1.0, 0.60, 0.26}, cloudDark{0.06, 0.05, 0.09};
    Colour hill{0.045, 0.05, 0.06};
    // Along the drift the sky is an overcast deck just above the low clouds: lighter,
    // greyer, with a warm band along the walls where the last light comes in.
    Colour deckCrown{0.15, 0.14, 0.27}, deckHigh{0.25, 0.19, 0.31}, deckLow{0.45, 0.29, 0.29};
    Colour deckShadow{0.10, 0.09, 0.17}, deckRim{0.66, 0.44, 0.38};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            SkyTexel texel = skyTexel(shape, x, y, w, h);
            // The noise below is sampled at this position instead of at the texel, so streaks and
            // hills join where the last row meets the first round the shape.
            const Vec3d& p = texel.point;
            double e = texel.elevation;
            // 0 up to z 3000 and 1 from 14000 on; it blends the open dusk sky into the overcast
            // one and is exactly half at 8500.
            double deck = smoothstep(3000.0, 14000.0, p.z);
            Colour c;
            if (e >= 0.0) {
                Colour low = mix(horizon, deckLow, deck), mid = mix(high, deckHigh, deck);
                Colour top = mix(zenith, deckCrown, deck);
                c = e < 0.25 ? mix(low, mid, smoothstep(0.0, 0.25, e))
                             : mix(mid, top, smoothstep(0.25, 1.0, e));
                Vec3d d = p.normalized();
                // The angle to the glow in radians. halo and core are bell curves over it, a wide
                // one of 0.55 and a narrow one of 0.16, and the clamp protects acos from rounding.
                double toward = std::acos(std::clamp(d.dot(glow), -1.0, 1.0));
                double halo = std::exp(-(toward * toward) / (0.55 * 0.55));
                double core = std::exp(-(toward * toward) / (0.16 * 0.16));
                // Halved towards the crown, so the warmth stays low in the sky.
                c = mix(c, warm, 0.6 * halo * (1.0 - 0.5 * e));
                c = mix(c, Colour{1.0, 0.85, 0.6}, 0.5 * core);
                // Streaks of high cloud, bright where they face the glow; along the
                // vault they lie along the valley.
                double band = fractalNoise(p.x / 1400.0, p.z / 3800.0 + e * 2.0, 5, 21u);
                // Clouds fade in between elevations 0.02 and 0.12. Under the open sky they fade
                // out again from 0.55 to 0.85, but with deck at 1 that last factor is 1 and they
                // cover the crown.
                double cloud = smoothstep(0.55, 0.78, band) * smoothstep(0.02, 0.12, e) *
                               (1.0 - smoothstep(0.55, 0.85, e) * (1.0 - deck));
                Colour lit = mix(cloudDark, Colour{0.95, 0.6, 0.35}, halo * 0.9 + 0.1);
                Colour cloudColour =
                    mix(lit, mix(deckShadow, deckRim, smoothstep(0.7, 0.9, band) * (1.0 - 0.6 * e)),
                        deck);
                c = mix(c, cloudColour, cloud * 0.8);
            } else {
                c = mix(mix(horizon, below, 0.7), below, smoothstep(0.0, 0.06, -e));
            }
            // Distant hills along the horizon, beyond the modelled ground.
            double ridge = 0.01 + 0.04 * fractalNoise(p.x / 2600.0, p.z / 2600.0, 3, 41u);
            // ridge lies between 0.01 and 0.05, so this also takes in what is below the horizon.
            // The reversed ends make the blend grow downwards, from the hill colour at 0 to the
            // ground colour at -0.05.
            if (e < ridge) c = mix(hill, below, smoothstep(0.0, -0.05, e));
            image.set(x, y, c);
        }
    return image;
}

Image paintNightSky(const SkyShape& shape) {
    const int w = 1024, h = 512;
    Image image(w, h, 3);
    Vec3d moon = Vec3d(0.55, 0.5, 0.65).normalized();
    Colour zenith{0.006, 0.01, 0.04}, horizon{0.07, 0.09, 0.17}, below{0.03, 0.03, 0.06};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            SkyTexel texel = skyTexel(shape, x, y, w, h);
            double e = texel.elevation;
            Colour c;
            if (e >= 0.0) {
                c = mix(horizon, zenith, smoothstep(0.0, 0.7, e));
                double toward =
                    std::acos(std::clamp(texel.point.normalized().dot(moon), -1.0, 1.0));
                // A soft glow round the moon, painted first so that the hard disc in the next line
                // covers its middle. The disc's radius of 0.035 radians is about 2 degrees.
                c = mix(c, Colour{0.35, 0.42, 0.6}, 0.5 * std::exp(-(toward * toward) / 0.12));
                if (toward < 0.035) c = Colour{0.92, 0.94, 1.0};
                // Hashed per texel, so stars are single texels. About 0.7% of evenly spread values
                // pass the threshold, and brightness grows with the excess: 0.9965 gives a
                // half-strength star.
                double star = latticeHash(x, y, 77u);
                if (star > 0.993) c = mix(c, Colour{1.0, 1.0, 0.95}, (star - 0.993) / 0.007);
            } else {
                c = mix(horizon, below, smoothstep(0.0, 0.2, -e));
            }
            image.set(x, y, c);
        }
    return image;
}

Image paintHull() {
    Image image(256, 128, 3);
    // The row block of a band is its constant's value, so reordering the constants moves the
    // colours along with them.
    int bandRows = 128 / HullBands;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) {
            double s = x / 255.0;
            Colour c;
            // The three colours sit at s = 0, 0.5 and 1; a shade of 0.35, as at the rim of the
            // engine exhaust, lies 70% of the way from the first to the second.
            auto ramp = [s](Colour d, Colour m, Colour l) {
                return s < 0.5 ? mix(d, m, s * 2.0) : mix(m, l, (s - 0.5) * 2.0);
            };
            switch (y / bandRows) {
            case HullLight:
                c = ramp({0.10, 0.11, 0.14}, {0.50, 0.53, 0.58}, {0.96, 0.97, 1.0});
                break;
            case HullDark:
                c = ramp({0.04, 0.04, 0.05}, {0.20, 0.21, 0.24}, {0.55, 0.56, 0.60});
                break;
            case HullAccent:
                c = ramp({0.12, 0.02, 0.02}, {0.62, 0.10, 0.06}, {1.0, 0.55, 0.40});
                break;
            case HullGlass:
                c = ramp({0.02, 0.04, 0.08}, {0.08, 0.20, 0.35}, {0.75, 0.90, 1.0});
                break;
            case HullGlow:
                // Even the dark end is a strong orange, so the exhaust seems to shine at low
                // shades too.
                c = ramp({0.9, 0.35, 0.05}, {1.0, 0.75, 0.35}, {1.0, 1.0, 0.95});
                break;
            case HullMarking:
                c = ramp({0.15, 0.12, 0.02}, {0.80, 0.62, 0.10}, {1.0, 0.95, 0.55});
                break;
            case HullIntake:
                c = ramp({0.0, 0.0, 0.0}, {0.05, 0.05, 0.06}, {0.2, 0.2, 0.22});
                break;
            // HullNozzle has no case of its own and is painted here, together with rows left over
            // if HullBands does not divide 128.
            default:
                c = ramp({0.06, 0.05, 0.05}, {0.30, 0.27, 0.25}, {0.85, 0.78, 0.70});
                break;
            }
            image.set(x, y, c);
        }
    return image;
}
