/*
 * Gathers triangles into groups and turns them into OBJ text at the end. Each corner passes
 * through the index functions, which format the value and let intern find or add its line, so
 * equality is decided by the rounded text and the numbers hold across all groups. A group has to
 * be begun before the first triangle is added. The cuts of drawInRuns are merely stored and take
 * effect in objText, where they split every group that has triangles.
 */
#include "mesh_builder.h"

#include "number_format.h"

#include <algorithm>

MeshBuilder::MeshBuilder(int positionDecimals_) : positionDecimals(positionDecimals_) {}

void MeshBuilder::beginGroup(const std::string& name, const std::string& material) {
    groups.push_back(Group{name, material, {}, {}});
}

void MeshBuilder::drawInRuns(std::vector<double> cuts, int towards) {
    runCuts = std::move(cuts);
    runTowards = towards;
}

int MeshBuilder::intern(const std::string& text, std::vector<std::string>& lines,
                        std::unordered_map<std::string, int>& index) {
    auto found = index.find(text);
    if (found != index.end()) return found->second;
    lines.push_back(text);
    // Taken after the push, so the first line gets number 1.
    int number = static_cast<int>(lines.size()); // OBJ indices count from 1
    index.emplace(text, number);
    return number;
}

int MeshBuilder::positionIndex(const Vec3d& p) {
    // Points that round to the same decimals become one vertex, which closes tiny gaps between
    // neighbouring parts.
    std::string text = formatFixed(p.x, positionDecimals) + " " +
                       formatFixed(p.y, positionDecimals) + " " +
                       formatFixed(p.z, positionDecimals);
    return intern(text, positionLines, positionIndexByText);
}

int MeshBuilder::texCoordIndex(TexPoint t) {
    std::string text = formatFixed(t.u, 4) + " " + formatFixed(t.v, 4);
    return intern(text, texCoordLines, texCoordIndexByText);
}

int MeshBuilder::normalIndex(const Vec3d& n) {
    // Normalised before rounding, so callers may pass normals of any length, as addTriangle does.
    Vec3d unit = n.normalized();
    std::string text =
        formatFixed(unit.x, 2) + " " + formatFixed(unit.y, 2) + " " + formatFixed(unit.z, 2);
    return intern(text, normalLines, normalIndexByText);
}

void MeshBuilder::addSmoothTriangle(const Vec3d p[3], const Vec3d n[3], const TexPoint t[3]) {
    int a = positionIndex(p[0]), b = positionIndex(p[1]), c = positionIndex(p[2]);
    // Compares indices, not coordinates, which also catches corners that differ only below the
    // rounding.
    if (a == b || b == c || a == c) return;
    std::vector<Corner>& corners = groups.back().corners;
    // One entry per three corners, pushed after the early return so that reach and corners stay in
    // step; objText indexes both by triangle.
    groups.back().reach.push_back(std::max({p[0].z, p[1].z, p[2].z}));
    int positions[3] = {a, b, c};
    for (int k = 0; k < 3; ++k)
        corners.push_back(Corner{positions[k], texCoordIndex(t[k]), normalIndex(n[k])});
}

void MeshBuilder::addTriangle(const Vec3d& a, const Vec3d& b, const Vec3d& c, TexPoint ta,
                              TexPoint tb, TexPoint tc) {
    Vec3d normal = (b - a).cross(c - a);
    // Corners on one line or at one point span no plane and would give no direction to normalise.
    if (normal.length() == 0.0) return;
    Vec3d p[3] = {a, b, c};
    Vec3d n[3] = {normal, normal, normal};
    TexPoint t[3] = {ta, tb, tc};
    addSmoothTriangle(p, n, t);
}

void MeshBuilder::addQuad(const Vec3d& a, const Vec3d& b, const Vec3d& c, const Vec3d& d,
                          TexPoint ta, TexPoint tb, TexPoint tc, TexPoint td) {
    // Each half gets the normal of its own plane, so a bent quad shows a crease along a-c. If two
    // neighbouring corners coincide, one half drops out and the other remains.
    addTriangle(a, b, c, ta, tb, tc);
    addTriangle(a, c, d, ta, tc, td);
}

size_t MeshBuilder::triangleCount() const {
    size_t count = 0;
    for (const Group& group : groups)
        count += group.corners.size() / 3;
    return count;
}

std::string MeshBuilder::objText(const std::string& title,
                                 const std::string& materialLibrary) const {
    std::string text;
    // A rough size estimate to avoid repeated reallocation; the text may still outgrow it.
    text.reserve((positionLines.size() + texCoordLines.size() + normalLines.size()) * 28 +
                 triangleCount() * 48 + 256);
    text += "# " + title + "\n";
    text += "mtllib " + materialLibrary + "\n";
    for (const std::string& line : positionLines)
        text += "v " + line + "\n";
    for (const std::string& line : texCoordLines)
        text += "vt " + line + "\n";
    for (const std::string& line : normalLines)
        text += "vn " + line + "\n";
    for (const Group& group : groups) {
        if (group.corners.empty()) continue;
        // The run of each triangle: 0 when the group is written whole.
        const size_t triangles = group.corners.size() / 3;
        std::vector<size_t> runOf(triangles, 0);
        size_t runs = 1;
        if (runTowards != 0) {
            runs = runCuts.size() + 1;
            for (size_t t = 0; t < triangles; ++t) {
                // With cuts 0 and 100 there are three runs. A reach of 50 gives 1, and a reach of
                // exactly 100 gives 2, as a cut belongs to the run above it.
                size_t run = std::upper_bound(runCuts.begin(), runCuts.end(), group.reach[t]) -
                             runCuts.begin();
                // Run 0 is written first. Towards +1 reverses the count, so a reach of 150 in that
                // example moves from 2 to 0.
                runOf[t] = runTowards > 0 ? runs - 1 - run : run;
            }
        }
        for (size_t run = 0; run < runs; ++run) {
            bool started = false;
            // Going through all triangles again for each run keeps the order they were added in.
            for (size_t t = 0; t < triangles; ++t) {
                if (runOf[t] != run) continue;
                // The header waits for the first triangle, so an empty run writes nothing and its
                // number is left out of the names.
                if (!started) {
                    text += "g " + group.name;
                    if (runs > 1) text += "_" + std::to_string(run);
                    text += "\nusemtl " + group.material + "\n";
                    started = true;
                }
                text += "f";
                for (size_t k = 3 * t; k < 3 * t + 3; ++k) {
                    const Corner& c = group.corners[k];
                    text += " " + std::to_string(c.position) + "/" + std::to_string(c.texCoord) +
                            "/" + std::to_string(c.normal);
                }
                text += "\n";
            }
        }
    }
    return text;
}
