#include "bsp/model_draw.h"

#include "app/engine.h"
#include "app/light_source.h"
#include "bsp/bsp_node.h"
#include "camera/camera.h"
#include "camera/frustum.h"
#include "gl/gl_api.h"
#include "gl/gl_extensions.h"
#include "model/fast/slices.h"
#include "model/model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>

namespace {

// The detection's decision, not merely whether the three functions called here were
// found: a driver said to lack buffer objects is not drawn through them.
bool bufferObjectsAvailable() {
    return Engine::engine && Engine::engine->bufferObjectsSupported;
}

GLuint textureOf(const Material* material) {
    return material ? static_cast<GLuint>(material->textureId) : 0;
}

// The rasterising threads of a software driver such as llvmpipe start on the
// triangles of a pass only once they are flushed to them; handed over in pieces of
// about this many, they rasterise one piece while this thread transforms and bins the
// next. A hardware driver takes a few flushes a frame as early submissions.
constexpr int64_t kFlushEveryPolygons = 10000;
int64_t polygonsSinceFlush = 0;
// A group larger than this is handed over in pieces of it: flushed between them, the
// triangles the driver has binned but not yet rasterised stay few (for 1M triangles
// llvmpipe's peak memory is 45 MB less, in the same time).
constexpr size_t kLargestPiece = 50000;

void flushEvery(int64_t polygons) {
    polygonsSinceFlush += polygons;
    if (polygonsSinceFlush >= kFlushEveryPolygons) {
        glFlush();
        polygonsSinceFlush = 0;
    }
}

// The groups a culled draw collects. Drawing runs on one thread and never nests, so
// one list serves every model and keeps its capacity from one draw to the next.
std::vector<FaceGroup*> visibleGroups;

} // namespace

bool bspCullingEnabled = true;
bool interleavedGroupBuffers = false;

void Model::draw() {
    if (!bspRoot) {
        drawGroups(groups);
        return;
    }
    visibleGroups.clear();
    if (bspCullingEnabled)
        cullNode(bspRoot, visibleGroups);
    else
        collectNode(bspRoot, visibleGroups);
    std::sort(visibleGroups.begin(), visibleGroups.end(), textureLess);
    drawGroups(visibleGroups);
    visibleGroups.clear();
}

void Model::cullNode(BspNode* node, std::vector<FaceGroup*>& visible) {
    const Frustum& frustum = *Engine::engine->camera->frustum;
    // The back child is walked in this loop and only the front one by recursion.
    while (node) {
        switch (frustum.classifyBox(node->bounds.corners)) {
        case OUTSIDE:
            return;
        case INSIDE:
            collectNode(node, visible);
            return;
        case INTERSECT:
            if (node->front) {
                cullNode(node->front, visible);
            } else if (!node->back) {
                visible.insert(visible.end(), node->groups.begin(), node->groups.end());
                return;
            }
            node = node->back;
            break;
        }
    }
}

void Model::collectNode(BspNode* node, std::vector<FaceGroup*>& visible) {
    visible.insert(visible.end(), node->groups.begin(), node->groups.end());
    if (node->front) collectNode(node->front, visible);
    if (node->back) collectNode(node->back, visible);
}

namespace {

void releaseNodeBuffers(BspNode* node) {
    if (!node) return;
    for (FaceGroup* group : node->groups)
        group->releaseBuffers();
    releaseNodeBuffers(node->front);
    releaseNodeBuffers(node->back);
}

int64_t builtBytesOf(const std::vector<FaceGroup*>& groups) {
    int64_t bytes = 0;
    for (const FaceGroup* group : groups)
        if (group->buffersBuilt)
            // Positions and normals of three floats and texture coordinates of two, per
            // corner, and the indices of each face's corners.
            bytes += 32 * int64_t(group->vertexCount) +
                     3 * int64_t(group->indexBytes) * int64_t(group->faces.size());
    return bytes;
}

int64_t builtNodeBytes(const BspNode* node) {
    if (!node) return 0;
    return builtBytesOf(node->groups) + builtNodeBytes(node->front) + builtNodeBytes(node->back);
}

} // namespace

int64_t Model::builtBufferBytes() const {
    return builtBytesOf(groups) + builtNodeBytes(bspRoot);
}

void Model::releaseGlObjects() {
    for (FaceGroup* group : groups)
        group->releaseBuffers();
    releaseNodeBuffers(bspRoot);
    // Materials that name one image share its texture: each name is deleted once.
    std::set<GLuint> textures;
    materialPool.forEach([&](Material& material) {
        if (material.textureId) textures.insert(static_cast<GLuint>(material.textureId));
        material.textureId = 0;
    });
    for (const auto& entry : loadedTextures)
        if (entry.second.id) textures.insert(static_cast<GLuint>(entry.second.id));
    loadedTextures.clear();
    for (GLuint texture : textures)
        glDeleteTextures(1, &texture);
}

DrawState drawState;

void setDrawColour(const Colour& colour) {
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    drawState.colour = colour;
}

namespace {

// A texture with no alpha channel, or none at all (texture 0 leaves texturing without
// effect), leaves the colour's alpha as it is.
bool textureIsOpaque(const Material* material) {
    return textureOf(material) == 0 || material->textureOpaque;
}

// The state a draw starts with, so that the groups that need less can do without it:
// where a fragment's alpha is 1 the alpha test (greater than a reference below 1) passes
// anyway, and the llvmpipe rasteriser then tests depth before shading; blending by
// that alpha gives the fragment's colour as it is, without reading what lies below;
// under a black colour the texture's colour is multiplied away, so an opaque texture
// adds nothing.
class GroupState {
  public:
    explicit GroupState(const DrawState& state) {
        textured = state.texturing;
        const Colour& c = state.colour;
        alphaTest = state.alphaTest && c.a == 1.0f;
        blending = state.blending && c.a == 1.0f;
        texturing = state.texturing && c.r == 0.0f && c.g == 0.0f && c.b == 0.0f && c.a == 1.0f;
        shading = c.r == 1.0f && c.g == 1.0f && c.b == 1.0f && c.a == 1.0f;
    }
    // After binding the texture of a group's material. A group without one draws
    // untextured: texture 0 samples nothing on the desktop's GL, but black on the page's.
    void applyFor(const Material* material) {
        const GLuint texture = textureOf(material);
        const bool opaque = (alphaTest || blending || texturing) && textureIsOpaque(material);
        if (alphaTest) set(GL_ALPHA_TEST, !opaque);
        if (blending) set(GL_BLEND, !opaque);
        if (textured) set(GL_TEXTURE_2D, texture != 0 && !(texturing && opaque));
    }
    ~GroupState() {
        if (alphaTest) set(GL_ALPHA_TEST, true);
        if (blending) set(GL_BLEND, true);
        if (textured) set(GL_TEXTURE_2D, true);
    }

  private:
    static void set(GLenum capability, bool on) {
        if (on)
            glEnable(capability);
        else
            glDisable(capability);
    }
    // Texturing was on when the draw began.
    bool textured = false;
    // Whether the state may be switched per group (it was on, and the colour allows).
    bool alphaTest = false;
    bool blending = false;
    bool texturing = false;

  public:
    // Drawn in white, as the scene is: a shaded group is lit in its own colour in place
    // of that white (the occlusion pass's black stays black).
    bool shading = false;
};

// The colour of an untextured group without a material, or whose material has no Kd.
constexpr Colour kUnstatedDiffuse{0.8f, 0.8f, 0.8f, 1.0f};

// How untextured groups are lit, each share of the material's colour: all of it
// evenly, the scene's light where it stands, and a fill that comes from the view, from
// above and left of the eye. The fill gives each side a view sees of a box a shade of
// its own, the top the brightest, whatever side the scene's light is on; the light
// brightens what faces it on top of that.
constexpr GLfloat kEvenLight = 0.25f;
constexpr GLfloat kSceneLight = 0.4f;
constexpr GLfloat kFillLight = 0.7f;
// In the eye's coordinates: x right, y up, z towards the eye.
constexpr GLfloat kFillFrom[4] = {-0.6f, 1.8f, 1.0f, 0.0f};

// Lights the untextured groups drawn until lightUntextured(false), under the
// modelview matrix of the view that the groups are drawn in untransformed, as the
// partitioned model is: the scene's light is placed through it, the fill in the eye's
// own coordinates. Without a light (a test's engine) the scene's light shines from
// straight above.
void lightUntextured(bool on) {
    if (!on) {
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        glDisable(GL_LIGHT1);
        // Back to the white of the pass, which the groups' colours took the place of.
        setDrawColour(drawState.colour);
        return;
    }
    const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat even[4] = {kEvenLight, kEvenLight, kEvenLight, 1.0f};
    const GLfloat scene[4] = {kSceneLight, kSceneLight, kSceneLight, 1.0f};
    const GLfloat fill[4] = {kFillLight, kFillLight, kFillLight, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, even);

    const LightSource* source = Engine::engine ? Engine::engine->light : nullptr;
    const GLfloat above[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    const GLfloat at[4] = {source ? source->position[0] : 0.0f, source ? source->position[1] : 0.0f,
                           source ? source->position[2] : 0.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, source ? at : above);
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, scene);
    glLightfv(GL_LIGHT0, GL_SPECULAR, none);
    glEnable(GL_LIGHT0);

    glPushMatrix();
    glLoadIdentity();
    glLightfv(GL_LIGHT1, GL_POSITION, kFillFrom);
    glPopMatrix();
    glLightfv(GL_LIGHT1, GL_AMBIENT, none);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, fill);
    glLightfv(GL_LIGHT1, GL_SPECULAR, none);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHTING);
}

// An untextured group's colour, each part within 0 to 1.
void setDiffuseOf(const Material* material) {
    const Colour c = material && material->diffuse ? *material->diffuse : kUnstatedDiffuse;
    const GLfloat colour[4] = {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                               std::clamp(c.b, 0.0f, 1.0f), 1.0f};
    // As the material's ambient and diffuse colour, one call each: the page's GL has
    // neither glColorMaterial nor GL_AMBIENT_AND_DIFFUSE.
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, colour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour);
}

} // namespace

void drawGroups(const std::vector<FaceGroup*>& groups) {
    Engine& engine = *Engine::engine;
    const Material* previous = nullptr;
    bool bound = false;
    bool lit = false;
    GroupState state(drawState);
    for (FaceGroup* group : groups) {
        if (!group->buffersBuilt) group->buildBuffers();
        if (!bound || group->material != previous) {
            const GLuint texture = textureOf(group->material);
            glBindTexture(GL_TEXTURE_2D, texture);
            state.applyFor(group->material);
            ++engine.textureSwitches;
            previous = group->material;
            bound = true;
            // The groups come sorted by texture, the untextured ones first: the light
            // is switched on once and off once.
            const bool lighting = state.shading && group->shaded;
            if (lighting != lit) lightUntextured(lit = lighting);
            if (lit) setDiffuseOf(group->material);
        }
        if (lit && !group->materialRuns.empty()) {
            // Faces of several materials, each run lit in its own colour.
            group->bindBuffers();
            const MaterialRun* runs = group->materialRuns.data();
            const size_t count = group->materialRuns.size();
            for (size_t r = 0; r < count; ++r) {
                const size_t end = r + 1 < count ? runs[r + 1].first : group->faces.size();
                setDiffuseOf(runs[r].material);
                group->drawFaces(runs[r].first, end - runs[r].first);
            }
            if (group->indexBuffer != 0) glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
            setDiffuseOf(group->material);
        } else if (group->faces.size() > kLargestPiece) {
            group->bindBuffers();
            for (size_t first = 0; first < group->faces.size(); first += kLargestPiece) {
                const size_t count = std::min(kLargestPiece, group->faces.size() - first);
                group->drawFaces(first, count);
                flushEvery(int64_t(count));
            }
            if (group->indexBuffer != 0) glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
            engine.polygonsRendered += static_cast<int32_t>(group->faces.size());
            continue;
        } else {
            group->drawBuffers();
        }
        const int64_t polygons = static_cast<int64_t>(group->faces.size());
        engine.polygonsRendered += static_cast<int32_t>(polygons);
        flushEvery(polygons);
    }
    if (lit) lightUntextured(false);
}

namespace {

// A corner's normal as the light takes it: of unit length, and for a corner without a
// usable one its face's own, from its corners counter-clockwise.
Vec3 unitNormalOf(const Face& face, int k) {
    Vec3 normal = face.normals[k];
    if (!hasDirection(normal))
        normal =
            (face.positions[1] - face.positions[0]).cross(face.positions[2] - face.positions[0]);
    return hasDirection(normal) ? normal.normalised() : Vec3(0.0f, 1.0f, 0.0f);
}

} // namespace

namespace {

// The eight floats of a corner as it is drawn: its position, its normal (made of unit
// length, a face's own where it has none, for a group that is lit) and its texture
// coordinate.
struct CornerKey {
    float values[8];
    bool operator==(const CornerKey& o) const {
        return std::memcmp(values, o.values, sizeof values) == 0;
    }
    uint64_t hash() const {
        uint64_t h = 0x9E3779B97F4A7C15ull;
        for (float value : values) {
            uint32_t bits;
            std::memcpy(&bits, &value, 4);
            h = (h ^ bits) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 29;
        }
        return h;
    }
};

CornerKey cornerOf(const Face& face, int k, bool unitNormal) {
    const Vec3& p = face.positions[k];
    const Vec3 n = unitNormal ? unitNormalOf(face, k) : face.normals[k];
    const TexCoord& t = face.texCoords[k];
    return {{p.x, p.y, p.z, n.x, n.y, n.z, t.u, t.v}};
}

// The corners of a group, each distinct one once (equal corners, compared as bits, are
// the same vertex). Faces of a smooth surface share their corners with their
// neighbours, about six a corner in a grid of triangles: kept once each, and drawn by
// index, they take a sixth of the memory and of the driver's vertex work.
struct SharedCorners {
    // Where each distinct corner is first met: 3 * face + corner, in that order.
    std::vector<uint32_t> firsts;
    // The distinct corner of each corner of each face.
    std::vector<uint32_t> indices;
    // The distinct corners found by comparing them, as they are drawn, and which of
    // them each distinct corner is (kNoCornerId for one found by its number).
    std::vector<CornerKey> keys;
    std::vector<uint32_t> keyOf;
};

// The range of the numbers of a group's corners (FaceGroup::cornerIds) that stand for
// shared corners, when a table over it pays: it is not far larger than the corners.
struct IdRange {
    uint32_t first = 0;
    size_t size = 0;
};

IdRange idRangeOf(const std::vector<uint32_t>& ids) {
    uint32_t low = kNoCornerId, high = 0;
    for (uint32_t id : ids)
        if (id != kNoCornerId) {
            low = std::min(low, id);
            high = std::max(high, id);
        }
    if (low > high || size_t(high - low) / 4 >= ids.size()) return {};
    return {low, size_t(high - low) + 1};
}

// The group's corner numbers serve the buffers once: they become the indices, each in
// its place, and the group keeps none (buffers built again compare its corners).
SharedCorners shareCorners(FaceGroup& group, bool unitNormal) {
    const std::vector<Face*>& faces = group.faces;
    SharedCorners shared;
    const size_t corners = 3 * faces.size();
    // Corners with a number are found by it: a table over the numbers holds each one's
    // distinct corner plus one, or kSharesNone for a number whose corner has no normal
    // of its own in a lit group, and so takes each face's. The others, and all of a
    // group without numbers, are compared as they are drawn.
    constexpr uint32_t kSharesNone = UINT32_MAX;
    const IdRange range =
        group.cornerIds.size() == corners ? idRangeOf(group.cornerIds) : IdRange();
    if (range.size != 0)
        shared.indices.swap(group.cornerIds);
    else
        shared.indices.resize(corners);
    std::vector<uint32_t>().swap(group.cornerIds);
    uint32_t* const index = shared.indices.data();
    std::vector<uint32_t> byId(range.size, 0);
    shared.firsts.reserve(range.size ? std::min(range.size, corners) : corners / 4);
    // Open addressing, kept at most half full: a slot holds a distinct corner's number
    // in `keys` plus one. It grows with the corners found, which on a smooth surface are
    // far fewer than the faces' corners, so that it stays in the cache.
    std::vector<CornerKey>& keys = shared.keys;
    std::vector<uint32_t> distinctOf; // the distinct corner of each of `keys`
    std::vector<uint32_t> slots(1024, 0);
    size_t mask = slots.size() - 1;
    auto slotOf = [&](const CornerKey& key) {
        size_t at = size_t(key.hash()) & mask;
        while (slots[at] != 0 && !(keys[slots[at] - 1] == key))
            at = (at + 1) & mask;
        return at;
    };
    auto compared = [&](uint32_t corner) {
        const CornerKey key = cornerOf(*faces[corner / 3], int(corner % 3), unitNormal);
        size_t at = slotOf(key);
        if (slots[at] == 0) {
            keys.push_back(key);
            distinctOf.push_back(uint32_t(shared.firsts.size()));
            shared.keyOf.push_back(uint32_t(keys.size() - 1));
            shared.firsts.push_back(corner);
            slots[at] = uint32_t(keys.size());
            if (2 * keys.size() > slots.size()) {
                slots.assign(2 * slots.size(), 0);
                mask = slots.size() - 1;
                for (size_t i = 0; i < keys.size(); ++i)
                    slots[slotOf(keys[i])] = uint32_t(i + 1);
                at = slotOf(key);
            }
        }
        return distinctOf[slots[at] - 1];
    };
    for (uint32_t corner = 0; corner < corners; ++corner) {
        uint32_t* known = nullptr;
        if (range.size != 0) {
            const uint32_t id = index[corner];
            if (id != kNoCornerId) known = &byId[id - range.first];
        }
        if (!known || *known == kSharesNone) {
            index[corner] = compared(corner);
            continue;
        }
        if (*known == 0) {
            if (unitNormal && !hasDirection(faces[corner / 3]->normals[corner % 3])) {
                *known = kSharesNone;
                index[corner] = compared(corner);
                continue;
            }
            shared.firsts.push_back(corner);
            shared.keyOf.push_back(kNoCornerId);
            *known = uint32_t(shared.firsts.size());
        }
        index[corner] = *known - 1;
    }
    return shared;
}

// Where writeCorners puts a corner's three parts: each array's first corner, and how
// many floats on its next one starts.
struct CornerArrays {
    float* positions;
    size_t positionStride;
    float* normals;
    size_t normalStride;
    float* texCoords;
    size_t texCoordStride;
};

// Writes the distinct corners of `shared` in turn, or with `distinct` false every corner
// of every face in order, those from `first` to `end`.
void writeCornerRange(const FaceGroup& group, bool unitNormal, const SharedCorners& shared,
                      bool distinct, size_t first, size_t end, const CornerArrays& out) {
    for (size_t i = first; i < end; ++i) {
        const uint32_t corner = distinct ? shared.firsts[i] : uint32_t(i);
        const uint32_t found = distinct ? shared.keyOf[i] : shared.keyOf[shared.indices[i]];
        const CornerKey key = found != kNoCornerId
                                  ? shared.keys[found]
                                  : cornerOf(*group.faces[corner / 3], int(corner % 3), unitNormal);
        std::copy_n(key.values, 3, out.positions + i * out.positionStride);
        std::copy_n(key.values + 3, 3, out.normals + i * out.normalStride);
        std::copy_n(key.values + 6, 2, out.texCoords + i * out.texCoordStride);
    }
}

// All `count` of them; a large group's on several threads, each its own part.
void writeCorners(const FaceGroup& group, bool unitNormal, const SharedCorners& shared,
                  bool distinct, size_t count, const CornerArrays& out) {
    forEachSlice(count, sliceCountFor(count), [&](size_t, size_t first, size_t end) {
        writeCornerRange(group, unitNormal, shared, distinct, first, end, out);
    });
}

// Bytes a corner takes in the three buffers.
constexpr size_t kCornerBytes = 4 * (3 + 3 + 2);

void upload(uint32_t& buffer, const float* data, size_t floats) {
    glGenBuffersARB(1, &buffer);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer);
    glBufferDataARB(GL_ARRAY_BUFFER_ARB, GLsizeiptrARB(4 * floats), data, GL_STATIC_DRAW_ARB);
}

void uploadIndices(uint32_t& buffer, const std::vector<uint32_t>& indices, uint32_t bytes) {
    glGenBuffersARB(1, &buffer);
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, buffer);
    if (bytes == 4) {
        glBufferDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB, GLsizeiptrARB(4 * indices.size()),
                        indices.data(), GL_STATIC_DRAW_ARB);
    } else {
        const std::vector<uint16_t> narrow(indices.begin(), indices.end());
        glBufferDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB, GLsizeiptrARB(2 * narrow.size()),
                        narrow.data(), GL_STATIC_DRAW_ARB);
    }
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
}

} // namespace

void FaceGroup::buildBuffers() {
    shaded = textureOf(material) == 0;
    SharedCorners shared = shareCorners(*this, shaded);
    const size_t corners = shared.indices.size();
    const size_t distinct = shared.firsts.size();
    // Indices pay when corners repeat: a model of flat faces, whose corners differ in
    // their normals, is drawn from its corners in order.
    const uint32_t wide = distinct > 65536 ? 4 : 2;
    // The page's GL emulation draws from two-byte indices only.
    const bool byIndex = distinct * kCornerBytes + corners * wide < corners * kCornerBytes &&
                         !(interleavedGroupBuffers && wide > 2);
    vertexCount = uint32_t(byIndex ? distinct : corners);
    indexBytes = byIndex ? wide : 0;
    buffersBuilt = true;

    const size_t v = vertexCount;
    auto write = [&](const CornerArrays& out) {
        writeCorners(*this, shaded, shared, byIndex, v, out);
    };
    if (!bufferObjectsAvailable()) {
        // Without buffer objects the group is drawn from memory every frame.
        clientArrays.resize(8 * v);
        float* base = clientArrays.data();
        write({base, 3, base + 3 * v, 3, base + 6 * v, 2});
        if (byIndex) clientIndices.swap(shared.indices);
        return;
    }
    // Written for the driver to copy: a buffer made empty and written where the driver
    // maps it costs llvmpipe more memory, and time, in the draws that follow.
    // Left unset until written, so that the threads writing it are the first to touch
    // its pages.
    const std::unique_ptr<float[]> written(new float[8 * v]);
    float* base = written.get();
    if (interleavedGroupBuffers) {
        write({base, 8, base + 3, 8, base + 6, 8});
        upload(vertexBuffer, base, 8 * v);
    } else {
        write({base, 3, base + 3 * v, 3, base + 6 * v, 2});
        upload(vertexBuffer, base, 3 * v);
        upload(normalBuffer, base + 3 * v, 3 * v);
        upload(texCoordBuffer, base + 6 * v, 2 * v);
    }
    if (byIndex) uploadIndices(indexBuffer, shared.indices, indexBytes);
}

void FaceGroup::drawBuffers() {
    bindBuffers();
    drawFaces(0, faces.size());
    if (indexBuffer != 0) glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
}

void FaceGroup::bindBuffers() {
    const size_t v = vertexCount;
    // A name of 0 means the group was built without buffer objects.
    if (vertexBuffer != 0 && normalBuffer == 0) {
        const GLsizei stride = 8 * sizeof(float);
        const char* base = nullptr;
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, vertexBuffer);
        glVertexPointer(3, GL_FLOAT, stride, base);
        glNormalPointer(GL_FLOAT, stride, base + 3 * sizeof(float));
        glTexCoordPointer(2, GL_FLOAT, stride, base + 6 * sizeof(float));
        if (indexBuffer != 0) glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, indexBuffer);
    } else if (vertexBuffer != 0) {
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, vertexBuffer);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, normalBuffer);
        glNormalPointer(GL_FLOAT, 0, nullptr);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, texCoordBuffer);
        glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
        if (indexBuffer != 0) glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, indexBuffer);
    } else {
        // Pointers into memory, not into the buffer a draw before left bound.
        bindNoArrayBuffer();
        const float* base = clientArrays.data();
        glVertexPointer(3, GL_FLOAT, 0, base);
        glNormalPointer(GL_FLOAT, 0, base + 3 * v);
        glTexCoordPointer(2, GL_FLOAT, 0, base + 6 * v);
    }
}

void FaceGroup::drawFaces(size_t first, size_t count) {
    if (indexBuffer != 0) {
        const uintptr_t offset = 3 * first * indexBytes;
        glDrawElements(GL_TRIANGLES, GLsizei(3 * count),
                       indexBytes == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(offset));
    } else if (!clientIndices.empty()) {
        glDrawElements(GL_TRIANGLES, GLsizei(3 * count), GL_UNSIGNED_INT,
                       clientIndices.data() + 3 * first);
    } else {
        glDrawArrays(GL_TRIANGLES, GLint(3 * first), GLsizei(3 * count));
    }
}

void FaceGroup::releaseBuffers() {
    if (vertexBuffer != 0 && glDeleteBuffersARB) {
        // An index buffer of 0 (none) is passed over.
        const GLuint buffers[4] = {vertexBuffer, normalBuffer, texCoordBuffer, indexBuffer};
        glDeleteBuffersARB(4, buffers);
    }
    vertexBuffer = normalBuffer = texCoordBuffer = indexBuffer = 0;
    vertexCount = indexBytes = 0;
    shaded = false;
    std::vector<float>().swap(clientArrays);
    std::vector<uint32_t>().swap(clientIndices);
    buffersBuilt = false;
}
