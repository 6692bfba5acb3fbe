#include "model/mtl_parsers.h"

#include "app/resources.h"
#include "model/fast/line_reader.h"
#include "model/fast/token_split.h"
#include "model/model.h"
#include "model/number_token.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

// The rest of the format, which drawing has no use for: shininess, refraction,
// transparency, illumination model, emission, the other maps and the physically based
// extension.
const char* const skippedKeywords[] = {
    "Ns",     "Ni",     "Tr",    "Tf",       "illum",   "Ke",       "sharpness", "map_Ka",
    "map_Ks", "map_Ns", "map_d", "map_Tr",   "map_Ke",  "map_bump", "map_Bump",  "bump",
    "disp",   "decal",  "refl",  "map_refl", "map_aat", "Pr",       "Pm",        "Ps",
    "Pc",     "Pcr",    "aniso", "anisor",   "norm",    "map_Pr",   "map_Pm",    "map_Ps",
};

// The text from tokens[first] to the end of the last token, blanks inside it included: a
// file name that holds spaces.
std::string_view restOfLine(const std::vector<std::string_view>& tokens, size_t first) {
    const char* begin = tokens[first].data();
    const char* end = tokens.back().data() + tokens.back().size();
    return std::string_view(begin, end - begin);
}

} // namespace

ParserMaterial::ParserMaterial(Model* model) : Parser(model) {
    mtlParsers["newmtl"] = new ParserMTLNewMaterial(model);
    mtlParsers["Kd"] = new ParserMTLKd(model);
    mtlParsers["Ka"] = new ParserMTLKa(model);
    mtlParsers["Ks"] = new ParserMTLKs(model);
    mtlParsers["d"] = new ParserMTLD(model);
    mtlParsers["map_Kd"] = new ParserMTLmap_Kd(model);
    for (const char* keyword : skippedKeywords)
        mtlParsers[keyword] = new ParserSkipped(model);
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
    // Several libraries may be named, or one whose name holds spaces: the whole rest of
    // the line is read as one name when a file of that name is there.
    if (tokens.size() > 2) {
        std::string whole(restOfLine(tokens, 1));
        if (model->namesAnyFile || isContainedName(whole)) {
            const std::string path = model->filePath(whole);
            if (std::FILE* file = openResource(path)) {
                readLibrary(file, path);
                return;
            }
        }
    }
    // The tokens are views into the line, which reading a library does not touch.
    for (size_t i = 1; i < tokens.size(); ++i) {
        if (!acceptFileName(tokens[i])) continue;
        const std::string path = model->filePath(tokens[i]);
        std::FILE* file = openResource(path);
        if (!file) {
            const int error = errno;
            std::printf("Could not locate MTL file:'%s'\n", path.c_str());
            report("the library named here is not read: %s",
                   openFailureReason(nativePath(path), error).c_str());
            continue;
        }
        readLibrary(file, path);
    }
}

void ParserMaterial::readLibrary(std::FILE* file, const std::string& path) {
    // The OBJ reader's position and selected material come back once the library is read;
    // a library starts without a current material, so its colour lines cannot fill one
    // selected earlier.
    SourceLine objLine = std::move(model->source);
    Material* selected = model->currentMaterial;
    model->source = SourceLine{path, 0, {}};
    model->currentMaterial = nullptr;
    // What is thrown while the library is read stops the library only.
    try {
        LineReader reader(file);
        std::string_view line;
        while (reader.next(line)) {
            model->source.line = reader.lineNumber;
            tokenizeLinePadded(line, lineTokens);
            if (!lineTokens.empty()) {
                auto found = mtlParsers.find(lineTokens[0]);
                if (found != mtlParsers.end())
                    found->second->parse(lineTokens);
                else
                    reportUnknownKeyword(model->source, lineTokens[0]);
            } else {
                reportSkippedLine(model->source, reader);
            }
            lineTokens.clear();
        }
        reportEarlyStop(model->source, reader);
    } catch (const std::exception& failure) {
        reportEarlyStop(model->source, failure);
    }
    lineTokens.clear();
    std::fclose(file);
    model->source = std::move(objLine);
    model->currentMaterial = selected;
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

// The one body of "Kd", "Ka" and "Ks": "r g b", or "r" alone for a grey, into one colour
// of the current material, alpha 1.
void readColour(const Parser& parser, std::vector<std::string_view>& tokens,
                std::optional<Colour> Material::*colour) {
    std::string_view keyword = tokens[0];
    if (tokens.size() > 1 && (tokens[1] == "spectral" || tokens[1] == "xyz")) {
        parser.report("\"%s\" colours given as %s are not read; line skipped",
                      std::string(keyword).c_str(), std::string(tokens[1]).c_str());
        return;
    }
    if (tokens.size() != 2 && tokens.size() < 4) {
        parser.report("\"%s\" needs three numbers, or one for a grey; line skipped",
                      std::string(keyword).c_str());
        return;
    }
    Material* material = parser.targetMaterial(keyword);
    if (!material) return;
    // One number for a grey.
    const size_t given = tokens.size() == 2 ? 1 : 3;
    float rgb[3];
    for (size_t i = 0; i < given; ++i) {
        rgb[i] = parser.number(tokens, i + 1);
        // A colour that is no number, or beyond the float range, would draw white or in
        // a colour of its own; the material keeps what it had.
        if (!std::isfinite(rgb[i])) {
            parser.report("\"%s\" number %s is not finite; line skipped",
                          std::string(keyword).c_str(), quotedToken(tokens[i + 1]).c_str());
            return;
        }
    }
    if (given == 1) rgb[1] = rgb[2] = rgb[0];
    material->*colour = Colour{rgb[0], rgb[1], rgb[2], 1.0f};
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

namespace {

// The options a texture map line may give before its file name, with how many arguments
// each takes: at least `least`, and up to `most` that are numbers.
struct MapOption {
    const char* name;
    int least;
    int most;
};
const MapOption mapOptions[] = {
    {"-blendu", 1, 1},  {"-blendv", 1, 1}, {"-boost", 1, 1}, {"-cc", 1, 1}, {"-clamp", 1, 1},
    {"-mm", 1, 2},      {"-o", 1, 3},      {"-s", 1, 3},     {"-t", 1, 3},  {"-texres", 1, 1},
    {"-imfchan", 1, 1}, {"-bm", 1, 1},     {"-type", 1, 1},
};

bool isNumber(std::string_view token) {
    float value;
    return readFloatToken(token, value);
}

// The index of the first token after the options of a map line (tokens.size() when
// nothing follows them).
size_t fileNameToken(const std::vector<std::string_view>& tokens) {
    size_t at = 1;
    while (at < tokens.size()) {
        const MapOption* option = nullptr;
        for (const MapOption& known : mapOptions)
            if (tokens[at] == known.name) option = &known;
        if (!option) break;
        ++at;
        for (int taken = 0; taken < option->most && at < tokens.size(); ++taken, ++at)
            if (taken >= option->least && !isNumber(tokens[at])) break;
    }
    return at;
}

} // namespace

void ParserMTLmap_Kd::parse(std::vector<std::string_view>& tokens) {
    size_t first = fileNameToken(tokens);
    if (first >= tokens.size()) {
        report("\"map_Kd\" needs a file name; line skipped");
        return;
    }
    std::string_view name = restOfLine(tokens, first);
    Material* material = targetMaterial(tokens[0]);
    if (!material || !acceptFileName(name)) return;
    const std::string path = model->filePath(name);
    material->textureFile = name;
    material->textureNamedAt = model->source.path + ":" + std::to_string(model->source.line);
    material->useTexture(model->textureFor(path, material->textureNamedAt));
}
