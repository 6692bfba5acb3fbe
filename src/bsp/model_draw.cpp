#include "bsp/model_draw.h"

#include "app/engine.h"
#include "app/light_source.h"
#include "bsp/bsp_node.h"
#include "camera/camera.h"
#include "camera/frustum.h"
#include "gl/gl_api.h"
#include "gl/gl_extensions.h"
#include "model/model.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

bool bufferObjectsAvailable() {
    return glGenBuffersARB != nullptr && glBindBufferARB != nullptr && glBufferDataARB != nullptr;
}

GLuint textureOf(const Material* material) {
    return material ? static_cast<GLuint>(material->textureId) : 0;
}

void upload(uint32_t& buffer, const float* data, size_t bytes) {
    glGenBuffersARB(1, &buffer);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer);
    glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(bytes), data,
                    GL_STATIC_DRAW_ARB);
}

// The rasterising threads of a software driver such as llvmpipe start on the
// triangles of a pass only once they are flushed to them; handed over in pieces of
// about this many, they rasterise one piece while this thread transforms and bins the
// next. A hardware driver takes a few flushes a frame as early submissions.
constexpr int64_t kFlushEveryPolygons = 10000;
int64_t polygonsSinceFlush = 0;

// The groups a culled draw collects. Drawing runs on one thread and never nests, so
// one list serves every model and keeps its capacity from one draw to the next.
std::vector<FaceGroup*> visibleGroups;

} // namespace

bool bspCullingEnabled = true;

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

// Positions and normals of three floats and texture coordinates of two, per corner,
// and for a shaded group colours of three.
constexpr int64_t kBufferBytesPerFace = 36 + 36 + 24;
constexpr int64_t kColourBytesPerFace = 36;

int64_t builtBytesOf(const std::vector<FaceGroup*>& groups) {
    int64_t bytes = 0;
    for (const FaceGroup* group : groups)
        if (group->buffersBuilt)
            bytes += (kBufferBytesPerFace + (group->shaded ? kColourBytesPerFace : 0)) *
                     static_cast<int64_t>(group->faces.size());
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
        const Colour& c = state.colour;
        alphaTest = state.alphaTest && c.a == 1.0f;
        blending = state.blending && c.a == 1.0f;
        texturing = state.texturing && c.r == 0.0f && c.g == 0.0f && c.b == 0.0f && c.a == 1.0f;
        shading = c.r == 1.0f && c.g == 1.0f && c.b == 1.0f && c.a == 1.0f;
    }
    // After binding the texture of a group's material.
    void applyFor(const Material* material) {
        if (!alphaTest && !blending && !texturing) return;
        const bool opaque = textureIsOpaque(material);
        if (alphaTest) set(GL_ALPHA_TEST, !opaque);
        if (blending) set(GL_BLEND, !opaque);
        if (texturing) set(GL_TEXTURE_2D, !opaque);
    }
    ~GroupState() {
        if (alphaTest) set(GL_ALPHA_TEST, true);
        if (blending) set(GL_BLEND, true);
        if (texturing) set(GL_TEXTURE_2D, true);
    }

  private:
    static void set(GLenum capability, bool on) {
        if (on)
            glEnable(capability);
        else
            glDisable(capability);
    }
    // Whether the state may be switched per group (it was on, and the colour allows).
    bool alphaTest = false;
    bool blending = false;
    bool texturing = false;

  public:
    // Drawn in white, as the scene is: a shaded group draws its corners' colours in
    // place of that white (the occlusion pass's black stays black).
    bool shading = false;
};

} // namespace

void drawGroups(const std::vector<FaceGroup*>& groups) {
    Engine& engine = *Engine::engine;
    const Material* previous = nullptr;
    bool bound = false;
    GroupState state(drawState);
    for (FaceGroup* group : groups) {
        if (!bound || group->material != previous) {
            const GLuint texture = textureOf(group->material);
            glBindTexture(GL_TEXTURE_2D, texture);
            state.applyFor(group->material);
            ++engine.textureSwitches;
            previous = group->material;
            bound = true;
        }
        if (!group->buffersBuilt) group->buildBuffers();
        const bool coloured = state.shading && group->shaded;
        if (coloured) glEnableClientState(GL_COLOR_ARRAY);
        group->drawBuffers();
        if (coloured) {
            // The current colour is left undefined by a draw from a colour array.
            glDisableClientState(GL_COLOR_ARRAY);
            setDrawColour(drawState.colour);
        }
        const int64_t polygons = static_cast<int64_t>(group->faces.size());
        engine.polygonsRendered += static_cast<int32_t>(polygons);
        polygonsSinceFlush += polygons;
        if (polygonsSinceFlush >= kFlushEveryPolygons) {
            glFlush();
            polygonsSinceFlush = 0;
        }
    }
}

namespace {

// The colour of an untextured group without a material, or whose material has no Kd.
constexpr Colour kUnstatedDiffuse{0.8f, 0.8f, 0.8f, 1.0f};
// The shade of a corner by the cosine of the angle between its normal and the way to
// the light: 1 facing the light, kShadeEdgeOn at a right angle and kShadeTurnedAway
// facing away, linear in between. Most of the range lies on the side turned away, which
// the start view of a model, with the light behind it, looks at: its shape shows there.
constexpr float kShadeEdgeOn = 0.7f;
constexpr float kShadeTurnedAway = 0.25f;

float shadeAt(float cosine) {
    return cosine < 0.0f ? kShadeEdgeOn + (kShadeEdgeOn - kShadeTurnedAway) * cosine
                         : kShadeEdgeOn + (1.0f - kShadeEdgeOn) * cosine;
}

// The face's corners in the diffuse colour, shaded by their normals (a face without
// them by its own, from its corners counter-clockwise) lit from `light`, where the
// scene's light stands in the coordinates the group is drawn in (the partitioned model
// is drawn where it was read), or from straight above when it is null.
void shadeFace(const Face& face, const Colour& diffuse, const Vec3* light, float* out) {
    const Vec3 faceNormal =
        (face.positions[1] - face.positions[0]).cross(face.positions[2] - face.positions[0]);
    for (int k = 0; k < 3; ++k) {
        const Vec3 normal = hasDirection(face.normals[k]) ? face.normals[k] : faceNormal;
        const Vec3 towards = light ? *light - face.positions[k] : Vec3(0.0f, 1.0f, 0.0f);
        float cosine = 0.0f;
        if (hasDirection(normal) && hasDirection(towards))
            cosine = std::clamp(normal.normalised().dot(towards.normalised()), -1.0f, 1.0f);
        const float shade = shadeAt(cosine);
        *out++ = std::clamp(diffuse.r, 0.0f, 1.0f) * shade;
        *out++ = std::clamp(diffuse.g, 0.0f, 1.0f) * shade;
        *out++ = std::clamp(diffuse.b, 0.0f, 1.0f) * shade;
    }
}

} // namespace

void FaceGroup::buildBuffers() {
    const size_t n = faces.size();
    vertexData = new float[9 * n];
    normalData = new float[9 * n];
    texCoordData = new float[6 * n];
    float* vertex = vertexData;
    float* normal = normalData;
    float* texCoord = texCoordData;
    for (const Face* face : faces) {
        for (int k = 0; k < 3; ++k) {
            *vertex++ = face->positions[k].x;
            *vertex++ = face->positions[k].y;
            *vertex++ = face->positions[k].z;
            *normal++ = face->normals[k].x;
            *normal++ = face->normals[k].y;
            *normal++ = face->normals[k].z;
            *texCoord++ = face->texCoords[k].u;
            *texCoord++ = face->texCoords[k].v;
        }
    }
    shaded = textureOf(material) == 0;
    std::vector<float> colourData;
    if (shaded) {
        colourData.resize(9 * n);
        const Colour diffuse =
            material && material->diffuse ? *material->diffuse : kUnstatedDiffuse;
        const LightSource* source = Engine::engine ? Engine::engine->light : nullptr;
        const Vec3 light =
            source ? Vec3(source->position[0], source->position[1], source->position[2]) : Vec3();
        for (size_t i = 0; i < n; ++i)
            shadeFace(*faces[i], diffuse, source ? &light : nullptr, &colourData[9 * i]);
    }
    buffersBuilt = true;

    if (bufferObjectsAvailable()) {
        upload(vertexBuffer, vertexData, 36 * n);
        upload(normalBuffer, normalData, 36 * n);
        upload(texCoordBuffer, texCoordData, 24 * n);
        if (shaded) upload(colourBuffer, colourData.data(), 36 * n);
    } else {
        // Without buffer objects the group is drawn from memory every frame.
        clientArrays.reserve((shaded ? 33 : 24) * n);
        clientArrays.insert(clientArrays.end(), vertexData, vertexData + 9 * n);
        clientArrays.insert(clientArrays.end(), normalData, normalData + 9 * n);
        clientArrays.insert(clientArrays.end(), texCoordData, texCoordData + 6 * n);
        clientArrays.insert(clientArrays.end(), colourData.begin(), colourData.end());
    }

    delete[] vertexData;
    delete[] normalData;
    delete[] texCoordData;
    vertexData = nullptr;
    normalData = nullptr;
    texCoordData = nullptr;
}

void FaceGroup::drawBuffers() {
    const size_t n = faces.size();
    // A name of 0 means the group was built without buffer objects.
    if (vertexBuffer != 0 && glBindBufferARB) {
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, vertexBuffer);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, normalBuffer);
        glNormalPointer(GL_FLOAT, 0, nullptr);
        if (shaded) {
            glBindBufferARB(GL_ARRAY_BUFFER_ARB, colourBuffer);
            glColorPointer(3, GL_FLOAT, 0, nullptr);
        }
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, texCoordBuffer);
        glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    } else {
        const float* base = clientArrays.data();
        glVertexPointer(3, GL_FLOAT, 0, base);
        glNormalPointer(GL_FLOAT, 0, base + 9 * n);
        glTexCoordPointer(2, GL_FLOAT, 0, base + 18 * n);
        if (shaded) glColorPointer(3, GL_FLOAT, 0, base + 24 * n);
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(3 * n));
}

void FaceGroup::releaseBuffers() {
    if (vertexBuffer != 0 && glDeleteBuffersARB) {
        // A colour buffer of 0 (none) is passed over.
        const GLuint buffers[4] = {vertexBuffer, normalBuffer, texCoordBuffer, colourBuffer};
        glDeleteBuffersARB(4, buffers);
    }
    vertexBuffer = normalBuffer = texCoordBuffer = colourBuffer = 0;
    shaded = false;
    std::vector<float>().swap(clientArrays);
    buffersBuilt = false;
}
