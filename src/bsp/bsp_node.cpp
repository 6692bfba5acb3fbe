#include "bsp/bsp_node.h"

#include "model/face_group.h"

BspNode::~BspNode() {
    delete front;
    delete back;
    // The faces these groups point at belong to the model or to the pool.
    for (FaceGroup* group : groups)
        delete group;
    delete facePool;
}

Face* FacePool::make() {
    if (usedInBlock == blockFaces) {
        blocks.push_back(std::make_unique<Face[]>(blockFaces));
        usedInBlock = 0;
    }
    ++faceCount;
    return &blocks.back()[usedInBlock++];
}
