// A model file of one's own read whatever its format: the reader its content or name
// chooses, the node transforms, the materials and their images.
#include "import/model_file.h"
#include "import/model_format.h"
#include "model/model.h"
#include "support/gltf_file.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

class ModelFile : public ::testing::Test {
  protected:
    std::string write(const std::string& name, const std::string& content) {
        std::ofstream(dir + name, std::ios::binary) << content;
        return dir + name;
    }

    // Reads `name`; what the reading printed is kept in `output`.
    std::unique_ptr<Model> read(const std::string& name) {
        testing::internal::CaptureStdout();
        std::unique_ptr<Model> model(readModelFile(dir + name, format, reason));
        output = testing::internal::GetCapturedStdout();
        return model;
    }

    size_t faceCount(const Model& model) {
        size_t faces = 0;
        for (const FaceGroup* group : model.groups)
            faces += group->faces.size();
        return faces;
    }

    TemporaryDirectory folder{"model-file"};
    const std::string dir = folder.path + "/";
    const ModelFormat* format = nullptr;
    std::string reason, output;
};

const char* const kAsciiStl =
    "solid t\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n"
    "   vertex 1 0 0\n   vertex 0 1 0\n  endloop\n endfacet\nendsolid t\n";

// One triangle of a binary STL, its normal left zero.
std::string binaryStl() {
    std::string stl(80, ' ');
    const uint32_t count = 1;
    stl.append(reinterpret_cast<const char*>(&count), 4);
    const float triangle[12] = {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    stl.append(reinterpret_cast<const char*>(triangle), sizeof triangle);
    return stl + std::string(2, '\0');
}

void expectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

} // namespace

// The content tells the format before the name does: a binary STL named .obj is what
// its bytes say, as its owner expects to see it, and a file of no format is refused in
// one reason, without a line for each of its lines.
TEST_F(ModelFile, TheContentChoosesTheReaderThenTheName) {
    struct Case {
        const char* name;
        std::string content;
        const char* format; // null: refused
        const char* reasonStart;
    };
    const Case cases[] = {
        {"ascii.stl", kAsciiStl, "STL", ""},
        {"binary.obj", binaryStl(), "STL", ""},
        {"ascii.obj", kAsciiStl, "STL", ""},
        {"model.txt", "# a triangle\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "Wavefront OBJ", ""},
        {"image.obj", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), nullptr,
         "not a model file (it is named as OBJ, but it does not start as OBJ text)"},
        {"notes.txt", "Models to try:\n- the duck\n", nullptr,
         "not a model file (neither its content nor its name tells a format read here)"},
        {"broken.glb", "not binary glTF at all", nullptr, "not read as binary glTF: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.name, c.content);
        reason.clear();
        std::unique_ptr<Model> model = read(c.name);
        if (!c.format) {
            EXPECT_FALSE(model);
            EXPECT_EQ(reason.rfind(c.reasonStart, 0), 0u) << reason;
            EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
            EXPECT_LE(std::count(output.begin(), output.end(), '\n'), 1) << output;
            continue;
        }
        ASSERT_TRUE(model) << reason;
        ASSERT_TRUE(format);
        EXPECT_STREQ(format->name, c.format);
        EXPECT_EQ(faceCount(*model), 1u);
        EXPECT_EQ(model->fileName, c.name);
        EXPECT_TRUE(model->namesAnyFile);
    }
}

// Each mesh stands where its nodes put it, with its normals turned alike; a mirroring
// node keeps the faces' outside, and a mesh without normals is shaded by its faces.
TEST_F(ModelFile, MeshesArePlacedByTheirNodesAndKeepTheirOutside) {
    const float r = std::sqrt(0.5f);
    const std::vector<float> positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const std::vector<float> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    const std::vector<float> slanted = {0, 0, 0, 1, 0, 1, 0, 1, 0};
    const std::vector<float> slantedNormals = {-r, 0, r, -r, 0, r, -r, 0, r};
    const std::string buffer =
        bytesOf(positions) + bytesOf(normals) + bytesOf(slanted) + bytesOf(slantedNormals);
    const std::string json =
        R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0, 2, 3, 4]}],
        "nodes": [{"mesh": 0, "translation": [10, 0, 0], "children": [1]},
                  {"mesh": 1, "scale": [2, 2, 2]},
                  {"mesh": 0, "scale": [-1, 1, 1]},
                  {"mesh": 0, "rotation": [0.70710678, 0, 0, 0.70710678]},
                  {"mesh": 2, "scale": [2, 1, 1]}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}}]},
                   {"primitives": [{"attributes": {"POSITION": 0}}]},
                   {"primitives": [{"attributes": {"POSITION": 2, "NORMAL": 3}}]}],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
             "min": [0, 0, 0], "max": [1, 1, 0]},
            {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
            {"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC3",
             "min": [0, 0, 0], "max": [1, 1, 1]},
            {"bufferView": 3, "componentType": 5126, "count": 3, "type": "VEC3"}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                        {"buffer": 0, "byteOffset": 36, "byteLength": 36},
                        {"buffer": 0, "byteOffset": 72, "byteLength": 36},
                        {"buffer": 0, "byteOffset": 108, "byteLength": 36}],
        "buffers": [{"byteLength": 144, "uri": "data:application/octet-stream;base64,)" +
        base64(buffer) + R"("}]})";
    write("nodes.gltf", json);
    std::unique_ptr<Model> model = read("nodes.gltf");
    ASSERT_TRUE(model) << reason;
    EXPECT_EQ(output, "Loading glTF 2.0 file:'" + dir + "nodes.gltf'.\n");

    struct Expected {
        const char* node;
        Vec3 corners[3];
        Vec3 normal;
    };
    const Expected expected[] = {
        {"moved", {{10, 0, 0}, {11, 0, 0}, {10, 1, 0}}, {0, 0, 1}},
        {"moved and scaled, without normals", {{10, 0, 0}, {12, 0, 0}, {10, 2, 0}}, {0, 0, 1}},
        {"mirrored: two corners change places", {{0, 0, 0}, {0, 1, 0}, {-1, 0, 0}}, {0, 0, 1}},
        {"a quarter turn about x", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, -1, 0}},
        // Normals go by the inverse transpose, so that they stay square to the faces.
        {"stretched along x", {{0, 0, 0}, {2, 0, 1}, {0, 1, 0}}, Vec3(-1, 0, 2).normalised()},
    };
    ASSERT_EQ(model->groups.size(), 5u);
    // Positions are kept less the first one read (in double), as a model of one's own
    // is: here the moved node's first corner.
    EXPECT_TRUE(model->originSet);
    const Vec3 origin(float(model->origin[0]), float(model->origin[1]), float(model->origin[2]));
    expectNear(origin, Vec3(10, 0, 0));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.node);
        const Face* found = nullptr;
        for (const FaceGroup* group : model->groups)
            for (const Face* face : group->faces)
                if ((face->positions[1] + origin - e.corners[1]).length() < 1e-5f &&
                    (face->positions[2] + origin - e.corners[2]).length() < 1e-5f)
                    found = face;
        ASSERT_TRUE(found);
        const Vec3* p = found->positions;
        expectNear(p[0] + origin, e.corners[0]);
        expectNear((p[1] - p[0]).cross(p[2] - p[0]).normalised(), e.normal);
        for (const Vec3& normal : found->normals)
            expectNear(normal, e.normal);
    }
}

// The vertices a mesh's faces share keep one number each, which each placement of the
// mesh by a node numbers anew; a corner that takes its face's normal (its mesh has
// none) is numbered none. Corners of one number are the same corner.
TEST_F(ModelFile, SharedVerticesKeepOneNumberForEachPlacement) {
    const std::vector<float> positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    const std::vector<float> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    const std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3};
    const std::string buffer = bytesOf(positions) + bytesOf(normals) + bytesOf(indices);
    write("shared.gltf",
          R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0, 1, 2]}],
          "nodes": [{"mesh": 0}, {"mesh": 0, "translation": [5, 0, 0]},
                    {"mesh": 1, "translation": [0, 5, 0]}],
          "meshes": [{"name": "quad", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1},
                                                       "indices": 2}]},
                     {"name": "bare", "primitives": [{"attributes": {"POSITION": 0},
                                                      "indices": 2}]}],
          "accessors": [
              {"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3",
               "min": [0, 0, 0], "max": [1, 1, 0]},
              {"bufferView": 1, "componentType": 5126, "count": 4, "type": "VEC3"},
              {"bufferView": 2, "componentType": 5123, "count": 6, "type": "SCALAR"}],
          "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 48},
                          {"buffer": 0, "byteOffset": 48, "byteLength": 48},
                          {"buffer": 0, "byteOffset": 96, "byteLength": 12}],
          "buffers": [{"byteLength": 108, "uri": "data:application/octet-stream;base64,)" +
              base64(buffer) + R"("}]})");
    std::unique_ptr<Model> model = read("shared.gltf");
    ASSERT_TRUE(model) << reason;
    ASSERT_EQ(model->groups.size(), 3u);

    std::vector<std::vector<uint32_t>> numbered;
    std::map<uint32_t, std::tuple<Vec3, Vec3, float, float>> corners;
    for (const FaceGroup* group : model->groups) {
        ASSERT_EQ(group->faces.size(), 2u);
        ASSERT_EQ(group->cornerIds.size(), 6u);
        const bool withNormals = group->name == "quad";
        for (size_t c = 0; c < 6; ++c) {
            const uint32_t id = group->cornerIds[c];
            if (!withNormals) {
                EXPECT_EQ(id, kNoCornerId) << "shaded by its face";
                continue;
            }
            const Face& face = *group->faces[c / 3];
            const auto corner = std::make_tuple(face.positions[c % 3], face.normals[c % 3],
                                                face.texCoords[c % 3].u, face.texCoords[c % 3].v);
            EXPECT_TRUE(corners.emplace(id, corner).first->second == corner) << "number " << id;
        }
        if (withNormals) numbered.push_back(group->cornerIds);
    }
    ASSERT_EQ(numbered.size(), 2u);
    for (const std::vector<uint32_t>& ids : numbered) {
        // Two triangles of the quad share a side: four vertices, two of them twice.
        EXPECT_EQ(ids[0], ids[3]);
        EXPECT_EQ(ids[2], ids[4]);
        EXPECT_EQ(std::set<uint32_t>(ids.begin(), ids.end()).size(), 4u);
    }
    std::set<uint32_t> both(numbered[0].begin(), numbered[0].end());
    both.insert(numbered[1].begin(), numbered[1].end());
    EXPECT_EQ(both.size(), 8u) << "each placement numbered anew";
}

// A large mesh's faces are built in slices on several threads: they keep the file's
// order and their corners' numbers, and the faces left out are counted once, wherever
// they lie (the first, one in the middle, the last).
TEST_F(ModelFile, ALargeMeshKeepsItsFacesInOrderAndCountsThoseLeftOut) {
    const uint32_t triangles = 200000;
    const std::set<uint32_t> infinite = {0, 77777, triangles - 1};
    std::vector<float> positions, normals;
    std::vector<uint32_t> indices;
    for (uint32_t t = 0; t < triangles; ++t) {
        // The first corner of the first face is the file's first position, kept as the
        // origin: it stays finite.
        const float x = float(t), far = infinite.count(t) ? INFINITY : 0.0f;
        positions.insert(positions.end(), {x, 0, 0, x + 1 + far, 0, 0, x, 1, 0});
        normals.insert(normals.end(), {0, 0, 1, 0, 0, 1, 0, 0, 1});
        indices.insert(indices.end(), {3 * t, 3 * t + 1, 3 * t + 2});
    }
    const std::string vertices = std::to_string(3 * triangles);
    const size_t arrayBytes = 4 * positions.size(), indexBytes = 4 * indices.size();
    auto view = [](size_t offset, size_t length) {
        return R"({"buffer": 0, "byteOffset": )" + std::to_string(offset) + R"(, "byteLength": )" +
               std::to_string(length) + "}";
    };
    const std::string json =
        R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1},
                                    "indices": 2}]}],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": )" +
        vertices + R"(, "type": "VEC3", "min": [0, 0, 0], "max": [)" + std::to_string(triangles) +
        R"(, 1, 0]},
            {"bufferView": 1, "componentType": 5126, "count": )" +
        vertices + R"(, "type": "VEC3"},
            {"bufferView": 2, "componentType": 5125, "count": )" +
        vertices + R"(, "type": "SCALAR"}],
        "bufferViews": [)" +
        view(0, arrayBytes) + ", " + view(arrayBytes, arrayBytes) + ", " +
        view(2 * arrayBytes, indexBytes) + R"(],
        "buffers": [{"byteLength": )" +
        std::to_string(2 * arrayBytes + indexBytes) + "}]}";
    write("large.glb", glbFile(json, bytesOf(positions) + bytesOf(normals) + bytesOf(indices)));
    std::unique_ptr<Model> model = read("large.glb");
    ASSERT_TRUE(model) << reason;
    EXPECT_NE(output.find("large.glb: 3 triangles with a corner that is not finite are left out\n"),
              std::string::npos)
        << output;
    ASSERT_EQ(model->groups.size(), 1u);
    const FaceGroup& group = *model->groups[0];
    ASSERT_EQ(group.faces.size(), size_t(triangles) - infinite.size());
    ASSERT_EQ(group.cornerIds.size(), 3 * group.faces.size());
    size_t wrong = 0, at = 0;
    for (uint32_t t = 0; t < triangles; ++t) {
        if (infinite.count(t)) continue;
        const Face& face = *group.faces[at];
        wrong += face.positions[0].x != float(t) || face.positions[1].x != float(t + 1) ||
                 face.positions[2].y != 1.0f || face.normals[2].z != 1.0f;
        for (uint32_t k = 0; k < 3; ++k)
            wrong += group.cornerIds[3 * at + k] != 3 * t + k;
        ++at;
    }
    EXPECT_EQ(wrong, 0u);
}

// A mesh that its node puts far from the file's origin (map coordinates) keeps its
// shape: its positions are placed in double and kept less the first, before they
// become floats, whose steps are whole units out there.
TEST_F(ModelFile, AMeshFarFromTheOriginKeepsItsShape) {
    const std::vector<float> positions = {0, 0, 0, 0.01f, 0, 0, 0, 0.01f, 0};
    write("far.gltf",
          R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
          "nodes": [{"mesh": 0, "translation": [12345678, 0, 0]}],
          "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
          "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                         "min": [0, 0, 0], "max": [0.01, 0.01, 0]}],
          "bufferViews": [{"buffer": 0, "byteLength": 36}],
          "buffers": [{"byteLength": 36, "uri": "data:application/octet-stream;base64,)" +
              base64(bytesOf(positions)) + R"("}]})");
    std::unique_ptr<Model> model = read("far.gltf");
    ASSERT_TRUE(model) << reason;
    ASSERT_EQ(model->groups.size(), 1u);
    const Face& face = *model->groups[0]->faces[0];
    EXPECT_DOUBLE_EQ(model->origin[0], 12345678.0);
    expectNear(face.positions[1] - face.positions[0], Vec3(0.01f, 0, 0));
    expectNear(face.positions[2] - face.positions[0], Vec3(0, 0.01f, 0));
}

namespace {

std::vector<std::string> imagesAsked;

LoadedTexture fileImage(const char* path, const char*) {
    imagesAsked.push_back(path);
    return {30, false};
}

LoadedTexture memoryImage(const unsigned char* bytes, size_t size, const char* typeHint,
                          const char*) {
    imagesAsked.push_back(std::string(reinterpret_cast<const char*>(bytes), size) + " as " +
                          typeHint);
    return {40, true};
}

} // namespace

// A material's base colour is its Kd and its base-colour image its texture, held in the
// file or named beside it; each image is decoded once, the embedded ones then freed.
TEST_F(ModelFile, MaterialsGiveTheirColourAndTheirImageInsideOrBesideTheFile) {
    const std::vector<float> positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const std::string primitive = R"({"attributes": {"POSITION": 0})";
    const std::string json =
        R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0}],
        "meshes": [{"primitives": [)" +
        primitive + R"(, "material": 0}, )" + primitive + R"(, "material": 1}, )" + primitive +
        R"(, "material": 2}, )" + primitive + R"(}]}],
        "materials": [
            {"name": "tinted", "pbrMetallicRoughness": {"baseColorFactor": [0.5, 0.25, 1, 0.5],
                                                        "baseColorTexture": {"index": 0}}},
            {"name": "wood", "pbrMetallicRoughness": {"baseColorTexture": {"index": 1}}},
            {"name": "again", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
        "textures": [{"source": 0}, {"source": 1}],
        "images": [{"uri": "data:image/png;base64,)" +
        base64("embedded image") + R"("}, {"uri": "wood.png"}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                       "min": [0, 0, 0], "max": [1, 1, 0]}],
        "bufferViews": [{"buffer": 0, "byteLength": 36}],
        "buffers": [{"byteLength": 36}]})";
    write("materials.glb", glbFile(json, bytesOf(positions)));
    std::unique_ptr<Model> model = read("materials.glb");
    ASSERT_TRUE(model) << reason;
    EXPECT_STREQ(format->name, "binary glTF");

    std::map<std::string, const Material*> byName;
    for (const FaceGroup* group : model->groups)
        if (group->material) byName[group->material->name] = group->material;
    ASSERT_EQ(byName.size(), 4u);
    // A primitive without a material has glTF's default: white.
    ASSERT_TRUE(byName[""]->diffuse);
    EXPECT_FLOAT_EQ(byName[""]->diffuse->g, 1.0f);
    const Material& tinted = *byName["tinted"];
    ASSERT_TRUE(tinted.diffuse);
    EXPECT_FLOAT_EQ(tinted.diffuse->r, 0.5f);
    EXPECT_FLOAT_EQ(tinted.diffuse->g, 0.25f);
    EXPECT_FLOAT_EQ(tinted.diffuse->b, 1.0f);
    EXPECT_FLOAT_EQ(tinted.diffuse->a, 1.0f);
    EXPECT_EQ(tinted.textureFile, "*0");
    EXPECT_EQ(byName["again"]->textureFile, "*0");
    EXPECT_EQ(byName["wood"]->textureFile, "wood.png");
    ASSERT_EQ(model->embeddedImages.count("*0"), 1u);
    EXPECT_EQ(model->embeddedImages.size(), 1u);

    imagesAsked.clear();
    model->textureLoader = fileImage;
    model->memoryTextureLoader = memoryImage;
    model->loadTextures();
    std::sort(imagesAsked.begin(), imagesAsked.end());
    EXPECT_EQ(imagesAsked, (std::vector<std::string>{dir + "wood.png", "embedded image as png"}));
    EXPECT_EQ(tinted.textureId, 40);
    EXPECT_TRUE(tinted.textureOpaque) << "as the embedded image loaded";
    EXPECT_EQ(byName["again"]->textureId, 40);
    EXPECT_EQ(byName["wood"]->textureId, 30);
    EXPECT_TRUE(model->embeddedImages.empty());
}

// STL, PLY and OFF files have no materials: their faces draw as an OBJ's without one.
TEST_F(ModelFile, AFileOfAFormatWithoutMaterialsGivesGroupsWithoutOne) {
    const std::pair<const char*, const char*> files[] = {
        {"plain.stl", kAsciiStl},
        {"plain.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n"
                      "property float y\nproperty float z\nelement face 1\n"
                      "property list uchar int vertex_indices\nend_header\n"
                      "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"},
        {"plain.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"},
    };
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        write(name, content);
        std::unique_ptr<Model> model = read(name);
        ASSERT_TRUE(model) << reason;
        ASSERT_EQ(model->groups.size(), 1u);
        EXPECT_EQ(model->groups[0]->material, nullptr);
        ASSERT_EQ(model->groups[0]->faces.size(), 1u);
        expectNear(model->groups[0]->faces[0]->normals[0], Vec3(0, 0, 1));
    }
}
