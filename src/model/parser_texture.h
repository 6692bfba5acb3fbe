#pragma once

#include "model/parser.h"

// "vt u v": a texture coordinate, stored with v flipped to 1 - v.
class ParserTexture : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};
