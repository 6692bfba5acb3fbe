// The models of every format read through assimp, beside assimp's own reading of them,
// on assimp's test models: third-party files that no one here wrote. Per file, the
// triangles the program shows, and their bounding box, must be those of assimp's
// triangulated reading with the node transforms applied by assimp itself, but where the
// two differ by design (the table below says why).
#include "import/model_file.h"
#include "import/model_format.h"
#include "model/model.h"

#include "support/triangle_box.h"

#include <assimp/postprocess.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path models = QUORVEL_PEER_MODELS;

// The model files of the folders of the formats read through assimp, by their path below
// the models' folder: those whose name has an extension of the format, and those of no
// extension (the packages' format-detection files).
std::vector<std::string> modelFiles() {
    std::vector<std::string> files;
    for (const char* folder : {"glTF2", "STL", "PLY", "Collada", "3DS", "FBX", "OFF"})
        for (const auto& entry : fs::recursive_directory_iterator(models / folder)) {
            const fs::path& path = entry.path();
            const ModelFormat* format = formatOfExtension(path.string());
            if (entry.is_regular_file() &&
                ((format && format != &objFormat()) || !path.has_extension()))
                files.push_back(fs::relative(path, models).string());
        }
    std::sort(files.begin(), files.end());
    return files;
}

// The model as the program reads it, and partitions it; false, with `error` set, when it
// refuses the file. What the reader prints is kept in `output`.
bool ours(const std::string& file, TriangleBox& triangles, std::string& output,
          std::string& error) {
    const ModelFormat* format = nullptr;
    testing::internal::CaptureStdout();
    std::unique_ptr<Model> model(readModelFile((models / file).string(), format, error));
    if (model) model->buildBsp();
    output = testing::internal::GetCapturedStdout();
    if (!model) return false;
    triangles.addModel(*model);
    return true;
}

// Files the two read differently by design, with what the program makes of them.
struct Difference {
    const char* file;
    size_t triangles; // ours; assimp refuses the file or reads more
    const char* why;
};
const Difference differences[] = {
    {"PLY/issue623.ply", 0,
     "a file of points only is read, and then said to have no faces to draw; assimp refuses "
     "it once its transform step finds no mesh of faces"},
    {"PLY/points.ply", 0, "points only, as above"},
    {"PLY/pond.0.ply", 0, "points only, as above"},
    {"glTF2/BoxWithInfinites-glTF-Binary/BoxWithInfinites.glb", 0,
     "triangles with a corner that is not finite are left out, with one line saying how many; "
     "assimp keeps them, and its box reaches to infinity"},
};

const Difference* differenceOf(const std::string& file) {
    for (const Difference& d : differences)
        if (file == d.file) return &d;
    return nullptr;
}

// Every line the reading and the partition print is the loading line, the partition's
// or one that names the file.
void expectEachLineNamesTheFile(const std::string& file, const std::string& output) {
    const std::string path = (models / file).string();
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const bool known =
            (line.rfind("Loading ", 0) == 0 && line.find(":'" + path + "'.") != line.npos) ||
            line.find("will use Binary Space Partition.") != std::string::npos;
        EXPECT_TRUE(known || line.rfind(path + ": ", 0) == 0) << line;
    }
}

} // namespace

// assimp refuses a file with the reason the program gives; it reads a file to the
// triangles and bounds the program reads (the sanitizer build runs this too).
TEST(AssimpFormats, EveryModelReadsToTheTrianglesAndBoundsOfAssimpsReading) {
    const std::vector<std::string> files = modelFiles();
    ASSERT_FALSE(files.empty()) << "no model file below " << models;
    for (const Difference& d : differences)
        EXPECT_TRUE(std::count(files.begin(), files.end(), d.file))
            << d.file << " is listed but not in the package";
    size_t read = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        std::string output, ourError, peerError;
        TriangleBox mine, theirs;
        const bool weRead = ours(file, mine, output, ourError);
        // assimp's reading, triangulated and with the nodes' transforms applied to the
        // meshes by assimp itself.
        const bool peerRead = assimpTriangles(
            (models / file).string(), aiProcess_Triangulate | aiProcess_PreTransformVertices,
            theirs, peerError);
        expectEachLineNamesTheFile(file, output);
        if (const Difference* d = differenceOf(file)) {
            SCOPED_TRACE(std::string("differs by design: ") + d->why);
            EXPECT_TRUE(weRead) << ourError;
            EXPECT_EQ(mine.count, d->triangles);
            continue;
        }
        ASSERT_EQ(weRead, peerRead) << "ours: " << (weRead ? mine.text() : ourError)
                                    << "\nassimp: " << (peerRead ? theirs.text() : peerError);
        if (!weRead) {
            // The reason is assimp's, unless the file is of no model format at all.
            if (ourError.rfind("not a model file", 0) != 0) {
                EXPECT_NE(ourError.find(peerError), std::string::npos) << ourError;
            }
            continue;
        }
        ++read;
        EXPECT_EQ(mine.count, theirs.count)
            << "ours: " << mine.text() << "\nassimp: " << theirs.text();
        // Bounds agree to a few units in the last place of the larger coordinate: the
        // two multiply the same transforms, perhaps in another order.
        if (mine.count && theirs.count) {
            EXPECT_TRUE(mine.boundsNear(theirs, 1e-5f))
                << "ours: " << mine.text() << "\nassimp: " << theirs.text();
        }
    }
    EXPECT_GT(read, files.size() / 2) << "most files are read";
}
