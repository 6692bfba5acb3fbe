#pragma once

#include "camera/vec3.h"
#include "model/tex_coord.h"

class FaceGroup;
class Plane;
template <typename T> class RecordPool;

// One triangle holding copies of its corner data; corner i is element i of each array.
class Face {
  public:
    Vec3 positions[3];
    Vec3 normals[3];
    TexCoord texCoords[3];

    // Cuts this face by `plane` into triangles appended to the two halves; the new
    // faces are taken from `pool`, which owns them. Part of building the partition:
    // defined in src/bsp/partition.cpp.
    void split(FaceGroup& front, FaceGroup& back, const Plane& plane, RecordPool<Face>& pool);
};
