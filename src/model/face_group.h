#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Face;
class Material;
class Plane;
template <typename T> class RecordPool;

// The faces of a group from `first` on, up to the next run's first, are of `material`
// (not owned; null for none).
struct MaterialRun {
    size_t first;
    Material* material;
};

// The corner number that stands for no shared corner (cornerIds).
constexpr uint32_t kNoCornerId = UINT32_MAX;

// A run of triangles sharing one material: the unit of sorting, partition and drawing.
class FaceGroup {
  public:
    std::string name;
    // Not owned: faces belong to their model (or to the partition that cut them).
    std::vector<Face*> faces;
    // Not owned; null when no "usemtl" named a known material (drawn untextured).
    Material* material = nullptr;
    // Empty while every face is of `material`. A group that holds the faces of several
    // materials that draw alike (one image, or none, as a model of one's own has them
    // merged) has the runs from its first face on; `material` is the first, whose
    // texture they all draw with, and each face is shaded in its own material's colour.
    std::vector<MaterialRun> materialRuns;
    // Empty, or a number for each corner of each face in turn (three a face), unique in
    // the model: corners of one number hold the same position, normal and texture
    // coordinate, as the shared vertices of a file that indexes them do (assimp's
    // meshes); kNoCornerId for a corner that may share with none. buildBuffers keeps
    // each number's corner once without comparing corners, and takes the numbers for
    // the indices it uploads: the group has none left then.
    std::vector<uint32_t> cornerIds;
    // Temporary upload arrays, alive only inside buildBuffers.
    float* vertexData = nullptr;
    float* normalData = nullptr;
    float* texCoordData = nullptr;
    // The buffers hold the group's distinct corners (position, normal and texture
    // coordinate alike) once each, and the index buffer, when there is one, the corner of
    // each face's each corner; without it they hold every face's corners in order.
    // With interleavedGroupBuffers (src/bsp/model_draw.h) vertexBuffer holds every
    // attribute of each corner in turn, and the normal and texture-coordinate names are 0.
    uint32_t vertexBuffer = 0;
    uint32_t normalBuffer = 0;
    uint32_t texCoordBuffer = 0;
    uint32_t indexBuffer = 0;
    // What the buffers hold: how many corners, and how many bytes an index takes (2 or
    // 4; 0 without an index buffer).
    uint32_t vertexCount = 0;
    uint32_t indexBytes = 0;
    bool buffersBuilt = false;
    // The group has no texture: it is drawn lit in its material's colour, and its built
    // normals are of unit length, a face's own where a corner has none (drawing,
    // src/bsp/model_draw.cpp).
    bool shaded = false;
    // Positions, normals and texture coordinates, and the indices, kept in memory for
    // drawing when the driver has no buffer objects; empty otherwise.
    std::vector<float> clientArrays;
    std::vector<uint32_t> clientIndices;

    FaceGroup() = default;
    explicit FaceGroup(std::string name) : name(std::move(name)) {}

    // Makes `next` the material of the faces appended from now on.
    void useMaterial(Material* next);
    // Appends the faces of `other`, each with its material and its corners' numbers.
    void appendFacesOf(const FaceGroup& other);
    // Calls `visit(i, material)` for each face i in order with the material it is of.
    template <typename Visit> void forEachFaceMaterial(Visit&& visit) const {
        size_t run = 0;
        Material* current = material;
        for (size_t i = 0; i < faces.size(); ++i) {
            while (run < materialRuns.size() && materialRuns[run].first <= i)
                current = materialRuns[run++].material;
            visit(i, current);
        }
    }

    // The partition and the drawing of a group live with the rest of the partition
    // and drawing in src/bsp: split in partition.cpp, the buffers in model_draw.cpp.

    // Splits this group by `plane`; a non-empty front half is appended to `front`,
    // a non-empty back half to `back`. Faces made by cutting come from `pool`.
    void split(const Plane& plane, std::vector<FaceGroup*>& front, std::vector<FaceGroup*>& back,
               RecordPool<Face>& pool);

    // Fills and uploads the buffers; needs a current GL context.
    void buildBuffers();
    // Draws the group's faces from its buffers.
    void drawBuffers();
    // Points the vertex, normal and texture coordinate arrays at the group's buffers, and
    // binds its index buffer when it has one (drawBuffers unbinds it again).
    void bindBuffers();
    // Draws `count` faces from face `first` on, with the buffers bound.
    void drawFaces(size_t first, size_t count);
    // Deletes the buffers (needs the context) and forgets the built data.
    void releaseBuffers();
};

// Orders groups by ascending texture id of their material (no material: texture 0).
bool textureLess(const FaceGroup* a, const FaceGroup* b);
