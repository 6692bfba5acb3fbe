// The OBJ reader beside assimp's on the OBJ files of assimp's test models, third-party
// files that no one here wrote: per file, the triangles, their bounding box and the area
// they cover must be what assimp's triangulated reading gives, but where the two differ
// by design (the table below says why). assimp is used as a black box, through its public interface
// only.
#include "model/model.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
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

struct Triangles {
    size_t count = 0;
    float low[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    float high[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    // The sum of the triangles' areas: a concave polygon fanned from a corner counts
    // some of its area twice and covers some outside it.
    double area = 0.0;

    void add(const float (&corners)[3][3]) {
        ++count;
        for (const float(&v)[3] : corners)
            for (int a = 0; a < 3; ++a) {
                low[a] = std::min(low[a], v[a]);
                high[a] = std::max(high[a], v[a]);
            }
        double e[2][3];
        for (int a = 0; a < 3; ++a) {
            e[0][a] = double(corners[1][a]) - corners[0][a];
            e[1][a] = double(corners[2][a]) - corners[0][a];
        }
        area += 0.5 * std::sqrt(std::pow(e[0][1] * e[1][2] - e[0][2] * e[1][1], 2) +
                                std::pow(e[0][2] * e[1][0] - e[0][0] * e[1][2], 2) +
                                std::pow(e[0][0] * e[1][1] - e[0][1] * e[1][0], 2));
    }
    std::string text() const {
        std::ostringstream out;
        out << count << " triangles of " << area;
        if (count)
            out << " in [" << low[0] << " " << low[1] << " " << low[2] << "] - [" << high[0] << " "
                << high[1] << " " << high[2] << "]";
        return out.str();
    }
};

// The model as the program reads it: from its own folder, with scale 1 and no offset.
// What the readers print is kept in `output`.
Triangles ours(const std::string& file, std::string& output) {
    fs::path path = models / file;
    Model model(1.0f, Vec3());
    model.directory = path.parent_path().string() + "/";
    testing::internal::CaptureStdout();
    model.loadObj(path.filename().string());
    output = testing::internal::GetCapturedStdout();
    Triangles triangles;
    for (const FaceGroup* group : model.groups)
        for (const Face* face : group->faces) {
            float corners[3][3];
            for (int k = 0; k < 3; ++k) {
                const Vec3& p = face->positions[k];
                corners[k][0] = p.x;
                corners[k][1] = p.y;
                corners[k][2] = p.z;
            }
            triangles.add(corners);
        }
    return triangles;
}

// assimp's triangulated reading: the triangles of every mesh, points and lines left out.
// False when assimp refuses the file.
bool peer(const std::string& file, Triangles& triangles, std::string& error) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile((models / file).string(), aiProcess_Triangulate);
    if (!scene) {
        error = importer.GetErrorString();
        return false;
    }
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            if (face.mNumIndices != 3) continue;
            float corners[3][3];
            for (unsigned k = 0; k < 3; ++k) {
                const aiVector3D& p = mesh->mVertices[face.mIndices[k]];
                corners[k][0] = p.x;
                corners[k][1] = p.y;
                corners[k][2] = p.z;
            }
            triangles.add(corners);
        }
    }
    return true;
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

// Bounds agree to a few units in the last place of the larger coordinate: the two
// readers convert the same decimals, perhaps rounded differently.
bool near(float a, float b) {
    return std::fabs(a - b) <= 4e-6f * std::max({std::fabs(a), std::fabs(b), 1.0f});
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
        Triangles mine = ours(file, output);
        Triangles theirs;
        bool peerRead = peer(file, theirs, error);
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
            for (int a = 0; a < 3; ++a)
                EXPECT_TRUE(near(mine.low[a], theirs.low[a]) && near(mine.high[a], theirs.high[a]))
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
