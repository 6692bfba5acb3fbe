#pragma once

#include <vector>

class BspNode;
class FaceGroup;
class FacePool;
class Plane;

// Splits every group by the plane into the groups of the two children, in order.
// Leaves `groups` itself as it was; the caller empties it.
void splitGroups(const std::vector<FaceGroup*>& groups, const Plane& plane, BspNode& front,
                 BspNode& back, FacePool& pool);
