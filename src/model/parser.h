#pragma once

#include <string_view>
#include <vector>

class FaceGroup;
class Material;
class Model;

// One keyword of the OBJ or MTL format. The readers split a line at spaces and hand
// the pieces to the parser of the first one.
class Parser {
  public:
    // Not owned: the model the parser fills (MTL parsers too).
    Model* model;

    explicit Parser(Model* model) : model(model) {}
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
    virtual ~Parser() = default;

    // tokens[0] is the keyword; the tokens are views into the line being read and are
    // valid only during the call. The line is followed in memory by tokenizePadding
    // readable bytes, which the number scanners may read past a token's end.
    virtual void parse(std::vector<std::string_view>& tokens) = 0;

    // A line of the keyword offered whole, before it is split: `text` to `end` is what
    // follows the keyword at the line's start, followed in memory by tokenizePadding
    // readable bytes. The parsers of the lines that make up the bulk of a large file read
    // their usual form here and return true; false, with nothing changed, sends the line
    // on to parse(), as every other line goes.
    virtual bool parseLine(const char* /*text*/, const char* /*end*/) { return false; }

    // Prints "<path>:<line>: <message>\n" on standard output for the line being read.
    void report(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    // The group that faces and "usemtl" go to; an unnamed one when no "g" or "o" came yet.
    FaceGroup* targetGroup() const;
    // The material that colour and texture lines fill; reports the line when there is none.
    Material* targetMaterial(std::string_view keyword) const;
    // True when `name` from a data file may be opened: below the resource directory, or
    // anywhere for a model whose files may name any file (Model::namesAnyFile); reports
    // the line otherwise.
    bool acceptFileName(std::string_view name) const;
    // tokens[at] as a number; one that is not wholly a number ("7,5", "75abc") is reported
    // and read as 0.
    float number(const std::vector<std::string_view>& tokens, size_t at) const;
};

// A keyword of the formats that the readers know and leave alone: its lines are skipped
// without a message.
class ParserSkipped : public Parser {
  public:
    using Parser::Parser;
    void parse(std::vector<std::string_view>&) override {}
    bool parseLine(const char*, const char*) override { return true; }
};
