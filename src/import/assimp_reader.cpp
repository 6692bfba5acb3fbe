#include "import/assimp_reader.h"

#include "import/model_format.h"
#include "model/fast/slices.h"
#include "model/model.h"

#include <assimp/DefaultIOSystem.h>
#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace {

// assimp picks its reader by the file name's extension before it looks at the content. A
// file whose content says another format than its name (a binary STL named .obj) is
// opened under a name with the right extension, beside the file, so that the files it
// refers to (a glTF's buffers and images) are still found.
class RenamedFileSystem : public Assimp::DefaultIOSystem {
  public:
    RenamedFileSystem(std::string alias, std::string real)
        : alias(std::move(alias)), real(std::move(real)) {}

    bool Exists(const char* file) const override {
        return DefaultIOSystem::Exists(file == alias ? real.c_str() : file);
    }
    Assimp::IOStream* Open(const char* file, const char* mode) override {
        return DefaultIOSystem::Open(file == alias ? real.c_str() : file, mode);
    }

  private:
    std::string alias, real;
};

// The extension assimp knows the format by: the first of the format's.
std::string assimpExtension(const ModelFormat& format) {
    const std::string extensions = format.extensions;
    return extensions.substr(0, extensions.find(' '));
}

// One line, however many assimp's message has.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// What is left out of a file, said in one line each once it is read.
struct LeftOut {
    size_t nonFinite = 0;
    size_t badIndices = 0;
    size_t rawImages = 0;
};

// A node's transform, in double: x' = m[0][0] x + m[0][1] y + m[0][2] z + m[0][3], and
// so on, as assimp's matrices hold it (their fourth row is 0 0 0 1).
struct Affine {
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    Affine() = default;
    explicit Affine(const aiMatrix4x4& a) {
        const ai_real* rows[3] = {&a.a1, &a.b1, &a.c1};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                m[r][c] = rows[r][c];
    }
    Affine operator*(const Affine& o) const {
        Affine product;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                product.m[r][c] = m[r][0] * o.m[0][c] + m[r][1] * o.m[1][c] + m[r][2] * o.m[2][c] +
                                  (c == 3 ? m[r][3] : 0.0);
        return product;
    }
    void apply(const aiVector3D& v, double out[3]) const {
        for (int r = 0; r < 3; ++r)
            out[r] = m[r][0] * v.x + m[r][1] * v.y + m[r][2] * v.z + m[r][3];
    }
    double determinant() const {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    }
    // The transform of normals: the inverse transpose of the linear part, up to a
    // positive factor (normals are made unit afterwards): its cofactors, which are the
    // determinant times the inverse transpose, turned round where that is negative.
    Affine normalTransform() const {
        Affine n;
        const double sign = determinant() < 0.0 ? -1.0 : 1.0;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
                n.m[r][c] = sign * (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]);
            }
        n.m[0][3] = n.m[1][3] = n.m[2][3] = 0.0;
        return n;
    }
};

class SceneReader {
  public:
    // `materials`: whether the file's format holds materials at all.
    SceneReader(const aiScene& scene, Model& model, bool materials)
        : scene(scene), model(model), fileMaterials(materials) {}

    void read() {
        materials.assign(scene.mNumMaterials, nullptr);
        // The node tree walked without recursion: a file may nest deeply.
        std::vector<std::pair<const aiNode*, Affine>> pending;
        if (scene.mRootNode)
            pending.emplace_back(scene.mRootNode, Affine(scene.mRootNode->mTransformation));
        while (!pending.empty()) {
            const auto [node, transform] = pending.back();
            pending.pop_back();
            for (unsigned i = 0; i < node->mNumMeshes; ++i)
                if (node->mMeshes[i] < scene.mNumMeshes)
                    addMesh(*scene.mMeshes[node->mMeshes[i]], *node, transform);
            for (unsigned i = node->mNumChildren; i-- > 0;)
                pending.emplace_back(node->mChildren[i],
                                     transform * Affine(node->mChildren[i]->mTransformation));
        }
    }

    LeftOut leftOut;

  private:
    // The mesh's vertices placed by `transform`, in double; for a model that is
    // recentred (Model::recentre) less the first of all, as the OBJ reader stores
    // positions, so that a model far from its file's origin keeps its shape.
    void placeVertices(const aiMesh& mesh, const Affine& transform) {
        points.resize(mesh.mNumVertices);
        normals.assign(mesh.mNumVertices, Vec3());
        const Affine normalTransform = transform.normalTransform();
        auto place = [&](unsigned v) {
            double p[3];
            transform.apply(mesh.mVertices[v], p);
            if (model.recentre && !model.originSet && std::isfinite(p[0] + p[1] + p[2])) {
                std::copy(p, p + 3, model.origin);
                model.originSet = true;
            }
            if (model.recentre && model.originSet)
                for (int a = 0; a < 3; ++a)
                    p[a] -= model.origin[a];
            points[v] = Vec3{float(p[0]), float(p[1]), float(p[2])};
            if (!mesh.mNormals) return;
            double n[3];
            normalTransform.apply(mesh.mNormals[v], n);
            const Vec3 normal{float(n[0]), float(n[1]), float(n[2])};
            if (hasDirection(normal)) normals[v] = normal.normalised();
        };
        // One by one up to the origin, which the first finite position of a recentred
        // model becomes; the rest, which only read it, in slices.
        unsigned placed = 0;
        while (model.recentre && !model.originSet && placed < mesh.mNumVertices)
            place(placed++);
        const size_t rest = mesh.mNumVertices - placed;
        forEachSlice(rest, sliceCountFor(rest), [&](size_t, size_t first, size_t end) {
            for (size_t v = first; v < end; ++v)
                place(unsigned(placed + v));
        });
    }

    void addMesh(const aiMesh& mesh, const aiNode& node, const Affine& transform) {
        if (!(mesh.mPrimitiveTypes & (aiPrimitiveType_TRIANGLE | aiPrimitiveType_POLYGON))) return;
        FaceGroup* group =
            model.addGroup(mesh.mName.length ? mesh.mName.C_Str() : node.mName.C_Str());
        group->material = materialOf(mesh.mMaterialIndex);
        placeVertices(mesh, transform);
        // The mesh's vertices, as this node places them, are numbered on from those
        // placed before; past the numbers there are, its corners share with none.
        const bool numbered = mesh.mNumVertices < kNoCornerId - nextCornerId;
        const uint32_t firstId = nextCornerId;
        if (numbered) nextCornerId += mesh.mNumVertices;
        // A transform that mirrors turns the corners' order, which is turned back so that
        // faces keep their outside.
        const bool mirrors = transform.determinant() < 0.0;
        const aiVector3D* uv = mesh.HasTextureCoords(0) ? mesh.mTextureCoords[0] : nullptr;
        // What becomes of face f: its corners' vertices in `index`, or left out.
        enum class Fate { kept, notTriangle, badIndices, nonFinite };
        auto fateOf = [&](unsigned f, unsigned index[3]) {
            const aiFace& face = mesh.mFaces[f];
            if (face.mNumIndices != 3) return Fate::notTriangle;
            index[0] = face.mIndices[0];
            index[1] = face.mIndices[mirrors ? 2 : 1];
            index[2] = face.mIndices[mirrors ? 1 : 2];
            if (index[0] >= mesh.mNumVertices || index[1] >= mesh.mNumVertices ||
                index[2] >= mesh.mNumVertices)
                return Fate::badIndices;
            if (!isFinite(points[index[0]]) || !isFinite(points[index[1]]) ||
                !isFinite(points[index[2]]))
                return Fate::nonFinite;
            return Fate::kept;
        };
        // The faces are built in two passes, a large mesh's in slices on several threads:
        // the first counts each slice's faces kept and left out, the second builds them in
        // the places the counts give, so that they lie in the file's order.
        const size_t slices = sliceCountFor(mesh.mNumFaces);
        struct SliceCount {
            size_t kept = 0, badIndices = 0, nonFinite = 0;
        };
        std::vector<SliceCount> counts(slices);
        forEachSlice(mesh.mNumFaces, slices, [&](size_t slice, size_t first, size_t end) {
            SliceCount counted;
            unsigned index[3];
            for (size_t f = first; f < end; ++f) {
                const Fate fate = fateOf(unsigned(f), index);
                counted.kept += fate == Fate::kept;
                counted.badIndices += fate == Fate::badIndices;
                counted.nonFinite += fate == Fate::nonFinite;
            }
            counts[slice] = counted;
        });
        std::vector<size_t> firstOf(slices);
        size_t kept = group->faces.size();
        for (size_t slice = 0; slice < slices; ++slice) {
            firstOf[slice] = kept;
            kept += counts[slice].kept;
            leftOut.badIndices += counts[slice].badIndices;
            leftOut.nonFinite += counts[slice].nonFinite;
        }
        std::vector<Face*>& faces = group->faces;
        faces.reserve(kept);
        model.facePool.claim(kept - faces.size(), [&](Face* records, size_t count) {
            for (size_t i = 0; i < count; ++i)
                faces.push_back(records + i);
        });
        if (numbered) group->cornerIds.resize(3 * kept);
        forEachSlice(mesh.mNumFaces, slices, [&](size_t slice, size_t first, size_t end) {
            size_t at = firstOf[slice];
            unsigned index[3];
            for (size_t f = first; f < end; ++f) {
                if (fateOf(unsigned(f), index) != Fate::kept) continue;
                const Vec3 &a = points[index[0]], &b = points[index[1]], &c = points[index[2]];
                const Vec3 faceNormal = (b - a).cross(c - a);
                const Vec3 flat = hasDirection(faceNormal) ? faceNormal.normalised() : Vec3();
                Face built;
                for (int k = 0; k < 3; ++k) {
                    built.positions[k] = points[index[k]];
                    const Vec3& normal = normals[index[k]];
                    built.normals[k] = normal == Vec3() ? flat : normal;
                    if (uv) built.texCoords[k] = {uv[index[k]].x, 1.0f - uv[index[k]].y};
                }
                new (faces[at]) Face(built);
                // A corner given its face's normal is the face's own.
                if (numbered)
                    for (int k = 0; k < 3; ++k)
                        group->cornerIds[3 * at + k] =
                            normals[index[k]] == Vec3() ? kNoCornerId : firstId + index[k];
                ++at;
            }
        });
    }

    // The model's material for assimp's material `index`, made when first used; null for
    // the default material assimp gives meshes of files without materials.
    Material* materialOf(unsigned index) {
        if (!fileMaterials || index >= materials.size()) return nullptr;
        if (made.count(index)) return materials[index];
        made[index] = true;
        const aiMaterial& source = *scene.mMaterials[index];
        aiString name;
        source.Get(AI_MATKEY_NAME, name);
        if (name == aiString(AI_DEFAULT_MATERIAL_NAME)) return nullptr;
        Material* material = model.materialPool.make();
        material->name = name.C_Str();
        aiColor4D colour;
        if (source.Get(AI_MATKEY_BASE_COLOR, colour) == AI_SUCCESS ||
            source.Get(AI_MATKEY_COLOR_DIFFUSE, colour) == AI_SUCCESS)
            material->diffuse = Colour{colour.r, colour.g, colour.b, 1.0f};
        aiString image;
        if (source.GetTexture(aiTextureType_BASE_COLOR, 0, &image) == AI_SUCCESS ||
            source.GetTexture(aiTextureType_DIFFUSE, 0, &image) == AI_SUCCESS)
            setImage(*material, image.C_Str());
        // Under a unique name: the file's material names may repeat or be empty.
        model.materials.emplace(std::to_string(index) + " " + material->name, material);
        materials[index] = material;
        return material;
    }

    void setImage(Material& material, const std::string& image) {
        if (image.empty()) return;
        if (const aiTexture* embedded = scene.GetEmbeddedTexture(image.c_str())) {
            // A texture of raw texels (mHeight rows) is no image file to decode.
            if (embedded->mHeight != 0) {
                ++leftOut.rawImages;
                return;
            }
            if (!model.embeddedImages.count(image)) {
                const auto* bytes = reinterpret_cast<const unsigned char*>(embedded->pcData);
                EmbeddedImage& kept = model.embeddedImages[image];
                kept.bytes.assign(bytes, bytes + embedded->mWidth);
                kept.typeHint = embedded->achFormatHint;
            }
        }
        material.textureFile = image;
    }

    const aiScene& scene;
    Model& model;
    const bool fileMaterials;
    // The vertices of the mesh being read, placed.
    std::vector<Vec3> points, normals;
    // The number of the next mesh's first vertex (FaceGroup::cornerIds).
    uint32_t nextCornerId = 0;
    std::vector<Material*> materials;
    std::map<unsigned, bool> made;
};

} // namespace

namespace {

// The scene a reading leaves, given back on a thread of its own while the start-up goes
// on: a large file's takes tens of milliseconds, a few allocations a face. Waited for
// before the next is let go, and at the end of the program.
class SceneRelease {
  public:
    ~SceneRelease() { wait(); }
    void start(std::unique_ptr<Assimp::Importer> importer) {
        wait();
        try {
            worker = std::thread([held = std::move(importer)]() mutable { held.reset(); });
        } catch (...) {
            // Without a thread to spare the scene went with the function that could not
            // start, here.
        }
    }
    void wait() {
        if (worker.joinable()) worker.join();
    }

  private:
    std::thread worker;
};

SceneRelease sceneRelease;

} // namespace

bool readThroughAssimp(const std::string& path, const ModelFormat* format, Model& model,
                       std::string& reason) {
    std::printf("Loading %s file:'%s'.\n", format ? format->name : "model", path.c_str());
    std::fflush(stdout);

    auto held = std::make_unique<Assimp::Importer>();
    Assimp::Importer& importer = *held;
    std::string opened = path;
    if (format) {
        const std::string extension = assimpExtension(*format);
        const ModelFormat* named = formatOfExtension(path);
        if (named != format) {
            opened = path + extension;
            importer.SetIOHandler(new RenamedFileSystem(opened, path));
        }
    }
    // Only the triangles are drawn: lines and points are left in their meshes and passed
    // over, the polygons cut into triangles.
    const aiScene* scene = importer.ReadFile(opened, aiProcess_Triangulate);
    if (!scene) {
        reason = (format ? std::string("not read as ") + format->name : std::string("not read")) +
                 ": " + oneLine(importer.GetErrorString());
        return false;
    }
    model.fileName = std::filesystem::path(path).filename().string();
    SceneReader reader(*scene, model, !format || format->materials);
    reader.read();
    sceneRelease.start(std::move(held));
    model.sortGroupsByTexture();

    const LeftOut& out = reader.leftOut;
    if (out.nonFinite)
        std::printf("%s: %zu triangles with a corner that is not finite are left out\n",
                    path.c_str(), out.nonFinite);
    if (out.badIndices)
        std::printf("%s: %zu triangles with a corner beyond their mesh's vertices are left out\n",
                    path.c_str(), out.badIndices);
    if (out.rawImages)
        std::printf("%s: %zu images held as raw texels are not read; their materials are drawn "
                    "untextured\n",
                    path.c_str(), out.rawImages);
    return true;
}

bool assimpReadsExtension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    return Assimp::Importer().IsExtensionSupported(path.substr(dot));
}
