#pragma once

#include "vec3d.h"

#include <string>
#include <unordered_map>
#include <vector>

struct TexPoint {
    double u = 0.0, v = 0.0;
};

// Collects a mesh as the OBJ subset the program reads: positions, texture coordinates and
// normals each written once (identical text is shared), triangles with v/vt/vn corners,
// and groups that each name one material.
class MeshBuilder {
  public:
    explicit MeshBuilder(int positionDecimals);

    // Writes every group as runs along z instead: the triangles between two cuts (by
    // their largest z) form a group of their own, named after the group and the run,
    // and the runs come nearest first for an eye looking towards -z from +z (towards
    // +1) or from -z towards +z (towards -1); within a run the triangles keep the order
    // they were added in. Small groups that lie wholly in front of the eye are drawn
    // without clipping, and near ones first spare the depth test the hidden ones.
    // cuts must ascend.
    void drawInRuns(std::vector<double> cuts, int towards);

    // Starts a new group; the triangles added after it belong to it.
    void beginGroup(const std::string& name, const std::string& material);

    // A triangle with the normal of its plane at all three corners. Triangles that
    // collapse once the positions are rounded are dropped.
    void addTriangle(const Vec3d& a, const Vec3d& b, const Vec3d& c, TexPoint ta, TexPoint tb,
                     TexPoint tc);
    // A triangle with a normal of its own per corner (smooth surfaces).
    void addSmoothTriangle(const Vec3d p[3], const Vec3d n[3], const TexPoint t[3]);
    // Two triangles a-b-c and a-c-d.
    void addQuad(const Vec3d& a, const Vec3d& b, const Vec3d& c, const Vec3d& d, TexPoint ta,
                 TexPoint tb, TexPoint tc, TexPoint td);

    size_t triangleCount() const;
    std::string objText(const std::string& title, const std::string& materialLibrary) const;

  private:
    struct Corner {
        int position, texCoord, normal;
    };
    struct Group {
        std::string name, material;
        std::vector<Corner> corners;
        // Per triangle: the largest z of its corners.
        std::vector<double> reach;
    };

    int positionIndex(const Vec3d& p);
    int texCoordIndex(TexPoint t);
    int normalIndex(const Vec3d& n);
    static int intern(const std::string& text, std::vector<std::string>& lines,
                      std::unordered_map<std::string, int>& index);

    int positionDecimals;
    std::vector<double> runCuts;
    int runTowards = 0;
    std::vector<std::string> positionLines, texCoordLines, normalLines;
    std::unordered_map<std::string, int> positionIndexByText, texCoordIndexByText,
        normalIndexByText;
    std::vector<Group> groups;
};
