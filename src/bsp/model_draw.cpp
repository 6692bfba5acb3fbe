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

// Positions and normals of three floats and texture coordinates of two, per corner.
constexpr int64_t kBufferBytesPerFace = 36 + 36 + 24;

int64_t builtBytesOf(const std::vector<FaceGroup*>& groups) {
    int64_t bytes = 0;
    for (const FaceGroup* group : groups)
        if (group->buffersBuilt)
            bytes += kBufferBytesPerFace * static_cast<int64_t>(group->faces.size());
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
        if (entry.second) textures.insert(static_cast<GLuint>(entry.second));
    loadedTextures.clear();
    for (GLuint texture : textures)
        glDeleteTextures(1, &texture);
}

namespace {

// A texture with no alpha channel, or none at all (texture 0 leaves texturing without
// effect), leaves the colour's alpha as it is.
bool boundTextureIsOpaque(GLuint texture) {
    if (texture == 0) return true;
    GLint alphaBits = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
    return alphaBits == 0;
}

// The state a draw starts with, so that the groups that need less can do without it:
// where a fragment's alpha is 1 the alpha test (greater than a reference below 1) passes
// anyway, and the llvmpipe rasteriser then tests depth before shading; blending by
// that alpha gives the fragment's colour as it is, without reading what lies below;
// under a black colour the texture's colour is multiplied away, so an opaque texture
// adds nothing.
class GroupState {
  public:
    GroupState() {
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        GLint function = 0;
        GLfloat reference = 1.0f;
        glGetIntegerv(GL_ALPHA_TEST_FUNC, &function);
        glGetFloatv(GL_ALPHA_TEST_REF, &reference);
        GLint envMode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
        const bool modulated = envMode == GL_MODULATE;
        alphaTest = glIsEnabled(GL_ALPHA_TEST) && colour[3] == 1.0f && modulated &&
                    (function == GL_GREATER || function == GL_GEQUAL) && reference < 1.0f;
        GLint source = 0, destination = 0;
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        blending = glIsEnabled(GL_BLEND) && colour[3] == 1.0f && modulated &&
                   source == GL_SRC_ALPHA && destination == GL_ONE_MINUS_SRC_ALPHA;
        texturing = glIsEnabled(GL_TEXTURE_2D) && colour[0] == 0.0f && colour[1] == 0.0f &&
                    colour[2] == 0.0f && colour[3] == 1.0f && modulated;
        shading = colour[0] == 1.0f && colour[1] == 1.0f && colour[2] == 1.0f && colour[3] == 1.0f;
    }
    // After binding a group's texture.
    void applyFor(GLuint texture) {
        if (!alphaTest && !blending && !texturing) return;
        const bool opaque = boundTextureIsOpaque(texture);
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
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_LIGHT0);
        glDisable(GL_LIGHT1);
        // Back to the white of the pass, which the groups' colours took the place of.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        return;
    }
    const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat even[4] = {kEvenLight, kEvenLight, kEvenLight, 1.0f};
    const GLfloat scene[4] = {kSceneLight, kSceneLight, kSceneLight, 1.0f};
    const GLfloat fill[4] = {kFillLight, kFillLight, kFillLight, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, even);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);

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
    glColor4f(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
              1.0f);
}

} // namespace

void drawGroups(const std::vector<FaceGroup*>& groups) {
    Engine& engine = *Engine::engine;
    const Material* previous = nullptr;
    bool bound = false;
    bool lit = false;
    GroupState state;
    for (FaceGroup* group : groups) {
        if (!group->buffersBuilt) group->buildBuffers();
        if (!bound || group->material != previous) {
            const GLuint texture = textureOf(group->material);
            glBindTexture(GL_TEXTURE_2D, texture);
            state.applyFor(texture);
            ++engine.textureSwitches;
            previous = group->material;
            bound = true;
            // The groups come sorted by texture, the untextured ones first: the light
            // is switched on once and off once.
            const bool lighting = state.shading && group->shaded;
            if (lighting != lit) lightUntextured(lit = lighting);
            if (lit) setDiffuseOf(group->material);
        }
        group->drawBuffers();
        const int64_t polygons = static_cast<int64_t>(group->faces.size());
        engine.polygonsRendered += static_cast<int32_t>(polygons);
        polygonsSinceFlush += polygons;
        if (polygonsSinceFlush >= kFlushEveryPolygons) {
            glFlush();
            polygonsSinceFlush = 0;
        }
    }
    if (lit) lightUntextured(false);
}

namespace {

// The face's normals as the light takes them: each of unit length, and a corner without
// a usable one given the face's own, from its corners counter-clockwise.
void unitNormals(const Face& face, float* out) {
    const Vec3 own =
        (face.positions[1] - face.positions[0]).cross(face.positions[2] - face.positions[0]);
    for (int k = 0; k < 3; ++k) {
        const Vec3 normal = hasDirection(face.normals[k]) ? face.normals[k] : own;
        const Vec3 unit = hasDirection(normal) ? normal.normalised() : Vec3(0.0f, 1.0f, 0.0f);
        *out++ = unit.x;
        *out++ = unit.y;
        *out++ = unit.z;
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
    if (shaded)
        for (size_t i = 0; i < n; ++i)
            unitNormals(*faces[i], &normalData[9 * i]);
    buffersBuilt = true;

    if (bufferObjectsAvailable()) {
        upload(vertexBuffer, vertexData, 36 * n);
        upload(normalBuffer, normalData, 36 * n);
        upload(texCoordBuffer, texCoordData, 24 * n);
    } else {
        // Without buffer objects the group is drawn from memory every frame.
        clientArrays.reserve(24 * n);
        clientArrays.insert(clientArrays.end(), vertexData, vertexData + 9 * n);
        clientArrays.insert(clientArrays.end(), normalData, normalData + 9 * n);
        clientArrays.insert(clientArrays.end(), texCoordData, texCoordData + 6 * n);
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
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, texCoordBuffer);
        glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    } else {
        const float* base = clientArrays.data();
        glVertexPointer(3, GL_FLOAT, 0, base);
        glNormalPointer(GL_FLOAT, 0, base + 9 * n);
        glTexCoordPointer(2, GL_FLOAT, 0, base + 18 * n);
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(3 * n));
}

void FaceGroup::releaseBuffers() {
    if (vertexBuffer != 0 && glDeleteBuffersARB) {
        const GLuint buffers[3] = {vertexBuffer, normalBuffer, texCoordBuffer};
        glDeleteBuffersARB(3, buffers);
    }
    vertexBuffer = normalBuffer = texCoordBuffer = 0;
    shaded = false;
    std::vector<float>().swap(clientArrays);
    buffersBuilt = false;
}
