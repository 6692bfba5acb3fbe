#pragma once

#include "model/parser.h"

// "v x y z": a position, scaled and offset by the model's transform.
class ParserVertice : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};
