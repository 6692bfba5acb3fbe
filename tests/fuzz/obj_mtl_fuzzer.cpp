// libFuzzer target over the OBJ and MTL readers and the partition. The input up to its
// first NUL is the OBJ file, the rest the MTL file "m.mtl" beside it; both are read
// through loadObj as the program reads its models, the scene's and one's own. Beside them lie a
// FIFO ("fifo.mtl") and a directory ("dir.mtl"), which an "mtllib" line may name: reading must
// neither block nor fail. Texture names come from the model's texture hook, so no GL is needed. The
// number conversion (whether a token is a number, and its value) is also checked against the C
// library on the first line; every corner the readers store, and every corner of the partition
// built from them, is finite. Each input is read again with a space before each of its lines,
// which sends every line through the readers' token split: the records and the messages must
// be the same to the bit as those of the lines read whole.

#include "app/resources.h"
#include "bsp/bsp_node.h"
#include "model/model.h"
#include "model/number_token.h"
#include "support/model_digest.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string directory;

// Texture names as a driver hands them out, with 0 (an image that failed) for some
// paths, so that the groups sort by several ids; each read starts again at 1.
int32_t nextTextureName = 1;
LoadedTexture giveTextureName(const char* path, const char*) {
    return {std::strlen(path) % 3 == 0 ? 0 : nextTextureName++, false};
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
}

void checkNumbers(const uint8_t* data, size_t size) {
    size_t length = 0;
    while (length < size && length < 64 && data[length] != '\n' && data[length] != 0)
        ++length;
    std::string text(reinterpret_cast<const char*>(data), length);
    char* expectedStop = nullptr;
    float expected = std::strtof(text.c_str(), &expectedStop);
    const bool whole = !text.empty() && *expectedStop == '\0';
    float got = 0.0f;
    if (readFloatToken(text, got) != whole) {
        std::fprintf(stderr, "readFloatToken('%s') %s it a number, strtof %s\n", text.c_str(),
                     whole ? "does not take" : "takes", whole ? "does" : "does not");
        std::abort();
    }
    if (whole &&
        (std::isnan(expected) ? !std::isnan(got) : std::memcmp(&expected, &got, sizeof got) != 0)) {
        std::fprintf(stderr, "readFloatToken('%s') = %.9g, strtof gives %.9g\n", text.c_str(), got,
                     expected);
        std::abort();
    }
    // Indices: an optional sign and digits, as the face reader hands them over.
    const size_t digitsFrom = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (text.size() == digitsFrom ||
        text.find_first_not_of("0123456789", digitsFrom) != std::string::npos)
        return;
    errno = 0;
    long reference = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE || reference > INT_MAX) reference = text[0] == '-' ? INT_MIN : INT_MAX;
    if (reference < INT_MIN) reference = INT_MIN;
    if (readIndexToken(text) != int(reference)) {
        std::fprintf(stderr, "readIndexToken('%s') = %d, strtol gives %ld\n", text.c_str(),
                     readIndexToken(text), reference);
        std::abort();
    }
}

void checkFinite(const Face& face) {
    for (int k = 0; k < 3; ++k)
        if (!isFinite(face.positions[k]) || !isFinite(face.normals[k]) ||
            !std::isfinite(face.texCoords[k].u) || !std::isfinite(face.texCoords[k].v)) {
            std::fprintf(stderr, "a corner that is not finite\n");
            std::abort();
        }
}

void checkTree(const BspNode* node) {
    if (!node) return;
    for (const FaceGroup* group : node->groups)
        for (const Face* face : group->faces)
            checkFinite(*face);
    checkTree(node->front);
    checkTree(node->back);
}

// The OBJ text with a space at the start of each line (after a UTF-8 byte-order mark).
std::string blankBeforeEachLine(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t mark = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::string out = text.substr(0, mark);
    for (size_t at = mark; at < text.size();) {
        const size_t feed = text.find('\n', at);
        const size_t next = feed == std::string::npos ? text.size() : feed + 1;
        out += ' ';
        out.append(text, at, next - at);
        at = next;
    }
    return out;
}

// Reads the OBJ file `text` as the scene's models are read, or as a model of one's own is:
// recentred, its groups merged by what they draw, its images loaded after reading. `printed`
// gets what the readers printed.
std::unique_ptr<Model> readModel(const std::string& text, bool own, std::string& printed) {
    writeFile(directory + "a.obj", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    const std::string printedPath = directory + "printed.txt";
    std::fflush(stdout);
    const int saved = dup(1);
    const int capture = open(printedPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (saved < 0 || capture < 0 || dup2(capture, 1) < 0) std::abort();
    close(capture);
    nextTextureName = 1;
    auto model = std::make_unique<Model>(2.5f, Vec3(1.0f, -2.0f, 3.0f));
    model->textureLoader = giveTextureName;
    model->recentre = model->mergeGroups = own;
    model->loadObj("a.obj");
    if (own) {
        model->mergeGroupsThatDrawAlike();
        model->loadTextures();
    }
    std::fflush(stdout);
    if (dup2(saved, 1) < 0) std::abort();
    close(saved);
    std::ifstream in(printedPath, std::ios::binary);
    printed.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return model;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/quorvel-fuzz-XXXXXX";
    if (!mkdtemp(&pattern[0])) std::abort();
    directory = pattern + "/";
    resourceDirectory = directory;
    if (mkfifo((directory + "fifo.mtl").c_str(), 0600) != 0) std::abort();
    if (mkdir((directory + "dir.mtl").c_str(), 0700) != 0) std::abort();
    std::atexit([] {
        std::remove((directory + "a.obj").c_str());
        std::remove((directory + "printed.txt").c_str());
        std::remove((directory + "m.mtl").c_str());
        std::remove((directory + "fifo.mtl").c_str());
        rmdir((directory + "dir.mtl").c_str());
        rmdir(directory.c_str());
    });
    // The readers' messages would drown libFuzzer's own output.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    size_t objSize = nul ? size_t(nul - data) : size;
    if (nul)
        writeFile(directory + "m.mtl", nul + 1, size - objSize - 1);
    else
        std::remove((directory + "m.mtl").c_str());

    checkNumbers(data, objSize);
    const std::string obj(reinterpret_cast<const char*>(data), objSize);
    // A UTF-16 mark would no longer start the file.
    const bool utf16 = objSize >= 2 && ((data[0] == 0xFE && data[1] == 0xFF) ||
                                        (data[0] == 0xFF && data[1] == 0xFE));
    const std::string split = blankBeforeEachLine(data, objSize);
    for (bool own : {false, true}) {
        std::string printed;
        std::unique_ptr<Model> model = readModel(obj, own, printed);
        if (!utf16) {
            std::string printedSplit;
            std::unique_ptr<Model> splitModel = readModel(split, own, printedSplit);
            if (printedSplit != printed) {
                std::fprintf(stderr,
                             "the lines split print\n%s\nwhere the lines read whole print\n%s\n",
                             printedSplit.c_str(), printed.c_str());
                std::abort();
            }
            if (modelDigest(*splitModel) != modelDigest(*model)) {
                std::fprintf(stderr,
                             "the lines split give other records than the lines read whole\n");
                std::abort();
            }
        }
        for (size_t i = 1; i < model->groups.size(); ++i)
            if (textureLess(model->groups[i], model->groups[i - 1])) std::abort();
        for (const FaceGroup* group : model->groups) {
            for (const Face* face : group->faces)
                checkFinite(*face);
            // Runs start at the first face and go on in order within the faces.
            const std::vector<MaterialRun>& runs = group->materialRuns;
            for (size_t r = 0; r < runs.size(); ++r)
                if (runs[r].first > group->faces.size() ||
                    (r == 0 ? runs[r].first != 0 : runs[r].first <= runs[r - 1].first))
                    std::abort();
        }
        model->buildBsp();
        checkTree(model->bspRoot);
    }
    return 0;
}
