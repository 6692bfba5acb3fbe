#pragma once

#include "camera/vec3.h"
#include "model/fast/plain_corner.h"
#include "model/parser.h"
#include "model/polygon_triangles.h"

#include <cstdint>
#include <vector>

// The parsers of the OBJ keywords, as Model::Model puts them in its keyword table. The
// "mtllib" keyword reads a material library: ParserMaterial, in mtl_parsers.h.

// "v x y z": a position, scaled and offset by the model's transform, and for a model
// read with Model::recentre less its origin. In "v", "vt" and "vn" a missing number, or
// one that is not finite, is reported and read as 0.
class ParserVertice : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
    bool parseLine(const char* text, const char* end) override;
};

// "vt u v": a texture coordinate, stored with v flipped to 1 - v.
class ParserTexture : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
    bool parseLine(const char* text, const char* end) override;
};

// "vn x y z": a normal, stored as read. The zero vector is reported, and the faces take
// it as no normal.
class ParserNormal : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
    bool parseLine(const char* text, const char* end) override;
};

// "f a b c ...": a polygon of three or more corners, each v, v/vt, v//vn or v/vt/vn,
// as triangles copied by value: a fan from its first corner when it is convex, its ears
// when it is not (PolygonTriangulator). Indices count from 1,
// negative ones back from the last element defined above. A corner without a texture
// coordinate gets (0, 0); one without a normal gets the polygon's unit normal (its corners
// counter-clockwise), so that it is shaded flat.
class ParserFace : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
    bool parseLine(const char* text, const char* end) override;

  private:
    // Stores the usual face, a triangle of three v/vt/vn corners that all lie in range;
    // false, storing nothing, for any other.
    bool addPlainTriangle(const CornerIndices (&corners)[3]);
    // Every face but the usual triangle of three v/vt/vn corners.
    void readPolygon(std::vector<std::string_view>& tokens);
    std::vector<CornerIndices> cornerScratch;
    std::vector<Vec3> positionScratch;
    std::vector<uint32_t> triangleScratch;
    PolygonTriangulator triangulator;
};

// "usemtl name": gives the current group the named material; after faces of another
// material it starts a new group of the same name for the faces that follow. With
// Model::mergeGroups the faces that follow go into the group of what it draws.
class ParserMaterialSelector : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};

// "g name" and "o name": starts a new group, with the material selected last; names may
// repeat, and a bare "g" or "o" gives a group with an empty name. With
// Model::mergeGroups no group is started.
class ParserGroupSelector : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};
