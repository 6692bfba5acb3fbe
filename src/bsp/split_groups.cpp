/*
 * Each group splits itself, adding at most one half to each child, so the reserved room is enough
 * for empty lists.
 */
#include "bsp/split_groups.h"

#include "bsp/bsp_node.h"
#include "model/face_group.h"

void splitGroups(const std::vector<FaceGroup*>& groups, const Plane& plane, BspNode& front,
                 BspNode& back, FacePool& pool) {
    front.groups.reserve(groups.size());
    back.groups.reserve(groups.size());
    for (FaceGroup* group : groups)
        group->split(plane, front.groups, back.groups, pool);
}
