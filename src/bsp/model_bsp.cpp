/*
 * Builds a model's partition tree by halving its box in z. buildBsp measures the faces and gives
 * the root the model's groups; splitNode shares a node's groups between two children and recurses
 * into those that received any.
 */
#include "bsp/bsp_node.h"
#include "bsp/face_pool.h"
#include "bsp/split_groups.h"
#include "camera/plane.h"
#include "model/model.h"

#include <cstdio>

void Model::buildBsp() {
    std::printf("\t'%s' will use Binary Space Partition.\n", fileName.c_str());

    // Starting from zero rather than the first corner keeps the origin in the box.
    Vec3 minimum;
    Vec3 maximum;
    for (const FaceGroup* group : groups) {
        for (const Face* face : group->faces) {
            for (const Vec3& p : face->positions) {
                if (p.x > maximum.x) maximum.x = p.x;
                if (p.y > maximum.y) maximum.y = p.y;
                if (p.z > maximum.z) maximum.z = p.z;
                if (p.x < minimum.x) minimum.x = p.x;
                if (p.y < minimum.y) minimum.y = p.y;
                if (p.z < minimum.z) minimum.z = p.z;
            }
        }
    }

    delete bspRoot;
    bspRoot = new BspNode;
    bspRoot->bounds = Box(minimum, maximum);
    // Copies the pointers, so emptying the root later leaves the model's own list intact.
    bspRoot->groups = groups;
    bspRoot->facePool = new FacePool;
    splitNode(bspRoot, 0);
}

void Model::splitNode(BspNode* node, int depth) {
    const Vec3 minimum = node->bounds.minimum();
    const Vec3 maximum = node->bounds.maximum();
    const float zMid = (minimum.z + maximum.z) * 0.5f;

    BspNode* front = new BspNode;
    BspNode* back = new BspNode;
    front->bounds = Box(Vec3(minimum.x, minimum.y, zMid), maximum);
    back->bounds = Box(minimum, Vec3(maximum.x, maximum.y, zMid));
    node->front = front;
    node->back = back;

    Plane plane;
    plane.normal = Vec3(0.0f, 0.0f, 1.0f);
    // With z from -10 to 30, zMid is 10 and d is -10: a corner at z 12 has distance 2 and counts
    // as front.
    plane.d = -zMid;
    splitGroups(node->groups, plane, *front, *back, *bspRoot->facePool);

    // The root's groups are the model's own; below it they were made by the split
    // above and nothing refers to them any more.
    if (node != bspRoot) {
        for (FaceGroup* group : node->groups)
            delete group;
    }
    // collectNode reads inner nodes too: pointers left here would dangle or, at the root, draw the
    // model twice.
    node->groups.clear();
    node->groups.shrink_to_fit();

    // An empty half becomes a null child. Nodes at depth 3 still split but their children do not,
    // so a tree has at most 16 leaves.
    if (front->groups.empty()) {
        delete front;
        node->front = nullptr;
    } else if (depth + 1 <= maxSplitDepth) {
        splitNode(front, depth + 1);
    }
    if (back->groups.empty()) {
        delete back;
        node->back = nullptr;
    } else if (depth + 1 <= maxSplitDepth) {
        splitNode(back, depth + 1);
    }
}
