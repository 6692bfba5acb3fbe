#pragma once

#include "model/parser.h"

// "map_Kd file": the image of the current material, loaded through the model's
// textureLoader.
class ParserMTLmap_Kd : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};
