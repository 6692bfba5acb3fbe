#pragma once

#include "bsp/bsp_node.h"
#include "model/model.h"

#include <vector>

// Corner data that follows from the position by linear maps, so that a corner made by
// cutting can be checked against its own position: interpolating positions,
// normals and texture coordinates at one t keeps these relations.
inline Vec3 normalAt(const Vec3& p) {
    return Vec3(p.z, p.x, -p.y);
}
inline TexCoord texCoordAt(const Vec3& p) {
    return TexCoord{p.x + p.z, p.y};
}

inline FaceGroup& addGroup(Model& model, Material* material = nullptr) {
    FaceGroup* group = model.addGroup("");
    group->material = material;
    return *group;
}

inline Face& addFace(Model& model, FaceGroup& group, const Vec3& a, const Vec3& b, const Vec3& c) {
    Face* face = model.facePool.make();
    const Vec3 corners[3] = {a, b, c};
    for (int k = 0; k < 3; ++k) {
        face->positions[k] = corners[k];
        face->normals[k] = normalAt(corners[k]);
        face->texCoords[k] = texCoordAt(corners[k]);
    }
    group.faces.push_back(face);
    return *face;
}

struct Leaf {
    const BspNode* node;
    int depth;
};

inline void collectLeaves(const BspNode* node, int depth, std::vector<Leaf>& leaves) {
    if (!node->front && !node->back) leaves.push_back({node, depth});
    if (node->front) collectLeaves(node->front, depth + 1, leaves);
    if (node->back) collectLeaves(node->back, depth + 1, leaves);
}

inline std::vector<Leaf> leavesOf(const Model& model) {
    std::vector<Leaf> leaves;
    if (model.bspRoot) collectLeaves(model.bspRoot, 0, leaves);
    return leaves;
}
