#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Face;
class Material;
class Plane;
template <typename T> class RecordPool;

// A run of triangles sharing one material: the unit of sorting, partition and drawing.
class FaceGroup {
  public:
    std::string name;
    // Not owned: faces belong to their model (or to the partition that cut them).
    std::vector<Face*> faces;
    // Not owned; null when no "usemtl" named a known material (drawn untextured).
    Material* material = nullptr;
    // Temporary upload arrays, alive only inside buildBuffers.
    float* vertexData = nullptr;
    float* normalData = nullptr;
    float* texCoordData = nullptr;
    uint32_t vertexBuffer = 0;
    uint32_t normalBuffer = 0;
    uint32_t texCoordBuffer = 0;
    bool buffersBuilt = false;
    // The group has no texture: it is drawn lit in its material's colour, and its built
    // normals are of unit length, a face's own where a corner has none (drawing,
    // src/bsp/model_draw.cpp).
    bool shaded = false;
    // Positions, normals and texture coordinates kept in memory for drawing when the
    // driver has no buffer objects; empty otherwise.
    std::vector<float> clientArrays;

    FaceGroup() = default;
    explicit FaceGroup(std::string name) : name(std::move(name)) {}

    // The partition and the drawing of a group live with the rest of the partition
    // and drawing in src/bsp: split in partition.cpp, the buffers in model_draw.cpp.

    // Splits this group by `plane`; a non-empty front half is appended to `front`,
    // a non-empty back half to `back`. Faces made by cutting come from `pool`.
    void split(const Plane& plane, std::vector<FaceGroup*>& front, std::vector<FaceGroup*>& back,
               RecordPool<Face>& pool);

    // Fills and uploads the three buffers; needs a current GL context.
    void buildBuffers();
    // Draws the group's 3n vertices from its buffers.
    void drawBuffers();
    // Deletes the three buffers (needs the context) and forgets the built data.
    void releaseBuffers();
};

// Orders groups by ascending texture id of their material (no material: texture 0).
bool textureLess(const FaceGroup* a, const FaceGroup* b);
