#pragma once

#include "model/parser.h"

// "d": accepted and ignored; materials have no opacity.
class ParserMTLD : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};
