#pragma once

#include "model/parser.h"

// "usemtl name": gives the current group the named material.
class ParserMaterialSelector : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};
