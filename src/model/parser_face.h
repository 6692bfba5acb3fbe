#pragma once

#include "model/parser.h"

// "f a b c": one triangle from the first three corners, each v, v/vt/vn or
// v//vn (two numbers always mean position and normal), copied by value.
class ParserFace : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};
