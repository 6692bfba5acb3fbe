#pragma once

#include "model/parser.h"

// "g name" and "o name": starts a new group; names may repeat.
class ParserGroupSelector : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};
