// The OBJ reader beside assimp's on the OBJ files of assimp's test models, third-party
// files that no one here wrote: per file, the triangles, their bounding box and the area
// they cover must be what assimp's triangulated reading gives, but where the two differ
// by design (the table below says why). assimp is used as a black box, through its public interface only.
#include "model/model.h"
#include "support/triangle_box.h"

#include <assimp/postprocess.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path models = QUORVEL_PEER_MODELS;

// Every OBJ file of the package, by its path below the models' folder.
std::vector<std::string> objFiles() {
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(models)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (entry.is_regular_file() && extension == ".obj")
            files.push_back(fs::relative(entry.path(), models).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The model as the program reads it: from its own folder, with scale 1 and no offset.
// What the readers print is kept in `output`.
TriangleBox ours(const std::string& file, std::string& output) {
    fs::path path = models / file;
    Model model(1.0f, Vec3());
    model.directory = path.parent_path().string() + "/";
    testing::internal::CaptureStdout();
    model.loadObj(path.filename().string());
    output = testing::internal::GetCapturedStdout();
    TriangleBox triangles;
    triangles.addModel(model);
    return triangles;
}

// Files the two readers read differently by design, with what this reader makes of them.
struct Difference {
    const char* file;
    bool peerRefuses;
    size_t triangles; // ours
    const char* why;
};
const Difference differences[] = {
    {"invalid/empty.obj", true, 0,
     "an empty file is an empty model here; assimp refuses it as too small"},
    {"invalid/malformed.obj", true, 8,
     "here a face with an index beyond the positions defined above it is reported with its "
     "line and skipped, and the other four quads are read; assimp refuses the whole file at "
     "its first bad index"},
};

const Difference* differenceOf(const std::string& file) {
    for (const Difference& d : differences)
        if (file == d.file) return &d;
    return nullptr;
}

} // namespace

TEST(AssimpComparison, EveryObjReadsToTheTrianglesAndBoundsOfAssimpsReading) {
    std::vector<std::string> files = objFiles();
    ASSERT_FALSE(files.empty()) << "no OBJ file below " << models;
    for (const Difference& d : differences)
        EXPECT_TRUE(std::count(files.begin(), files.end(), d.file)) << d.file << " is listed but "
                                                                    << "not in the package";
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        std::string output, error;
        TriangleBox mine = ours(file, output);
        TriangleBox theirs;
        // Bounds agree to a few units in the last place of the larger coordinate: the two
        // readers convert the same decimals, perhaps rounded differently.
        bool peerRead =
            assimpTriangles((models / file).string(), aiProcess_Triangulate, theirs, error);
        if (const Difference* d = differenceOf(file)) {
            SCOPED_TRACE(std::string("differs by design: ") + d->why);
            EXPECT_EQ(!peerRead, d->peerRefuses) << error;
            EXPECT_EQ(mine.count, d->triangles);
            continue;
        }
        ASSERT_TRUE(peerRead) << "assimp refuses the file: " << error;
        EXPECT_EQ(mine.count, theirs.count)
            << "ours: " << mine.text() << "\nassimp: " << theirs.text();
        if (mine.count && theirs.count) {
            EXPECT_TRUE(mine.boundsNear(theirs, 4e-6f))
                << "ours: " << mine.text() << "\nassimp: " << theirs.text();
            EXPECT_NEAR(mine.area, theirs.area, 1e-5 * theirs.area)
                << "ours: " << mine.text() << "\nassimp: " << theirs.text();
        }
    }
}

// Each file loads, and partitions, without a fault (the sanitizer build runs this too),
// and every line the readers print about it is a loading line or names the file and
// line it is about.
TEST(AssimpComparison, EveryObjLoadsAndEachMessageNamesItsFileAndLine) {
    for (const std::string& file : objFiles()) {
        SCOPED_TRACE(file);
        fs::path path = models / file;
        Model model(1.0f, Vec3());
        model.directory = path.parent_path().string() + "/";
        testing::internal::CaptureStdout();
        model.loadObj(path.filename().string());
        model.buildBsp();
        std::istringstream output(testing::internal::GetCapturedStdout());
        std::string folder = model.directory;
        for (std::string line; std::getline(output, line);) {
            bool known = line.rfind("Loading OBJ file:'" + folder, 0) == 0 ||
                         line.rfind("Could not locate MTL file:'" + folder, 0) == 0 ||
                         line.find("will use Binary Space Partition.") != std::string::npos;
            bool located = false;
            if (line.rfind(folder, 0) == 0) {
                size_t colon = line.find(':', folder.size());
                size_t next = colon == std::string::npos ? colon : line.find(": ", colon + 1);
                located = next != std::string::npos && next > colon + 1 &&
                          line.find_first_not_of("0123456789", colon + 1) == next;
            }
            EXPECT_TRUE(known || located) << line;
        }
    }
}
