#pragma once

#include "model/parser.h"

// "newmtl name": a new material, which replaces any of the same name in the
// table (groups that already use the earlier one keep it).
class ParserMTLNewMaterial : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};
