#pragma once

#include "model/parser.h"

// "Ks r g b": the specular colour of the current material.
class ParserMTLKs : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};
