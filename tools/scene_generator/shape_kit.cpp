/*
 * Turns members and panels into quads whose brightness is baked in through texture coordinates.
 * Solid members go through tube, which builds rings of corners and joins neighbouring rings with
 * quads coloured from the steel ramp; beam is its two-point case. Flat pieces go through panel,
 * which picks an atlas tile by shade, and boxGirder is a run of such panels. Tubes and girders
 * both take their cross-section axes from perpendicularFrame.
 */
#include "shape_kit.h"

#include "baked_light.h"
#include "scene_textures.h"
#include "vec3d.h"

#include <algorithm>
#include <cmath>

void perpendicularFrame(const Vec3d& direction, Vec3d& side, Vec3d& up) {
    Vec3d d = direction.normalized();
    // A helper nearly parallel to d would make the cross product vanish, so steep directions
    // switch to x. Otherwise up is the part of +y square to d: for d along z it is exactly +y.
    Vec3d helper = std::abs(d.y) < 0.9 ? Vec3d(0.0, 1.0, 0.0) : Vec3d(1.0, 0.0, 0.0);
    side = d.cross(helper).normalized();
    up = side.cross(d).normalized();
}

void ShapeKit::beam(const Vec3d& a, const Vec3d& b, double radius, int sides, int band) {
    tube({a, b}, radius, radius, sides, band);
}

void ShapeKit::tube(const std::vector<Vec3d>& path, double radiusStart, double radiusEnd, int sides,
                    int band) {
    // A single point has no direction, and the taper below divides by path.size() - 1.
    if (path.size() < 2) return;
    std::vector<std::vector<Vec3d>> rings;
    Vec3d side, up;
    for (size_t i = 0; i < path.size(); ++i) {
        Vec3d along = i + 1 < path.size() ? path[i + 1] - path[i] : path[i] - path[i - 1];
        // Inner rings face along the chord between both neighbours, so a bend is shared by the two
        // segments meeting there.
        if (i > 0 && i + 1 < path.size()) along = path[i + 1] - path[i - 1];
        perpendicularFrame(along, side, up);
        double t = static_cast<double>(i) / (path.size() - 1);
        double radius = radiusStart + (radiusEnd - radiusStart) * t;
        std::vector<Vec3d> ring;
        for (int k = 0; k < sides; ++k) {
            // The half step turns flat sides, not corners, towards side and up when there are
            // four. The radius reaches to the corners.
            double angle = (k + 0.5) * 2.0 * kPi / sides;
            ring.push_back(path[i] + (side * std::cos(angle) + up * std::sin(angle)) * radius);
        }
        rings.push_back(ring);
    }
    for (size_t i = 0; i + 1 < rings.size(); ++i)
        for (int k = 0; k < sides; ++k) {
            int next = (k + 1) % sides;
            const Vec3d &p0 = rings[i][k], &p1 = rings[i][next], &p2 = rings[i + 1][next],
                        &p3 = rings[i + 1][k];
            Vec3d centre = (p0 + p1 + p2 + p3) * 0.25;
            Vec3d axis = (path[i] + path[i + 1]) * 0.5;
            Vec3d outward = centre - axis;
            TexPoint t = steel.at(band, bakedShade(centre, outward, false));
            // Wind each side outward so the stored normal points away from the axis.
            Vec3d n = (p1 - p0).cross(p3 - p0);
            if (n.dot(outward) >= 0.0)
                mesh.addQuad(p0, p1, p2, p3, t, t, t, t);
            else
                mesh.addQuad(p0, p3, p2, p1, t, t, t, t);
        }
}

void ShapeKit::panel(const Vec3d& a, const Vec3d& b, const Vec3d& c, const Vec3d& d,
                     const TileAtlas& atlas, int firstTile, int levels, int tileStride) {
    Vec3d centre = (a + b + c + d) * 0.25;
    Vec3d normal = (c - a).cross(d - b);
    double shade = bakedShade(centre, normal, true);
    // With 8 levels a shade of 0.6 gives 4.8, so level 4; from firstTile 8 that is tile 12. A
    // shade of 1.0 would give 8, one past the run, hence the clamp.
    int level = std::clamp(static_cast<int>(shade * levels), 0, levels - 1);
    int tile = firstTile + level * tileStride;
    mesh.addQuad(a, b, c, d, atlas.at(tile, 0.0, 0.0), atlas.at(tile, 1.0, 0.0),
                 atlas.at(tile, 1.0, 1.0), atlas.at(tile, 0.0, 1.0));
}

void ShapeKit::boxGirder(const Vec3d& a, const Vec3d& b, double width, double height,
                         bool floorGrating, double segmentLength) {
    TileAtlas atlas = trussAtlas();
    Vec3d along = b - a;
    double length = along.length();
    Vec3d side, up;
    perpendicularFrame(along, side, up);
    double segment = segmentLength > 0.0 ? segmentLength : height;
    // Rounding to whole segments stretches them to fit: length 50 at height 4 gives 13 segments of
    // about 3.85.
    int segments = std::max(1, static_cast<int>(std::lround(length / segment)));
    Vec3d hw = side * (width * 0.5), hh = up * (height * 0.5);
    for (int i = 0; i < segments; ++i) {
        Vec3d p = lerp(a, b, static_cast<double>(i) / segments);
        Vec3d q = lerp(a, b, static_cast<double>(i + 1) / segments);
        // Corners of the cross-section: top-left, top-right, bottom-right, bottom-left.
        Vec3d pc[4] = {p - hw + hh, p + hw + hh, p + hw - hh, p - hw - hh};
        Vec3d qc[4] = {q - hw + hh, q + hw + hh, q + hw - hh, q - hw - hh};
        for (int k = 0; k < 4; ++k) {
            int n = (k + 1) % 4;
            // Side 2 joins the two bottom corners, the one facing away from up.
            bool floor = k == 2;
            int first = floor && floorGrating ? kTrussShades : 0;
            // The segment's start lies on the tile's left edge, so the posts line up.
            panel(pc[k], qc[k], qc[n], pc[n], atlas, first, kTrussShades);
        }
    }
}
