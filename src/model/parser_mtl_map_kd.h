#pragma once

#include "model/parser.h"

// "map_Kd file": loads the image as the texture of the current material.
class ParserMTLmap_Kd : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};
