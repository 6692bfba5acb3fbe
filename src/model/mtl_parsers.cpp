#include "model/mtl_parsers.h"

#include "app/resources.h"
#include "model/fast/line_reader.h"
#include "model/fast/scan_number.h"
#include "model/fast/token_split.h"
#include "model/model.h"

#include <algorithm>
#include <cstdio>
#include <optional>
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
    for (auto& entry : mtlParsers)
        delete entry.second;
}

void ParserMaterial::parse(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 2) {
        report("\"mtllib\" needs a file name; line skipped");
        return;
    }
    if (!acceptFileName(tokens[1])) return;
    std::string path = model->readDirectory();
    path.append(tokens[1]);
    std::FILE* file = openResource(path);
    if (!file) {
        std::printf("Could not locate MTL file:'%s'\n", path.c_str());
        return;
    }

    // The OBJ reader's position comes back once the library is read; a library starts
    // without a current material, so its colour lines cannot fill one selected earlier.
    SourceLine objLine = std::move(model->source);
    model->source = SourceLine{path, 0};
    model->currentMaterial = nullptr;
    // What is thrown while the library is read stops the library only.
    try {
        LineReader reader(file);
        std::string_view line;
        while (reader.next(line)) {
            model->source.line = reader.lineNumber;
            tokenizePadded(line, ' ', lineTokens);
            if (!lineTokens.empty()) {
                auto found = mtlParsers.find(lineTokens[0]);
                if (found != mtlParsers.end()) {
                    found->second->parse(lineTokens);
                } else {
                    // The keyword up to a NUL byte, as "%s" prints it.
                    std::string_view keyword = lineTokens[0];
                    std::fputs("No parser found for ", stdout);
                    std::fwrite(keyword.data(), 1, std::min(keyword.find('\0'), keyword.size()),
                                stdout);
                    std::putchar('\n');
                }
            }
            lineTokens.clear();
        }
        reportEarlyStop(model->source, reader.error);
    } catch (const std::exception& failure) {
        reportEarlyStop(model->source, failure);
    }
    lineTokens.clear();
    std::fclose(file);
    model->source = std::move(objLine);
}

void ParserMTLNewMaterial::parse(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 2) {
        // The lines below belong to the nameless material: they must not fill the
        // previous one.
        model->currentMaterial = nullptr;
        report("\"newmtl\" needs a name; line skipped");
        return;
    }
    Material* material = model->materialPool.make();
    material->name = tokens[1];
    model->currentMaterial = material;
    model->materials.insert_or_assign(material->name, material);
}

namespace {

// The one body of "Kd", "Ka" and "Ks": three numbers into one colour of the current
// material, alpha 1.
void readColour(const Parser& parser, std::vector<std::string_view>& tokens,
                std::optional<Colour> Material::*colour) {
    std::string_view keyword = tokens[0];
    if (tokens.size() < 4) {
        parser.report("\"%s\" needs three numbers; line skipped", std::string(keyword).c_str());
        return;
    }
    Material* material = parser.targetMaterial(keyword);
    if (!material) return;
    material->*colour =
        Colour{scanFloat(tokens[1]), scanFloat(tokens[2]), scanFloat(tokens[3]), 1.0f};
}

} // namespace

void ParserMTLKd::parse(std::vector<std::string_view>& tokens) {
    readColour(*this, tokens, &Material::diffuse);
}

void ParserMTLKa::parse(std::vector<std::string_view>& tokens) {
    readColour(*this, tokens, &Material::ambient);
}

void ParserMTLKs::parse(std::vector<std::string_view>& tokens) {
    readColour(*this, tokens, &Material::specular);
}

void ParserMTLD::parse(std::vector<std::string_view>&) {}

void ParserMTLmap_Kd::parse(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 2) {
        report("\"map_Kd\" needs a file name; line skipped");
        return;
    }
    Material* material = targetMaterial(tokens[0]);
    if (!material || !acceptFileName(tokens[1])) return;
    std::string path = model->readDirectory();
    path.append(tokens[1]);
    material->textureId = model->textureLoader ? model->textureLoader(path.c_str()) : 0;
    material->textureFile = tokens[1];
}
