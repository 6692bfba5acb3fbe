#pragma once

// A digest of every record the readers make of a model, for the tests that hold them to
// what they were or to what another way of reading gives.

#include "model/model.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
inline uint64_t modelDigest(const Model& model) {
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
