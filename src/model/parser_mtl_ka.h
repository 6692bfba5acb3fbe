#pragma once

#include "model/parser.h"

// "Ka r g b": the ambient colour of the current material.
class ParserMTLKa : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};
