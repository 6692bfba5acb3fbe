// The committed scene in ressources/: that it is exactly what the generator writes, that
// it keeps to the OBJ and MTL subset the readers understand, and that it is laid out for
// the program's fixed camera, light, craft placement and sky turn.
#include "app/resources.h"
#include "gl/texture_loader.h"
#include "model/model.h"
#include "scene_generator.h"
#include "support/gl_test_context.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kRessources = std::string(QUORVEL_SOURCE_DIR) + "/ressources";
const char* const kModels[] = {"TENSO.OBJ", "IKAL.OBJ", "SKY1.OBJ", "SKY2.OBJ"};

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        result.push_back(line);
    return result;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> result;
    std::istringstream in(line);
    std::string word;
    while (in >> word)
        result.push_back(word);
    return result;
}

struct Point {
    double x, y, z;
};

// One model file read back, checking on the way every rule the program's reader relies
// on; the problems found are collected as text so that a failure names the line.
struct ObjFile {
    std::vector<Point> positions;
    std::vector<std::pair<double, double>> texCoords;
    size_t normalCount = 0;
    std::vector<std::string> materialLibraries;
    std::set<std::string> usedMaterials;
    // Per triangle: the indices of its positions and texture coordinates (0-based).
    std::vector<std::array<int, 3>> trianglePositions, triangleTexCoords;
    std::vector<std::string> problems;

    explicit ObjFile(const std::string& name) {
        std::string text = readBytes(kRessources + "/" + name);
        if (text.empty()) problems.push_back("missing or empty");
        if (text.find('\r') != std::string::npos) problems.push_back("carriage return");
        if (text.find('\t') != std::string::npos) problems.push_back("tab");
        bool inGroup = false, groupHasMaterial = false;
        int number = 0;
        for (const std::string& line : lines(text)) {
            ++number;
            auto problem = [&](const std::string& what) {
                problems.push_back("line " + std::to_string(number) + ": " + what + ": " + line);
            };
            std::vector<std::string> w = words(line);
            if (w.empty() || w[0][0] == '#') continue;
            const std::string& key = w[0];
            if (key == "v" || key == "vn") {
                if (w.size() != 4) problem("three numbers expected");
                if (key == "v")
                    positions.push_back({std::atof(w[1].c_str()), std::atof(w[2].c_str()),
                                         std::atof(w[3].c_str())});
                else
                    ++normalCount;
            } else if (key == "vt") {
                if (w.size() != 3) problem("two numbers expected");
                texCoords.push_back({std::atof(w[1].c_str()), std::atof(w[2].c_str())});
            } else if (key == "mtllib") {
                if (w.size() != 2) problem("one library expected");
                if (!usedMaterials.empty()) problem("mtllib after usemtl");
                materialLibraries.push_back(w.back());
            } else if (key == "g") {
                if (w.size() != 2) problem("one group name expected");
                if (inGroup && !groupHasMaterial) problem("previous group has no usemtl");
                inGroup = true;
                groupHasMaterial = false;
            } else if (key == "usemtl") {
                if (!inGroup) problem("usemtl before any g");
                if (materialLibraries.empty()) problem("usemtl before mtllib");
                groupHasMaterial = true;
                usedMaterials.insert(w.size() > 1 ? w[1] : "");
            } else if (key == "f") {
                if (!inGroup) problem("f before any g");
                if (w.size() != 4) problem("a triangle expected");
                std::array<int, 3> p{}, t{};
                for (size_t k = 1; k < w.size() && k < 4; ++k) {
                    int a = 0, b = 0, c = 0;
                    char tail = 0;
                    if (std::sscanf(w[k].c_str(), "%d/%d/%d%c", &a, &b, &c, &tail) != 3)
                        problem("corner not v/vt/vn");
                    if (a < 1 || a > static_cast<int>(positions.size()) || b < 1 ||
                        b > static_cast<int>(texCoords.size()) || c < 1 ||
                        c > static_cast<int>(normalCount))
                        problem("index out of range");
                    p[k - 1] = a - 1;
                    t[k - 1] = b - 1;
                }
                trianglePositions.push_back(p);
                triangleTexCoords.push_back(t);
            } else {
                problem("keyword outside the subset");
            }
        }
        if (inGroup && !groupHasMaterial) problems.push_back("last group has no usemtl");
        if (materialLibraries.size() != 1) problems.push_back("one mtllib line expected");
    }

    Point corner(size_t triangle, int k) const {
        return positions[static_cast<size_t>(trianglePositions[triangle][k])];
    }
};

struct MtlFile {
    std::set<std::string> materials;
    std::vector<std::string> images;
    std::vector<std::string> problems;

    explicit MtlFile(const std::string& name) {
        std::string text = readBytes(kRessources + "/" + name);
        if (text.empty()) problems.push_back("missing or empty");
        const std::set<std::string> known = {"newmtl", "Kd", "Ka", "Ks", "d", "map_Kd"};
        bool inMaterial = false;
        for (const std::string& line : lines(text)) {
            std::vector<std::string> w = words(line);
            if (w.empty()) continue;
            // The reader prints a line for every keyword it does not know, comments too.
            if (!known.count(w[0])) problems.push_back("unknown keyword: " + line);
            if (w[0] == "newmtl") {
                inMaterial = true;
                materials.insert(w.size() > 1 ? w[1] : "");
            } else if (!inMaterial) {
                problems.push_back("before newmtl: " + line);
            }
            if ((w[0] == "Kd" || w[0] == "Ka" || w[0] == "Ks") && w.size() != 4)
                problems.push_back("three numbers expected: " + line);
            if (w[0] == "map_Kd") {
                if (w.size() != 2) problems.push_back("one file name expected: " + line);
                images.push_back(w.back());
            }
        }
    }
};

bool plainName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\: ") == std::string::npos && name != "." &&
           name != "..";
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += item + "\n";
    return text;
}

TEST(SceneFiles, AreExactlyWhatTheGeneratorWrites) {
    char pattern[] = "/tmp/quorvel-scene-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string directory = pattern;
    std::vector<std::string> written = generateScene(directory);
    ASSERT_FALSE(written.empty());

    std::set<std::string> generated(written.begin(), written.end());
    std::set<std::string> committed;
    for (const fs::directory_entry& entry : fs::directory_iterator(kRessources)) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".glsl") committed.insert(name);
    }
    EXPECT_EQ(committed, generated) << "ressources/ holds other files than the generator writes";
    for (const std::string& name : written)
        EXPECT_TRUE(readBytes(directory + "/" + name) == readBytes(kRessources + "/" + name))
            << name << " differs from the generator's output; rebuild the target "
            << "regenerate_ressources and commit the result";
    fs::remove_all(directory);
}

TEST(SceneFiles, KeepToTheSubsetTheReadersUnderstand) {
    for (const char* model : kModels) {
        ObjFile obj(model);
        EXPECT_TRUE(obj.problems.empty()) << model << ":\n" << joined(obj.problems);
        ASSERT_EQ(obj.materialLibraries.size(), 1u) << model;
        const std::string& library = obj.materialLibraries[0];
        EXPECT_TRUE(plainName(library)) << library;
        MtlFile mtl(library);
        EXPECT_TRUE(mtl.problems.empty()) << library << ":\n" << joined(mtl.problems);
        for (const std::string& used : obj.usedMaterials)
            EXPECT_TRUE(mtl.materials.count(used)) << model << " uses undefined " << used;
        for (const std::string& image : mtl.images) {
            EXPECT_TRUE(plainName(image)) << image;
            EXPECT_TRUE(fs::exists(kRessources + "/" + image)) << library << " names " << image;
        }
    }
}

// The program's own readers and texture loader on the committed files: every line they
// print is a loading or partition line, so no file is missing and no line is refused.
TEST(SceneFiles, LoadThroughTheProgramsReadersWithoutAMessage) {
    requireGlContext();
    std::string savedDirectory = resourceDirectory;
    resourceDirectory = kRessources + "/";
    std::vector<std::unique_ptr<Model>> models;
    ::testing::internal::CaptureStdout();
    for (const char* name : kModels) {
        bool craft = std::string(name) == "IKAL.OBJ";
        models.push_back(
            std::make_unique<Model>(craft ? 3.8f : 1.0f, Vec3(0.0f, 0.0f, craft ? 10.0f : 0.0f)));
        models.back()->textureLoader = loadTexture;
        models.back()->loadObj(name);
        if (std::string(name) == "TENSO.OBJ") models.back()->buildBsp();
    }
    std::fflush(stdout);
    std::string out = ::testing::internal::GetCapturedStdout();
    resourceDirectory = savedDirectory;

    for (const std::string& line : lines(out))
        EXPECT_TRUE(line.rfind("Loading OBJ file:'", 0) == 0 ||
                    line.find("will use Binary Space Partition.") != std::string::npos)
            << "unexpected output: " << line;
    for (const std::unique_ptr<Model>& model : models) {
        EXPECT_FALSE(model->groups.empty()) << model->fileName;
        for (const FaceGroup* group : model->groups) {
            ASSERT_NE(group->material, nullptr) << model->fileName << " " << group->name;
            EXPECT_FALSE(group->material->textureFile.empty()) << group->material->name;
        }
    }
}

// Each image as the program's texture loader sees it: SDL_image's surface.
TEST(SceneFiles, ImagesArePowerOfTwoAndCoverBothUploadFormats) {
    std::set<std::string> images;
    for (const char* model : kModels)
        for (const std::string& image : MtlFile(ObjFile(model).materialLibraries.at(0)).images)
            images.insert(image);
    int rgb = 0, rgba = 0;
    for (const std::string& image : images) {
        SDL_Surface* surface = IMG_Load((kRessources + "/" + image).c_str());
        ASSERT_NE(surface, nullptr) << image << ": " << SDL_GetError();
        int w = surface->w, h = surface->h;
        EXPECT_TRUE(w > 0 && (w & (w - 1)) == 0 && h > 0 && (h & (h - 1)) == 0)
            << image << " is " << w << "x" << h;
        int bytes = surface->format->BytesPerPixel;
        EXPECT_EQ(surface->format->Rmask, 0xFFu) << image << ": red must come first";
        if (bytes == 3) ++rgb;
        if (bytes == 4) {
            ++rgba;
            // An alpha-tested image needs texels on both sides of the 0.5 threshold.
            int clear = 0, solid = 0;
            SDL_LockSurface(surface);
            for (int y = 0; y < h; ++y) {
                const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
                for (int x = 0; x < w; ++x)
                    (row[x * 4 + 3] > 127 ? solid : clear)++;
            }
            SDL_UnlockSurface(surface);
            EXPECT_GT(clear, w * h / 20) << image << " has almost no transparent texels";
            EXPECT_GT(solid, w * h / 20) << image << " has almost no opaque texels";
        }
        EXPECT_TRUE(bytes == 3 || bytes == 4) << image << " has " << bytes << " bytes a pixel";
        SDL_FreeSurface(surface);
    }
    EXPECT_GT(rgb, 0) << "no 24-bit image: the loader's RGB branch never runs";
    EXPECT_GT(rgba, 0) << "no image with alpha: nothing is alpha-tested";
}

struct Bounds {
    Point low{1e30, 1e30, 1e30}, high{-1e30, -1e30, -1e30};
    void add(const Point& p) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
};

double length(const Point& p) {
    return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
}

TEST(SceneLayout, StructureIsLargeOpenAndInsideTheSky) {
    ObjFile tenso("TENSO.OBJ");
    ASSERT_GE(tenso.trianglePositions.size(), 20000u);
    EXPECT_GE(tenso.usedMaterials.size(), 3u);
    Bounds bounds;
    double farthest = 0.0;
    for (size_t i = 0; i < tenso.trianglePositions.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            Point p = tenso.corner(i, k);
            bounds.add(p);
            farthest = std::max(farthest, length(p));
            // The camera drifts from (-10, 0, 60) along +z and the craft flies near
            // (-30..-300, 70); nothing may stand in their way.
            bool onPath = p.x > -350.0 && p.x < 120.0 && p.y > -150.0 && p.y < 250.0 &&
                          p.z > -3100.0 && p.z < 3200.0;
            ASSERT_FALSE(onPath) << "vertex at " << p.x << " " << p.y << " " << p.z;
        }
    EXPECT_GT(bounds.high.z - bounds.low.z, 6000.0);
    // The dome's flat faces lie a little inside its radius.
    EXPECT_LT(farthest, 0.99 * kSkyRadius) << "the structure pierces the sky";
}

TEST(SceneLayout, CraftPointsItsNoseTowardsMinusZAlongItsRollAxis) {
    ObjFile ikal("IKAL.OBJ");
    ASSERT_FALSE(ikal.positions.empty());
    Bounds bounds;
    for (const Point& p : ikal.positions)
        bounds.add(p);
    // Longest along z, and the foremost point (the nose tip) on the roll axis.
    EXPECT_GT(bounds.high.z - bounds.low.z, bounds.high.x - bounds.low.x);
    EXPECT_GT(bounds.high.z - bounds.low.z, bounds.high.y - bounds.low.y);
    const Point* nose = &ikal.positions[0];
    for (const Point& p : ikal.positions)
        if (p.z < nose->z) nose = &p;
    EXPECT_LT(std::hypot(nose->x, nose->y), 0.5);
    // The rear carries the fins and the engines: a craft turned the wrong way round has
    // its widest part where the nose belongs.
    double span = bounds.high.z - bounds.low.z, front = 0.0, rear = 0.0;
    for (const Point& p : ikal.positions) {
        double reach = std::hypot(p.x, p.y);
        if (p.z < bounds.low.z + 0.15 * span) front = std::max(front, reach);
        if (p.z > bounds.high.z - 0.15 * span) rear = std::max(rear, reach);
    }
    EXPECT_GT(rear, 2.0 * front);
}

TEST(SceneLayout, SkiesAreStoredUpsideDownAroundTheScene) {
    for (const char* model : {"SKY1.OBJ", "SKY2.OBJ"}) {
        ObjFile sky(model);
        ASSERT_FALSE(sky.trianglePositions.empty()) << model;
        double nearest = 1e30;
        for (const Point& p : sky.positions)
            nearest = std::min(nearest, length(p));
        // Round the camera's drift of a minute, and inside the fog's start.
        EXPECT_GT(nearest, 5000.0) << model;
        EXPECT_LT(nearest, 6500.0) << model;
        // The top of the image (the zenith) must be stored at -y: the program turns the
        // sky 180 degrees about x before drawing it.
        for (size_t i = 0; i < sky.trianglePositions.size(); ++i)
            for (int k = 0; k < 3; ++k) {
                double v = sky.texCoords[static_cast<size_t>(sky.triangleTexCoords[i][k])].second;
                Point p = sky.corner(i, k);
                if (v > 0.9) {
                    ASSERT_LT(p.y, 0.0) << model << " zenith stored at +y";
                }
                if (v < 0.1) {
                    ASSERT_GT(p.y, 0.0) << model << " nadir stored at -y";
                }
            }
    }
}

} // namespace
