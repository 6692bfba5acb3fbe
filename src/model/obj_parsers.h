#pragma once

#include "model/parser.h"

// The parsers of the OBJ keywords, as Model::Model puts them in its keyword table. The
// "mtllib" keyword reads a material library: ParserMaterial, in mtl_parsers.h.

// "v x y z": a position, scaled and offset by the model's transform. In "v", "vt" and
// "vn" a missing number, or one that is not finite, is reported and read as 0.
class ParserVertice : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};

// "vt u v": a texture coordinate, stored with v flipped to 1 - v.
class ParserTexture : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};

// "vn x y z": a normal, stored as read.
class ParserNormal : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};

// "f a b c": one triangle from the first three corners, each v, v/vt/vn or
// v//vn (two numbers always mean position and normal, and give a zero normal when the
// file defines none), copied by value.
class ParserFace : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};

// "usemtl name": gives the current group the named material.
class ParserMaterialSelector : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};

// "g name" and "o name": starts a new group; names may repeat, and a bare "g" or "o"
// gives a group with an empty name.
class ParserGroupSelector : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};
