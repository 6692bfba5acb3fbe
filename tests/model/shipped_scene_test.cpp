// The committed scene as the readers make it: a digest of every record of the four
// models, so that a change to the readers that moves one number of the shipped scene
// shows here. The digests were taken from the readers before they learnt polygons,
// positions-only corners and the other forms of the formats that the scene does not use.
#include "app/resources.h"
#include "model/model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// FNV-1a over the bytes given, in order.
class Digest {
  public:
    void bytes(const void* data, size_t size) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            value = (value ^ p[i]) * 0x100000001B3ull;
    }
    void number(float f) { bytes(&f, sizeof f); }
    void number(uint64_t n) { bytes(&n, sizeof n); }
    void vec(const Vec3& v) {
        number(v.x);
        number(v.y);
        number(v.z);
    }
    void texCoord(const TexCoord& t) {
        number(t.u);
        number(t.v);
    }
    void text(const std::string& s) {
        number(uint64_t(s.size()));
        bytes(s.data(), s.size());
    }
    void colour(const std::optional<Colour>& c) {
        number(uint64_t(c.has_value()));
        if (!c) return;
        number(c->r);
        number(c->g);
        number(c->b);
        number(c->a);
    }
    uint64_t value = 0xCBF29CE484222325ull;
};

// Every record of the model: its element arrays in file order, its materials by name
// and its groups, each with its faces in order. The groups' order after sorting by
// texture is left open (equal texture ids), so their digests are combined sorted.
uint64_t modelDigest(const Model& model) {
    Digest d;
    d.text(model.fileName);
    d.number(uint64_t(model.vertices.size()));
    for (const Vec3* v : model.vertices)
        d.vec(*v);
    d.number(uint64_t(model.texCoords.size()));
    for (const TexCoord* t : model.texCoords)
        d.texCoord(*t);
    d.number(uint64_t(model.normals.size()));
    for (const Vec3* n : model.normals)
        d.vec(*n);
    d.number(uint64_t(model.materials.size()));
    for (const auto& [name, material] : model.materials) {
        d.text(name);
        d.text(material->name);
        d.text(material->textureFile);
        d.number(uint64_t(uint32_t(material->textureId)));
        d.colour(material->diffuse);
        d.colour(material->ambient);
        d.colour(material->specular);
    }
    std::vector<uint64_t> groups;
    for (const FaceGroup* group : model.groups) {
        Digest g;
        g.text(group->name);
        g.text(group->material ? group->material->name : "<none>");
        g.number(uint64_t(group->faces.size()));
        for (const Face* face : group->faces)
            for (int k = 0; k < 3; ++k) {
                g.vec(face->positions[k]);
                g.vec(face->normals[k]);
                g.texCoord(face->texCoords[k]);
            }
        groups.push_back(g.value);
    }
    std::sort(groups.begin(), groups.end());
    for (uint64_t g : groups)
        d.number(g);
    return d.value;
}

} // namespace

TEST(ShippedScene, ReadsIntoTheSameRecordsAsBefore) {
    struct Case {
        const char* file;
        float scale;
        Vec3 offset;
        uint64_t digest;
    };
    // The scales and offsets the scene assembly gives them.
    const Case cases[] = {
        {"TENSO.OBJ", 1.0f, Vec3(), 0x4558cb3bfe78eb15},
        {"IKAL.OBJ", 3.8f, Vec3(0.0f, 0.0f, 10.0f), 0xe1240d76ab6fcc8d},
        {"SKY1.OBJ", 1.0f, Vec3(), 0x7561e7fc7fd69119},
        {"SKY2.OBJ", 1.0f, Vec3(), 0x6187c2926fe48eef},
    };
    std::string savedDirectory = resourceDirectory;
    resourceDirectory = std::string(QUORVEL_SOURCE_DIR) + "/ressources/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Model model(c.scale, c.offset);
        testing::internal::CaptureStdout();
        model.loadObj(c.file);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.substr(out.find('\n') + 1), "") << "the scene loads without a message";
        EXPECT_FALSE(model.groups.empty());
        uint64_t digest = modelDigest(model);
        EXPECT_EQ(digest, c.digest) << std::hex << "0x" << digest;
    }
    resourceDirectory = savedDirectory;
}
