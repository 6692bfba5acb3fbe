#include "bsp/bsp_node.h"

#include "model/face_group.h"

BspNode::~BspNode() {
    delete front;
    delete back;
    // The faces these groups point at belong to the model.
    for (FaceGroup* group : groups)
        delete group;
}
