#pragma once

#include "model/parser.h"

#include <functional>
#include <map>
#include <string>

// "mtllib file": reads the named MTL library from the resource directory at once,
// dispatching its lines through its own keyword table.
class ParserMaterial : public Parser {
  public:
    // Owned: the MTL keyword table.
    std::map<std::string, Parser*, std::less<>> mtlParsers;

    explicit ParserMaterial(Model* model);
    ~ParserMaterial() override;

    void parse(std::vector<std::string_view>& tokens) override;

  private:
    std::vector<std::string_view> lineTokens;
};
