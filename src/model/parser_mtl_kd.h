#pragma once

#include "model/parser.h"

// "Kd r g b": the diffuse colour of the current material.
class ParserMTLKd : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};
