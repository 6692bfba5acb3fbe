#pragma once

#include "model/parser.h"

#include <cstdio>
#include <functional>
#include <map>
#include <string>

// The material library: the OBJ keyword "mtllib" and the parsers of the MTL keywords,
// in the order ParserMaterial puts them in its table.

// "mtllib file ...": reads the named MTL libraries from the model's directory at once,
// dispatching their lines through its own keyword table. A name may hold spaces when the
// whole rest of the line names a file.
class ParserMaterial : public Parser {
  public:
    // Owned: the MTL keyword table.
    std::map<std::string, Parser*, std::less<>> mtlParsers;

    explicit ParserMaterial(Model* model);
    ~ParserMaterial() override;

    void parse(std::vector<std::string_view>& tokens) override;

  private:
    // Reads the open library at `path` and closes it.
    void readLibrary(std::FILE* file, const std::string& path);
    std::vector<std::string_view> lineTokens;
};

// "newmtl name": a new material, which replaces any of the same name in the
// table (groups that already use the earlier one keep it).
class ParserMTLNewMaterial : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};

// "Kd r g b": the diffuse colour of the current material; "Kd r" gives a grey, as for
// "Ka" and "Ks".
class ParserMTLKd : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};

// "Ka r g b": the ambient colour of the current material.
class ParserMTLKa : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};

// "Ks r g b": the specular colour of the current material.
class ParserMTLKs : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};

// "d": accepted and ignored; materials have no opacity.
class ParserMTLD : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};

// "map_Kd [options] file": the image of the current material, loaded through the model's
// textureLoader. The options (-s, -o, -clamp, ...) are skipped; the file name is the rest
// of the line, spaces included.
class ParserMTLmap_Kd : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>& tokens) override;
};
