/*
 * Builds the triangles of a small aircraft from short tables of numbers and hands them to a
 * MeshBuilder. buildIkal opens the group and calls the part builders in turn. Fuselage, canopy and
 * engines go through addGrid, which turns rings of points into smooth-shaded quads, while wings
 * and intakes are made of flat quads. Light is baked in: hullShade reduces a normal to a
 * brightness, and kHull turns a colour band and that brightness into a texture coordinate. The
 * parts share no state but the mesh and kHull, and they overlap instead of being stitched
 * together.
 */
#include "ikal_builder.h"

#include "scene_textures.h"
#include "shape_kit.h"
#include "vec3d.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The craft's shading is baked against a light of its own, above and ahead of it: it
// rolls all the time, so no fixed world light would stay right.
double hullShade(const Vec3d& normal) {
    // The nose points to -z, so the negative z puts the light ahead. A normal straight up gives
    // about 0.3 + 0.54 + 0.12 = 0.96; one straight down gets no diffuse part and ends at 0.42. The
    // rim term peaks for normals square to the z axis and vanishes along it.
    Vec3d key = Vec3d(0.35, 1.0, -0.45).normalized();
    Vec3d n = normal.normalized();
    double diffuse = std::max(0.0, n.dot(key));
    double rim = std::pow(1.0 - std::abs(n.z), 3.0) * 0.12;
    return std::clamp(0.3 + 0.62 * diffuse + rim, 0.0, 1.0);
}

// Indexed by the same band constants that paintHull switches on, so a band chosen here gets the
// colours painted there.
const RampAtlas kHull(HullBands);

// A surface given as a grid of points (rings along the body), smooth-shaded; the band
// of each quad comes from bandOf(ring, segment).
template <typename BandOf>
void addGrid(MeshBuilder& mesh, const std::vector<std::vector<Vec3d>>& grid, bool closed,
             const Vec3d& inside, BandOf bandOf) {
    // Needs at least one ring, and rings of equal length, since the count is taken from the first.
    int rings = static_cast<int>(grid.size());
    int count = static_cast<int>(grid[0].size());
    auto point = [&](int i, int k) {
        i = std::clamp(i, 0, rings - 1);
        // Around a closed ring the index wraps, with + count keeping k = -1 from going negative;
        // on an open one, and along the body, it stops at the border, which makes the differences
        // in normalAt one-sided there.
        k = closed ? (k + count) % count : std::clamp(k, 0, count - 1);
        return grid[i][k];
    };
    // The normal is the cross product of the central differences along and around the body, so
    // neighbouring quads agree on it at a shared point and no crease shows.
    auto normalAt = [&](int i, int k) {
        Vec3d along = point(i + 1, k) - point(i - 1, k);
        Vec3d around = point(i, k + 1) - point(i, k - 1);
        Vec3d n = along.cross(around);
        // Outward is judged from the axis through inside at the point's own z; inside.z is not
        // used. This makes the result independent of the order in which a ring was listed.
        Vec3d centre(inside.x, inside.y, grid[i][k].z);
        if (n.dot(grid[i][k] - centre) < 0.0) n = -n;
        // Where neighbouring points coincide the cross product vanishes and cannot be normalised,
        // so the direction away from the axis stands in.
        if (n.length() < 1e-9) n = grid[i][k] - centre;
        return n.normalized();
    };
    // A closed ring has one more quad, joining its last point to its first.
    int segments = closed ? count : count - 1;
    for (int i = 0; i + 1 < rings; ++i)
        for (int k = 0; k < segments; ++k) {
            int kn = (k + 1) % count;
            int band = bandOf(i, k);
            // Corners go round the quad, so both triangles below share the diagonal from corner 0
            // to corner 2. The band is the same at all four; only the shade varies.
            int ii[4] = {i, i + 1, i + 1, i};
            int kk[4] = {k, k, kn, kn};
            Vec3d p[4], n[4];
            TexPoint t[4];
            for (int c = 0; c < 4; ++c) {
                p[c] = grid[ii[c]][kk[c]];
                n[c] = normalAt(ii[c], kk[c]);
                t[c] = kHull.at(band, hullShade(n[c]));
            }
            Vec3d pa[3] = {p[0], p[1], p[2]}, na[3] = {n[0], n[1], n[2]};
            TexPoint ta[3] = {t[0], t[1], t[2]};
            mesh.addSmoothTriangle(pa, na, ta);
            Vec3d pb[3] = {p[0], p[2], p[3]}, nb[3] = {n[0], n[2], n[3]};
            TexPoint tb[3] = {t[0], t[2], t[3]};
            mesh.addSmoothTriangle(pb, nb, tb);
        }
}

// One cross-section of the fuselage: its place on the z axis, half extents, and the height of its
// middle.
struct Station {
    double z, halfWidth, halfHeight, centreY;
};

// A rounded-square section: flatter sides than an ellipse, as a modern airframe has.
Vec3d sectionPoint(const Station& s, double angle) {
    // The power is taken of the absolute value and the sign put back, since a negative base with
    // exponent 0.7 gives NaN. At 45 degrees the factor is 0.78 instead of 0.71, which pushes the
    // corners out.
    double c = std::cos(angle), sn = std::sin(angle);
    double e = 0.7; // exponent below 1 squares the section off
    double x = (c < 0 ? -1.0 : 1.0) * std::pow(std::abs(c), e) * s.halfWidth;
    double y = (sn < 0 ? -1.0 : 1.0) * std::pow(std::abs(sn), e) * s.halfHeight;
    return Vec3d(x, s.centreY + y, s.z);
}

void addFuselage(MeshBuilder& mesh) {
    // Listed from nose to tail. The bands below are picked by index into this table, so inserting
    // a station moves the nose cone and the accent band.
    std::vector<Station> stations = {
        {-23.0, 0.12, 0.10, -0.1}, {-21.5, 0.75, 0.60, -0.05}, {-19.5, 1.35, 1.05, 0.0},
        {-17.0, 1.95, 1.50, 0.08}, {-14.0, 2.45, 1.85, 0.2},   {-10.5, 2.85, 2.10, 0.3},
        {-6.5, 3.15, 2.25, 0.35},  {-2.0, 3.30, 2.25, 0.35},   {3.0, 3.25, 2.10, 0.3},
        {8.0, 3.05, 1.90, 0.2},    {12.0, 2.85, 1.70, 0.1},    {14.5, 2.75, 1.55, 0.05},
    };
    const int around = 20;
    std::vector<std::vector<Vec3d>> grid;
    for (const Station& s : stations) {
        std::vector<Vec3d> ring;
        for (int k = 0; k < around; ++k)
            ring.push_back(sectionPoint(s, k * 2.0 * kPi / around));
        grid.push_back(ring);
    }
    addGrid(mesh, grid, true, Vec3d(0.0, 0.2, 0.0), [&](int i, int k) {
        bool underside = k > around / 2 && k < around;                 // angles past pi face down
        if (i == 0) return static_cast<int>(HullDark);                 // the nose cone
        if (i == 4 && !underside) return static_cast<int>(HullAccent); // a band behind the radome
        return static_cast<int>(HullLight);
    });
    // Close the tail end around the engines.
    const std::vector<Vec3d>& last = grid.back();
    // The flat cap sits at z 14.5; the engines pass through it and end at 17.2.
    Vec3d centre(0.0, stations.back().centreY, stations.back().z);
    for (int k = 0; k < around; ++k) {
        TexPoint t = kHull.at(HullDark, 0.25);
        mesh.addTriangle(centre, last[(k + 1) % around], last[k], t, t, t);
    }
}

void addCanopy(MeshBuilder& mesh) {
    std::vector<std::vector<Vec3d>> grid;
    const int around = 10;
    for (int i = 0; i <= 8; ++i) {
        double t = i / 8.0;
        double z = -15.5 + 10.5 * t;
        // Zero at both ends and 1 in the middle, so the canopy swells from and returns to almost
        // nothing. The 0.02 added below keeps the end rings from shrinking to a point.
        double bulge = std::sin(t * kPi);
        double w = 1.25 * std::pow(bulge, 0.6) + 0.02, h = 1.35 * std::pow(bulge, 0.8) + 0.02;
        // Sits on the fuselage's top line, which rises towards the middle.
        double base = 0.2 + 1.85 + 0.45 * t;
        std::vector<Vec3d> ring;
        for (int k = 0; k <= around; ++k) {
            // Half a turn from +x over the top to -x, both ends included, hence an open grid of 11
            // points. The 0.15 sinks its lower edge into the fuselage.
            double a = k * kPi / around;
            ring.push_back(Vec3d(std::cos(a) * w, base - 0.15 + std::sin(a) * h, z));
        }
        grid.push_back(ring);
    }
    addGrid(mesh, grid, false, Vec3d(0.0, 1.9, 0.0), [](int i, int) {
        return static_cast<int>(i == 5 ? HullDark : HullGlass); // the frame between the panes
    });
}

// A flat lifting surface: root and tip chords given by their leading and trailing points.
void addWing(MeshBuilder& mesh, const Vec3d& rootLead, const Vec3d& rootTrail, const Vec3d& tipLead,
             const Vec3d& tipTrail, double thickness, int band, int tipBand) {
    const int spans = 5;
    // The cross product points down for one side of the craft and up for its mirror image, so it
    // has to be turned for the two to match.
    Vec3d up = (tipLead - rootLead).cross(rootTrail - rootLead).normalized();
    // Steep surfaces are left alone: for the fins y is about 0.298 in size, just under the limit,
    // and up stays towards +x on both.
    if (up.y < 0.0 && std::abs(up.y) > 0.3) up = -up;
    for (int s = 0; s < spans; ++s) {
        double a = static_cast<double>(s) / spans, b = static_cast<double>(s + 1) / spans;
        // Thickness shrinks linearly to a fifth at the tip, from 0.9 to 0.18 for the main wing.
        double ta = thickness * (1.0 - 0.8 * a), tb = thickness * (1.0 - 0.8 * b);
        Vec3d la = lerp(rootLead, tipLead, a), lb = lerp(rootLead, tipLead, b);
        Vec3d ra = lerp(rootTrail, tipTrail, a), rb = lerp(rootTrail, tipTrail, b);
        // The ridge runs at 35% of the chord; the section is thickest there and comes to a sharp
        // edge at front and back.
        Vec3d ma = lerp(la, ra, 0.35), mb = lerp(lb, rb, 0.35);
        int useBand = s == spans - 1 ? tipBand : band;
        for (int side = -1; side <= 1; side += 2) {
            Vec3d oa = up * (ta * 0.5 * side), ob = up * (tb * 0.5 * side);
            Vec3d face = up * static_cast<double>(side);
            // Two panels per side: leading slope and trailing slope, meeting at the ridge.
            Vec3d nLead = (face * 1.0 + (la - ma).normalized() * 0.35).normalized();
            // These tilted normals serve the shade alone; addQuad gives the panels their plane's
            // normal.
            Vec3d nTrail = (face * 1.0 + (ra - ma).normalized() * 0.2).normalized();
            TexPoint tl = kHull.at(side > 0 ? useBand : HullLight, hullShade(nLead));
            TexPoint tt = kHull.at(side > 0 ? useBand : HullLight, hullShade(nTrail));
            mesh.addQuad(la, lb, mb + ob, ma + oa, tl, tl, tl, tl);
            mesh.addQuad(ma + oa, mb + ob, rb, ra, tt, tt, tt, tt);
        }
    }
    // The tip's edge.
    TexPoint t = kHull.at(tipBand, 0.5);
    // The offset of a tenth is half of the fifth left at the tip, so this diamond meets the last
    // span's ridges exactly.
    Vec3d mt = lerp(tipLead, tipTrail, 0.35);
    mesh.addQuad(tipLead, mt + up * (thickness * 0.1), tipTrail, mt - up * (thickness * 0.1), t, t,
                 t, t);
}

void addEngine(MeshBuilder& mesh, double x) {
    const int around = 14;
    std::vector<std::vector<Vec3d>> grid;
    const double zs[] = {9.0, 13.0, 15.5, 17.2};
    const double rs[] = {1.35, 1.45, 1.3, 1.12};
    for (int i = 0; i < 4; ++i) {
        std::vector<Vec3d> ring;
        for (int k = 0; k < around; ++k) {
            double a = k * 2.0 * kPi / around;
            ring.push_back(Vec3d(x + std::cos(a) * rs[i], -0.1 + std::sin(a) * rs[i], zs[i]));
        }
        grid.push_back(ring);
    }
    // The axis must be the engine's own x; measured from the craft's middle, normals on the inner
    // side would be turned inwards.
    addGrid(mesh, grid, true, Vec3d(x, -0.1, 0.0),
            [](int i, int) { return static_cast<int>(i >= 2 ? HullNozzle : HullDark); });
    // The glowing exhaust, recessed a little into the nozzle.
    Vec3d centre(x, -0.1, 16.6);
    // Hot at the centre and warm at the rim, so interpolation across the triangles fades the glow
    // outwards.
    TexPoint hot = kHull.at(HullGlow, 0.95), warm = kHull.at(HullGlow, 0.35);
    for (int k = 0; k < around; ++k) {
        const Vec3d& a = grid[3][k];
        const Vec3d& b = grid[3][(k + 1) % around];
        mesh.addTriangle(centre, a, b, hot, warm, warm);
    }
}

void addIntake(MeshBuilder& mesh, double side) {
    // A box along the fuselage's lower flank, open (dark) at its front.
    double x0 = side * 2.6, x1 = side * 4.1;
    double y0 = -1.9, y1 = -0.3;
    double zf = -7.5, zb = 3.0;
    Vec3d p[8] = {{x0, y0, zf}, {x1, y0, zf}, {x1, y1, zf + 0.6}, {x0, y1, zf + 0.6},
                  {x0, y0, zb}, {x1, y0, zb}, {x1, y1, zb},       {x0, y1, zb}};
    auto shaded = [](int band, Vec3d n) { return kHull.at(band, hullShade(n)); };
    TexPoint front = kHull.at(HullIntake, 0.1);
    mesh.addQuad(p[0], p[1], p[2], p[3], front, front, front, front);
    TexPoint outer = shaded(HullLight, Vec3d(side, 0.0, 0.0));
    mesh.addQuad(p[1], p[5], p[6], p[2], outer, outer, outer, outer);
    TexPoint bottom = shaded(HullDark, Vec3d(0.0, -1.0, 0.0));
    mesh.addQuad(p[0], p[4], p[5], p[1], bottom, bottom, bottom, bottom);
    TexPoint top = shaded(HullLight, Vec3d(0.0, 1.0, -0.2));
    mesh.addQuad(p[3], p[2], p[6], p[7], top, top, top, top);
    TexPoint lip = kHull.at(HullMarking, 0.7);
    // The strip stands slightly ahead of the sloping mouth so that the two do not fight over
    // depth: 0.25 up, the mouth has receded by about 0.09 but the strip by 0.05.
    mesh.addQuad(p[0] + Vec3d(0, -0.05, -0.05), p[1] + Vec3d(0, -0.05, -0.05),
                 p[1] + Vec3d(0, 0.25, 0.05), p[0] + Vec3d(0, 0.25, 0.05), lip, lip, lip, lip);
}

} // namespace

void buildIkal(MeshBuilder& mesh) {
    // Has to come before the first triangle, since triangles belong to the group begun last.
    mesh.beginGroup("hull", "hull");
    addFuselage(mesh);
    addCanopy(mesh);
    for (int side = -1; side <= 1; side += 2) {
        double s = side;
        // Main delta wing, swept back from the intakes to the tail.
        addWing(mesh, Vec3d(s * 3.0, -0.4, -7.0), Vec3d(s * 3.0, -0.4, 12.5),
                Vec3d(s * 14.0, -0.9, 8.5), Vec3d(s * 14.0, -0.9, 13.0), 0.9, HullLight,
                HullAccent);
        // Canards behind the cockpit.
        addWing(mesh, Vec3d(s * 2.2, 0.6, -14.5), Vec3d(s * 2.2, 0.6, -10.5),
                Vec3d(s * 6.2, 0.9, -11.2), Vec3d(s * 6.2, 0.9, -9.6), 0.35, HullLight,
                HullMarking);
        // Twin fins, canted outward.
        addWing(mesh, Vec3d(s * 2.0, 1.6, 5.5), Vec3d(s * 2.0, 1.6, 13.5),
                Vec3d(s * 4.0, 8.0, 11.5), Vec3d(s * 4.0, 8.0, 15.0), 0.45, HullLight, HullAccent);
        // Ventral strakes.
        addWing(mesh, Vec3d(s * 2.2, -1.6, 7.0), Vec3d(s * 2.2, -1.6, 13.0),
                Vec3d(s * 3.2, -4.0, 11.5), Vec3d(s * 3.2, -4.0, 13.5), 0.3, HullDark, HullDark);
        addIntake(mesh, s);
        addEngine(mesh, s * 1.55);
    }
}
