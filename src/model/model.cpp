#include "model/model.h"

#include "app/resources.h"
#include "bsp/bsp_node.h"
#include "model/fast/line_reader.h"
#include "model/fast/slices.h"
#include "model/fast/token_split.h"
#include "model/mtl_parsers.h"
#include "model/obj_parsers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <vector>

namespace {

// The rest of the format, which the model has no use for: smoothing groups, points and
// lines, free-form curves and surfaces with their parameters, and the display and
// rendering attributes.
const char* const skippedKeywords[] = {
    "s",        "l",     "p",     "vp",         "cstype", "deg",    "bmat",  "step",
    "curv",     "curv2", "surf",  "parm",       "trim",   "hole",   "scrv",  "sp",
    "end",      "con",   "mg",    "lod",        "usemap", "maplib", "bevel", "c_interp",
    "d_interp", "ctech", "stech", "shadow_obj", "call",   "csh",    "res",   "trace_obj",
};

// The parsers of the keywords, found in the model's table. Most lines repeat the keyword
// of the line before: remembering the last one spares the table lookup. Keywords of up to
// eight bytes are compared as one word, read from the line (its padding covers the bytes
// past a short keyword).
struct KeywordLookup {
    const std::map<std::string, Parser*, std::less<>>& parsers;
    uint64_t lastWord = 0;
    size_t lastLength = 0;
    Parser* lastParser = nullptr;

    // Null for a keyword no parser takes.
    Parser* find(std::string_view keyword) {
        uint64_t word = 0;
        if (keyword.size() <= 8) {
            std::memcpy(&word, keyword.data(), 8);
            if (keyword.size() < 8) word &= (uint64_t(1) << (8 * keyword.size())) - 1;
            if (lastParser && keyword.size() == lastLength && word == lastWord) return lastParser;
        }
        auto found = parsers.find(keyword);
        Parser* parser = found == parsers.end() ? nullptr : found->second;
        if (parser && keyword.size() <= 8) {
            lastWord = word;
            lastLength = keyword.size();
            lastParser = parser;
        }
        return parser;
    }
};

// The length of the keyword that starts `line`: up to its first space or tab, as the line's
// first token.
size_t keywordLength(std::string_view line) {
    size_t length = 0;
    while (length < line.size() && line[length] != ' ' && line[length] != '\t')
        ++length;
    return length;
}

} // namespace

Model::Model(float scale, Vec3 offset) : scale(scale), offset(offset) {
    parsers["v"] = new ParserVertice(this);
    parsers["vt"] = new ParserTexture(this);
    parsers["vn"] = new ParserNormal(this);
    parsers["f"] = new ParserFace(this);
    parsers["mtllib"] = new ParserMaterial(this);
    parsers["usemtl"] = new ParserMaterialSelector(this);
    parsers["g"] = new ParserGroupSelector(this);
    parsers["o"] = new ParserGroupSelector(this);
    for (const char* keyword : skippedKeywords)
        parsers[keyword] = new ParserSkipped(this);
}

Model::~Model() {
    delete bspRoot;
    for (auto& entry : parsers)
        delete entry.second;
    // The records themselves go with their pools.
}

void Model::loadObj(const std::string& fileName) {
    const std::string path = readDirectory() + fileName;
    std::printf("Loading OBJ file:'%s'.\n", path.c_str());
    std::FILE* file = openResource(path);
    if (!file) {
        const int error = errno;
        std::printf("Could not load OBJ file:'%s'\n", path.c_str());
        reportOpenFailure(path, error);
        return;
    }
    readObj(file, path, fileName);
}

void Model::readObj(std::FILE* file, const std::string& path, const std::string& fileName) {
    // Nothing thrown while reading (memory running out, say) leaves loading: the lines
    // read so far stay, and one message says where reading stopped.
    try {
        this->fileName = fileName;
        source = SourceLine{path, 0, {}};
        readLines(file);
    } catch (const std::exception& failure) {
        reportEarlyStop(source, failure);
    }
    std::fclose(file);
    source = SourceLine();
    sortGroupsByTexture();
}

const std::string& Model::readDirectory() const {
    return directory.empty() ? resourceDirectory : directory;
}

namespace {

// How many of a name's last parts filePath tries beside the model.
constexpr size_t kNamePartsTried = 3;

bool isFile(const std::string& path) {
    struct stat info;
    return stat(nativePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::string Model::filePath(std::string_view name) const {
    const std::string native = nativeName(readDirectory(), name);
    if (!namesAnyFile) return readDirectory() + native;
    const std::string path =
        !native.empty() && native[0] == '/' ? native : readDirectory() + native;
    if (isFile(path)) return path;
    // A name under which no file lies here was most often written on another machine,
    // whose folders the files kept below the model's own: its last parts, the longest
    // first, beside the model, then beside the model's folder (a sibling folder of
    // images, two parts at the least).
    std::vector<size_t> starts;
    for (size_t end = native.size(); starts.size() < kNamePartsTried;) {
        const size_t slash = end == 0 ? std::string::npos : native.rfind('/', end - 1);
        if (slash == std::string::npos) break;
        starts.insert(starts.begin(), slash + 1);
        if (slash == 0) break;
        end = slash;
    }
    for (const char* up : {"", "../"})
        for (size_t start : starts) {
            const bool sibling = *up != '\0';
            if (sibling && native.find('/', start) == std::string::npos) continue;
            const std::string candidate = readDirectory() + up + native.substr(start);
            if (isFile(candidate)) return candidate;
        }
    return path;
}

void Model::readLines(std::FILE* file) {
    LineReader reader(file);
    // Room for as many positions, texture coordinates and normals as a file of this size
    // holds when a fair share of it is each kind, so that the arrays rarely regrow: every
    // regrowth copies the array into fresh memory. Room left unused is address space only,
    // but the guess takes no more than a quarter of the memory to spare, and one that
    // cannot be had is dropped: the arrays then grow as they fill.
    size_t expected = reader.fileSize / 24;
    size_t affordable = spareMemory() / (4 * 3 * sizeof(void*));
    if (expected > affordable) expected = affordable;
    reserveRecordsIfPossible(vertices, expected);
    reserveRecordsIfPossible(texCoords, expected);
    reserveRecordsIfPossible(normals, expected);
    std::vector<std::string_view> tokens;
    tokens.reserve(16);
    KeywordLookup keywords{parsers};
    std::string_view line;
    while (reader.next(line)) {
        source.line = reader.lineNumber;
        // A line that starts with its keyword is offered whole to the keyword's parser,
        // which reads the usual lines without splitting them; the rest are split.
        Parser* parser = nullptr;
        const bool keywordFirst =
            !line.empty() && line[0] != ' ' && line[0] != '\t' && line[0] != '#';
        if (keywordFirst) {
            const std::string_view keyword(line.data(), keywordLength(line));
            parser = keywords.find(keyword);
            if (parser &&
                parser->parseLine(line.data() + keyword.size(), line.data() + line.size()))
                continue;
        }
        tokenizeLinePadded(line, tokens);
        if (tokens.empty()) {
            reportSkippedLine(source, reader);
            continue;
        }
        // The line's keyword is its first token, looked up above when it starts the line.
        if (!keywordFirst) parser = keywords.find(tokens[0]);
        if (__builtin_expect(parser != nullptr, 1))
            parser->parse(tokens);
        else
            reportUnknownKeyword(source, tokens[0]);
        tokens.clear();
    }
    reportEarlyStop(source, reader);
    if (reader.lineNumber == 0 && !reader.error && !reader.utf16)
        reportLine(source.path, 1, "the file is empty; the model has nothing to draw");
}

void Model::dropReadTables() {
    std::vector<Vec3*>().swap(vertices);
    std::vector<TexCoord*>().swap(texCoords);
    std::vector<Vec3*>().swap(normals);
    vectorPool.clear();
    texCoordPool.clear();
}

void Model::sortGroupsByTexture() {
    std::sort(groups.begin(), groups.end(), textureLess);
}

void Model::transform(double turnDegrees, float factor, Vec3 shift) {
    const VerticalTurn turned(turnDegrees);
    auto move = [&](Vec3& p) { p = turned(p) * factor + shift; };
    auto turn = [&](Vec3& n) { n = turned(n); };
    // Each face on its own: a large block's faces on several threads.
    facePool.forEachBlock([&](Face* faces, size_t count) {
        forEachSlice(count, sliceCountFor(count), [&](size_t, size_t first, size_t end) {
            for (size_t f = first; f < end; ++f)
                for (int k = 0; k < 3; ++k) {
                    move(faces[f].positions[k]);
                    turn(faces[f].normals[k]);
                }
        });
    });
    for (Vec3* vertex : vertices)
        move(*vertex);
    for (Vec3* normal : normals)
        turn(*normal);
}

void Model::loadTextures() {
    // Each material once, also when its image does not load; each image once, whichever
    // materials name it (textureFor, and the embedded images by their names).
    std::set<Material*> tried;
    auto load = [&](Material* material) {
        if (!material || material->textureId != 0 || material->textureFile.empty() ||
            !tried.insert(material).second)
            return;
        const auto embedded = embeddedImages.find(material->textureFile);
        if (embedded == embeddedImages.end()) {
            material->useTexture(
                textureFor(filePath(material->textureFile), material->textureNamedAt));
            return;
        }
        if (!memoryTextureLoader) return;
        // Under a key no file's device and inode take.
        auto found = loadedTextures.find("embedded:" + material->textureFile);
        if (found == loadedTextures.end()) {
            const std::string name =
                readDirectory() + fileName + " (image " + material->textureFile + ")";
            const EmbeddedImage& image = embedded->second;
            found = loadedTextures
                        .emplace("embedded:" + material->textureFile,
                                 memoryTextureLoader(image.bytes.data(), image.bytes.size(),
                                                     image.typeHint.c_str(), name.c_str()))
                        .first;
        }
        material->useTexture(found->second);
    };
    // A merged group's other materials draw with its first one's image; each gets its own
    // texture name all the same, the one of that image.
    for (FaceGroup* group : groups) {
        load(group->material);
        for (const MaterialRun& run : group->materialRuns)
            load(run.material);
    }
    if (memoryTextureLoader) embeddedImages.clear();
    sortGroupsByTexture();
}

LoadedTexture Model::textureFor(const std::string& path, const std::string& namedAt) {
    if (!textureLoader) return {};
    struct stat info;
    const std::string key = stat(nativePath(path).c_str(), &info) == 0
                                ? std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino)
                                : "path:" + path;
    auto found = loadedTextures.find(key);
    if (found == loadedTextures.end())
        found = loadedTextures.emplace(key, textureLoader(path.c_str(), namedAt.c_str())).first;
    return found->second;
}

namespace {

// What a group of `material`'s faces draws: its image's name, or "" for none.
const std::string& lookOf(const Material* material) {
    static const std::string none;
    return material ? material->textureFile : none;
}

} // namespace

FaceGroup* Model::groupThatDraws(Material* material) {
    const std::string& look = lookOf(material);
    auto found = groupsByLook.find(look);
    if (found == groupsByLook.end()) {
        // Named after the image it draws, or after its first material.
        const std::string name = !look.empty() ? look : material ? material->name : "";
        found = groupsByLook.emplace(look, addGroup(name)).first;
    }
    FaceGroup* group = found->second;
    group->useMaterial(material);
    currentGroup = group;
    return group;
}

void Model::mergeGroupsThatDrawAlike() {
    std::vector<FaceGroup*> separate;
    separate.swap(groups);
    groupsByLook.clear();
    for (FaceGroup* group : separate) {
        // A group whose faces went elsewhere (a "g" line before its "usemtl") is dropped.
        if (group->faces.empty()) continue;
        auto found = groupsByLook.find(lookOf(group->material));
        if (found == groupsByLook.end()) {
            groupsByLook.emplace(lookOf(group->material), group);
            groups.push_back(group);
            continue;
        }
        found->second->appendFacesOf(*group);
        // What is left of the group stays with the pool, empty.
        std::vector<Face*>().swap(group->faces);
        std::vector<MaterialRun>().swap(group->materialRuns);
        std::vector<uint32_t>().swap(group->cornerIds);
    }
    currentGroup = nullptr;
    sortGroupsByTexture();
}

FaceGroup* Model::addGroup(std::string_view name) {
    FaceGroup* group = groupPool.make(std::string(name));
    groups.push_back(group);
    currentGroup = group;
    return group;
}
