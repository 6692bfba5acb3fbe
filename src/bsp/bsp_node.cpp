#include "bsp/bsp_node.h"

#include "model/face.h"
#include "model/face_group.h"
#include "model/fast/record_pool.h"

BspNode::~BspNode() {
    delete front;
    delete back;
    // The faces these groups point at belong to the model or to the pool.
    for (FaceGroup* group : groups)
        delete group;
    delete facePool;
}
