#pragma once

#include "model/parser.h"

// "vn x y z": a normal, stored as read.
class ParserNormal : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};
