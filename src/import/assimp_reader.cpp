#include "import/assimp_reader.h"

#include "import/model_format.h"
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

bool isUsable(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && v.length() > 0.0f;
}

bool isFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vec3 toVec3(const aiVector3D& v) {
    return {v.x, v.y, v.z};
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

class SceneReader {
  public:
    // `materials`: whether the file's format holds materials at all.
    SceneReader(const aiScene& scene, Model& model, bool materials)
        : scene(scene), model(model), fileMaterials(materials) {}

    void read() {
        materials.assign(scene.mNumMaterials, nullptr);
        // The node tree walked without recursion: a file may nest deeply.
        std::vector<std::pair<const aiNode*, aiMatrix4x4>> pending;
        if (scene.mRootNode)
            pending.emplace_back(scene.mRootNode, scene.mRootNode->mTransformation);
        while (!pending.empty()) {
            const auto [node, transform] = pending.back();
            pending.pop_back();
            for (unsigned i = 0; i < node->mNumMeshes; ++i)
                if (node->mMeshes[i] < scene.mNumMeshes)
                    addMesh(*scene.mMeshes[node->mMeshes[i]], *node, transform);
            for (unsigned i = node->mNumChildren; i-- > 0;)
                pending.emplace_back(node->mChildren[i],
                                     transform * node->mChildren[i]->mTransformation);
        }
    }

    LeftOut leftOut;

  private:
    void addMesh(const aiMesh& mesh, const aiNode& node, const aiMatrix4x4& transform) {
        if (!(mesh.mPrimitiveTypes & (aiPrimitiveType_TRIANGLE | aiPrimitiveType_POLYGON))) return;
        FaceGroup* group =
            model.addGroup(mesh.mName.length ? mesh.mName.C_Str() : node.mName.C_Str());
        group->material = materialOf(mesh.mMaterialIndex);
        // Normals go by the inverse transpose; a transform that mirrors turns the corners'
        // order, which is turned back so that faces keep their outside.
        aiMatrix3x3 normalTransform(transform);
        const bool mirrors = normalTransform.Determinant() < 0.0f;
        normalTransform.Inverse().Transpose();
        const aiVector3D* uv = mesh.HasTextureCoords(0) ? mesh.mTextureCoords[0] : nullptr;
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            if (face.mNumIndices != 3) continue;
            unsigned index[3] = {face.mIndices[0], face.mIndices[1], face.mIndices[2]};
            if (mirrors) std::swap(index[1], index[2]);
            if (index[0] >= mesh.mNumVertices || index[1] >= mesh.mNumVertices ||
                index[2] >= mesh.mNumVertices) {
                ++leftOut.badIndices;
                continue;
            }
            Vec3 positions[3];
            for (int k = 0; k < 3; ++k)
                positions[k] = toVec3(transform * mesh.mVertices[index[k]]);
            if (!isFinite(positions[0]) || !isFinite(positions[1]) || !isFinite(positions[2])) {
                ++leftOut.nonFinite;
                continue;
            }
            Face* made = model.facePool.make();
            const Vec3 faceNormal =
                (positions[1] - positions[0]).cross(positions[2] - positions[0]);
            const Vec3 flat = isUsable(faceNormal) ? faceNormal.normalised() : Vec3();
            for (int k = 0; k < 3; ++k) {
                made->positions[k] = positions[k];
                Vec3 normal;
                if (mesh.mNormals) normal = toVec3(normalTransform * mesh.mNormals[index[k]]);
                made->normals[k] = isUsable(normal) ? normal.normalised() : flat;
                if (uv) made->texCoords[k] = {uv[index[k]].x, 1.0f - uv[index[k]].y};
            }
            group->faces.push_back(made);
        }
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
    std::vector<Material*> materials;
    std::map<unsigned, bool> made;
};

} // namespace

bool readThroughAssimp(const std::string& path, const ModelFormat* format, Model& model,
                       std::string& reason) {
    std::printf("Loading %s file:'%s'.\n", format ? format->name : "model", path.c_str());
    std::fflush(stdout);

    Assimp::Importer importer;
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
    importer.FreeScene();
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
