// The committed scene in ressources/: that it is exactly what the generator writes, that
// it keeps to the OBJ and MTL subset the readers understand, and that it is laid out for
// the program's fixed camera, light, craft placement and sky turn.
#include "app/drift.h"
#include "app/engine.h"
#include "app/resources.h"
#include "bsp/bsp_node.h"
#include "camera/camera.h"
#include "camera/frustum.h"
#include "gl/texture_loader.h"
#include "model/model.h"
#include "scene_generator.h"
#include "support/gl_test_context.h"
#include "support/read_file.h"
#include "support/temporary_directory.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
        std::string text = readFile(kRessources + "/" + name);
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
        std::string text = readFile(kRessources + "/" + name);
        if (text.empty()) problems.push_back("missing or empty");
        const std::set<std::string> known = {"newmtl", "Kd", "Ka", "Ks", "d", "map_Kd"};
        bool inMaterial = false;
        for (const std::string& line : lines(text)) {
            std::vector<std::string> w = words(line);
            if (w.empty()) continue;
            // Only the keywords the readers use: the scene carries no line they skip.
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
    const TemporaryDirectory folder("scene");
    ASSERT_FALSE(folder.path.empty());
    const std::string& directory = folder.path;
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
        EXPECT_TRUE(readFile(directory + "/" + name) == readFile(kRessources + "/" + name))
            << name << " differs from the generator's output; rebuild the target "
            << "regenerate_ressources and commit the result";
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

Point operator-(const Point& a, const Point& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Point cross(const Point& a, const Point& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(const Point& a, const Point& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Whether the triangle touches the box, by separating axes: the box's three, the
// triangle's normal, and the nine crossings of their edges.
bool triangleMeetsBox(const Point (&corner)[3], const Bounds& box) {
    const Point centre{(box.low.x + box.high.x) / 2, (box.low.y + box.high.y) / 2,
                       (box.low.z + box.high.z) / 2};
    const Point half{(box.high.x - box.low.x) / 2, (box.high.y - box.low.y) / 2,
                     (box.high.z - box.low.z) / 2};
    const Point v[3] = {corner[0] - centre, corner[1] - centre, corner[2] - centre};
    const Point edges[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    auto separates = [&](const Point& axis) {
        double low = 1e300, high = -1e300;
        for (const Point& p : v) {
            low = std::min(low, dot(p, axis));
            high = std::max(high, dot(p, axis));
        }
        double reach =
            half.x * std::abs(axis.x) + half.y * std::abs(axis.y) + half.z * std::abs(axis.z);
        return low > reach || high < -reach;
    };
    const Point axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const Point& axis : axes)
        if (separates(axis)) return false;
    if (separates(cross(edges[0], edges[1]))) return false;
    for (const Point& edge : edges)
        for (const Point& axis : axes)
            if (separates(cross(edge, axis))) return false;
    return true;
}

// The drift of the eye: from (-10, 0, 60) along the program's valley drift, always
// aimed at (-1000, 600, -2000). Out to its far stop it passes every place it comes to:
// after that it goes back and forth over the same stretch.
const Point kEyeStart{-10.0, 0.0, 60.0};
const int kDriftSeconds = int((kValleyOutwardMs + kValleyTurnMs / 2) / 1000);
Point eyeAt(int second) {
    const DriftOffset offset = valleyDrift(int64_t(second) * 1000);
    return {kEyeStart.x + offset.x, kEyeStart.y + offset.y, kEyeStart.z + offset.z};
}

// A sky model as the program shows it, turned 180 degrees about x, with its triangles
// filed by z so that rays across z meet only a few of them.
class ShownSky {
  public:
    explicit ShownSky(const char* name) : obj(name) {
        for (size_t i = 0; i < obj.trianglePositions.size(); ++i) {
            Bounds b;
            for (int k = 0; k < 3; ++k)
                b.add(shown(i, k));
            for (int slot = slotOf(b.low.z); slot <= slotOf(b.high.z); ++slot)
                slots[slot].push_back(i);
        }
    }

    Point shown(size_t triangle, int k) const {
        Point p = obj.corner(triangle, k);
        return {p.x, -p.y, -p.z};
    }

    // Distances at which a ray from `from` along a direction across z (z = 0) meets
    // the sky's surface.
    std::vector<double> hits(const Point& from, const Point& direction) const {
        std::vector<double> distances;
        auto found = slots.find(slotOf(from.z));
        if (found == slots.end()) return distances;
        for (size_t i : found->second) {
            const Point a = shown(i, 0), b = shown(i, 1), c = shown(i, 2);
            const Point e1 = b - a, e2 = c - a, p = cross(direction, e2);
            const double det = dot(e1, p);
            if (std::abs(det) < 1e-12) continue;
            const Point t = from - a;
            const double u = dot(t, p) / det;
            const Point q = cross(t, e1);
            const double v = dot(direction, q) / det;
            const double d = dot(e2, q) / det;
            // Half-open edges, so that a ray through a shared edge counts once.
            if (u >= 0.0 && v >= 0.0 && u + v < 1.0 && d > 0.0) distances.push_back(d);
        }
        return distances;
    }

    // Inside: every ray up, down and to both sides leaves through the sky once. The
    // rays start a little off the point and lean a little, so that none runs along
    // the rings and columns of the mesh.
    bool encloses(const Point& p) const {
        const Point from{p.x, p.y, p.z + 0.37};
        const Point directions[4] = {
            {0.0123, 1, 0}, {-0.0087, -1, 0}, {1, 0.0111, 0}, {-1, -0.0093, 0}};
        for (const Point& d : directions)
            if (hits(from, d).size() != 1) return false;
        return true;
    }

    ObjFile obj;

  private:
    static int slotOf(double z) { return int(std::floor(z / 1000.0)); }
    std::map<int, std::vector<size_t>> slots;
};

TEST(SceneLayout, StructureGoesOnAlongTheWholeDriftInsideTheSky) {
    ObjFile tenso("TENSO.OBJ");
    ASSERT_GE(tenso.trianglePositions.size(), 20000u);
    EXPECT_GE(tenso.usedMaterials.size(), 3u);
    Bounds bounds;
    for (const Point& p : tenso.positions)
        bounds.add(p);
    // Ground and structure stand round the eye all the way, not only at its start.
    EXPECT_LT(bounds.low.z, -5000.0);
    EXPECT_GT(bounds.high.z, eyeAt(kDriftSeconds).z);

    ShownSky sky("SKY1.OBJ");
    int outside = 0;
    for (const Point& p : tenso.positions)
        if (!sky.encloses(p) && ++outside <= 5)
            ADD_FAILURE() << "structure outside the sky at " << p.x << " " << p.y << " " << p.z;
    EXPECT_EQ(outside, 0);
}

TEST(SceneLayout, NothingStandsOnTheEyesOrTheCraftsPath) {
    ObjFile tenso("TENSO.OBJ");
    // The craft flies from (-30, 70, -3000) along +z, drifting to -x, until it passes
    // the eye after about 20 s; the eye drifts on to its far stop. Both keep a margin.
    Bounds craft{{-350.0, -150.0, -3100.0}, {120.0, 250.0, 3200.0}};
    Bounds eye{{-250.0, -200.0, 0.0}, {230.0, 250.0, eyeAt(kDriftSeconds).z + 200.0}};
    int blocking = 0;
    for (size_t i = 0; i < tenso.trianglePositions.size(); ++i) {
        const Point corner[3] = {tenso.corner(i, 0), tenso.corner(i, 1), tenso.corner(i, 2)};
        for (const Bounds* path : {&craft, &eye})
            if (triangleMeetsBox(corner, *path) && ++blocking <= 5)
                ADD_FAILURE() << "triangle " << i << " at " << corner[0].x << " " << corner[0].y
                              << " " << corner[0].z << " stands on the "
                              << (path == &eye ? "eye's" : "craft's") << " path";
    }
    EXPECT_EQ(blocking, 0);
}

TEST(SceneLayout, EyeStaysInsideTheSkyAndUnderItsCrownAllAlongTheDrift) {
    for (const char* model : {"SKY1.OBJ", "SKY2.OBJ"}) {
        ShownSky sky(model);
        int failures = 0;
        for (int second = 0; second <= kDriftSeconds && failures < 5; ++second) {
            const Point eye = eyeAt(second);
            if (!sky.encloses(eye)) {
                ++failures;
                ADD_FAILURE() << model << ": the eye leaves the sky after " << second << " s";
                continue;
            }
            // Within the fog's start (7000), or the sky above is only fog.
            const double crown = sky.hits(eye, {0, 1, 0}).at(0);
            if (crown > 6500.0) {
                ++failures;
                ADD_FAILURE() << model << ": the crown is " << crown << " above the eye after "
                              << second << " s";
            }
        }
    }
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

// Polygons per frame as the program counts them, over both passes: the structure
// culled by the partition against the drifting eye's frustum in both, the craft whole
// in both, the sky whole once. Everything in front of the eye out to the far plane is
// drawn, fogged or not, so what the eye has passed costs again as it looks back.
TEST(SceneLayout, PolygonsPerFrameStayWithinTheBudgetAllAlongTheDrift) {
    requireGlContext();
    std::string savedDirectory = resourceDirectory;
    resourceDirectory = kRessources + "/";
    ::testing::internal::CaptureStdout();
    Model tenso(1.0f, Vec3());
    tenso.loadObj("TENSO.OBJ");
    tenso.buildBsp();
    Model ikal(3.8f, Vec3(0.0f, 0.0f, 10.0f));
    ikal.loadObj("IKAL.OBJ");
    Model sky(1.0f, Vec3());
    sky.loadObj("SKY1.OBJ");
    ::testing::internal::GetCapturedStdout();
    resourceDirectory = savedDirectory;

    auto faces = [](const std::vector<FaceGroup*>& groups) {
        long count = 0;
        for (const FaceGroup* group : groups)
            count += long(group->faces.size());
        return count;
    };
    Engine engine{Engine::Detached{}};
    engine.camera = new Camera(Vec3(float(kEyeStart.x), float(kEyeStart.y), float(kEyeStart.z)),
                               Vec3(-1000.0f, 600.0f, -2000.0f), 10.0f, 100000.0f);
    const long fixed = 2 * faces(ikal.groups) + faces(sky.groups);
    long most = 0, atStart = 0;
    int mostAt = 0;
    std::vector<FaceGroup*> visible;
    for (int second = 0; second <= kDriftSeconds; ++second) {
        engine.camera->eye.z = float(eyeAt(second).z);
        engine.camera->frustum->update();
        visible.clear();
        tenso.cullNode(tenso.bspRoot, visible);
        const long polygons = 2 * faces(visible) + fixed;
        if (second == 1) atStart = polygons;
        if (polygons > most) {
            most = polygons;
            mostAt = second;
        }
    }
    delete engine.camera;
    engine.camera = nullptr;
    std::printf("polygons per frame: %ld at the start, at most %ld (after %d s)\n", atStart, most,
                mostAt);
    EXPECT_LE(most, 160000) << "after " << mostAt << " s";
}

TEST(SceneLayout, SkiesAreStoredUpsideDownWithTheirImageAlongThem) {
    for (const char* model : {"SKY1.OBJ", "SKY2.OBJ"}) {
        ShownSky sky(model);
        const ObjFile& obj = sky.obj;
        ASSERT_FALSE(obj.trianglePositions.empty()) << model;
        // The image runs along the sky with u and round it with v: its middle row is
        // the crown, its top and bottom rows the floor. The program turns the sky 180
        // degrees about x before drawing it, so the crown is stored at -y.
        std::vector<std::pair<double, double>> alongUAndZ;
        for (size_t i = 0; i < obj.trianglePositions.size(); ++i)
            for (int k = 0; k < 3; ++k) {
                auto [u, v] = obj.texCoords[size_t(obj.triangleTexCoords[i][k])];
                Point p = sky.shown(i, k);
                alongUAndZ.push_back({u, p.z});
                // The poles belong to every row.
                if (std::hypot(p.x, p.y) < 1.0) continue;
                if (std::abs(v - 0.5) < 0.1) {
                    ASSERT_GT(p.y, 0.0) << model << ": crown of the image stored at +y";
                }
                if (std::abs(v - 0.5) > 0.4) {
                    ASSERT_LT(p.y, 0.0) << model << ": floor of the image stored at -y";
                }
            }
        std::sort(alongUAndZ.begin(), alongUAndZ.end());
        for (size_t i = 1; i < alongUAndZ.size(); ++i)
            ASSERT_GE(alongUAndZ[i].second, alongUAndZ[i - 1].second - 1.0)
                << model << ": u does not grow along z at u " << alongUAndZ[i].first;
    }
}

} // namespace
