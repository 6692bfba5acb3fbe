#pragma once

#include "bsp/box.h"

#include <vector>

class Face;
class FaceGroup;
template <typename T> class RecordPool;

// Nodes from the root (depth 0) down to this depth are split; leaves sit one deeper.
constexpr int maxSplitDepth = 3;

// One node of a model's partition tree: a box of the model, halved in z by its
// children. Only leaves hold groups once the tree is built.
class BspNode {
  public:
    // Upper half in z (distance to the cut zero or positive); owned, may be null.
    BspNode* front = nullptr;
    // Lower half; owned, may be null.
    BspNode* back = nullptr;
    Box bounds;
    std::vector<FaceGroup*> groups;
    // Set on the root only: owns every face that a cut made anywhere in the tree.
    RecordPool<Face>* facePool = nullptr;

    BspNode() = default;
    // Frees the subtree, the groups held and the pool. Only valid on a built tree: a
    // root holds the model's own groups until its split empties it.
    ~BspNode();
    BspNode(const BspNode&) = delete;
    BspNode& operator=(const BspNode&) = delete;
};
