/*
 * Reads a material library in full while its "mtllib" line is being parsed, so that its materials
 * can be found by the OBJ lines that follow. Each line is split at spaces and goes to the MTL
 * parser of its first token; an unknown keyword is printed and skipped. The MTL parsers work
 * together through the model: "newmtl" sets currentMaterial, and the colour and texture lines
 * after it fill that material.
 */
#include "model/parser_material.h"

#include "app/resources.h"
#include "model/line_reader.h"
#include "model/model.h"
#include "model/parser_mtl_d.h"
#include "model/parser_mtl_ka.h"
#include "model/parser_mtl_kd.h"
#include "model/parser_mtl_ks.h"
#include "model/parser_mtl_map_kd.h"
#include "model/parser_mtl_new_material.h"
#include "model/tokenize.h"

#include <cstdio>
#include <utility>

ParserMaterial::ParserMaterial(Model* model) : Parser(model) {
    mtlParsers["newmtl"] = new ParserMTLNewMaterial(model);
    mtlParsers["Kd"] = new ParserMTLKd(model);
    mtlParsers["Ka"] = new ParserMTLKa(model);
    mtlParsers["Ks"] = new ParserMTLKs(model);
    mtlParsers["d"] = new ParserMTLD(model);
    mtlParsers["map_Kd"] = new ParserMTLmap_Kd(model);
}

ParserMaterial::~ParserMaterial() {
    // Each keyword has a parser object of its own, so none is deleted twice.
    for (auto& entry : mtlParsers)
        delete entry.second;
}

void ParserMaterial::parse(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 2) {
        report("\"mtllib\" needs a file name; line skipped");
        return;
    }
    if (!acceptFileName(tokens[1])) return;
    std::string path = resourceDirectory;
    path.append(tokens[1]);
    std::FILE* file = openResource(path, "rb");
    // Returns before the model's source and current material are touched, so a missing library
    // leaves both as they were.
    if (!file) {
        std::printf("Could not locate MTL file:'%s'\n", path.c_str());
        return;
    }

    // The OBJ reader's position comes back once the library is read; a library starts
    // without a current material, so its colour lines cannot fill one selected earlier.
    SourceLine objLine = std::move(model->source);
    // Messages from the MTL parsers now name the library and its own line numbers.
    model->source = SourceLine{path, 0};
    model->currentMaterial = nullptr;
    LineReader reader(file);
    std::string_view line;
    while (reader.next(line)) {
        model->source.line = reader.lineNumber;
        tokenizePadded(line, ' ', lineTokens);
        if (!lineTokens.empty()) {
            // The map's transparent std::less<> lets the token be looked up without building a
            // string.
            auto found = mtlParsers.find(lineTokens[0]);
            if (found != mtlParsers.end())
                found->second->parse(lineTokens);
            else
                std::printf("No parser found for %.*s\n", int(lineTokens[0].size()),
                            lineTokens[0].data());
        }
        lineTokens.clear();
    }
    std::fclose(file);
    model->source = std::move(objLine);
}
