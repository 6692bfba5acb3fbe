// A model of one's own as readOwnModel reads it: from the path the user gave, with the
// files it names, into records fit to be placed and drawn.
#include "view/own_model.h"

#include "model/model.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

class OwnModelFiles : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(folder.path.empty()); }

    void write(const std::string& name, const std::string& content) {
        std::ofstream(dir + name, std::ios::binary) << content;
    }
    void makeFolder(const std::string& name) { ASSERT_EQ(mkdir((dir + name).c_str(), 0700), 0); }

    // readOwnModel of `path`, keeping what it printed and why it refused the model.
    std::unique_ptr<Model> read(const std::string& path) {
        reason.clear();
        testing::internal::CaptureStdout();
        std::unique_ptr<Model> model(readOwnModel(path, reason));
        output = testing::internal::GetCapturedStdout();
        return model;
    }

    TemporaryDirectory folder{"own-model"};
    std::string dir = folder.path + "/";
    std::string reason;
    std::string output;
};

// One triangle at x = `x`, with the material `material` of the library `library` when
// given.
std::string triangleAt(int x, const std::string& library = "", const char* material = "m") {
    std::string text = library.empty() ? "" : "mtllib " + library + "\nusemtl " + material + "\n";
    const std::string at = std::to_string(x);
    return text + "v " + at + " 0 0\nv " + at + " 1 0\nv " + at + " 0 1\nf 1 2 3\n";
}

} // namespace

// The path is the user's: a backslash in it is part of a file's or folder's name, and
// the libraries and images are read from the folder as written.
TEST_F(OwnModelFiles, ThePathIsTakenAsWritten) {
    makeFolder("a");
    write("a\\b.obj", triangleAt(1));
    write("a/b.obj", triangleAt(2));
    makeFolder("x\\y");
    write("x\\y/m.mtl", "newmtl m\nKd 1 0 0\n");
    write("x\\y/m.obj", triangleAt(3, "m.mtl"));
    struct Case {
        const char* path;
        float x;
    };
    for (const Case& c : {Case{"a\\b.obj", 1}, Case{"a/b.obj", 2}, Case{"x\\y/m.obj", 3}}) {
        SCOPED_TRACE(c.path);
        auto model = read(dir + c.path);
        ASSERT_NE(model, nullptr) << reason;
        EXPECT_EQ(output, "Loading OBJ file:'" + dir + c.path + "'.\n");
        ASSERT_EQ(model->groups.size(), 1u);
        ASSERT_EQ(model->groups[0]->faces.size(), 1u);
        EXPECT_EQ(model->origin[0], c.x) << "the file read";
    }
    auto coloured = read(dir + "x\\y/m.obj");
    ASSERT_NE(coloured, nullptr);
    ASSERT_EQ(coloured->groups.size(), 1u);
    ASSERT_NE(coloured->groups[0]->material, nullptr) << "the library beside it was read";
    EXPECT_TRUE(coloured->groups[0]->material->diffuse);

    EXPECT_EQ(read(dir + "x/y/m.obj"), nullptr);
    EXPECT_EQ(reason, "No such file or directory");
}

// Whatever its size, a model whose faces have an area is shown: the area is not cut to a
// float's range (a float's squares overflow past about 4e9 units and underflow below
// about 1e-11).
TEST_F(OwnModelFiles, ModelsOfAnySizeAFloatHoldsAreShown) {
    for (const char* size : {"1e-30", "1e-12", "1e-6", "1", "1e10", "1e30"}) {
        SCOPED_TRACE(size);
        const std::string s = size;
        write("m.obj", "v 0 0 0\nv " + s + " 0 0\nv 0 " + s + " 0\nf 1 2 3\n");
        auto model = read(dir + "m.obj");
        EXPECT_NE(model, nullptr) << reason;
    }
    write("line.obj", "v 0 0 0\nv 1e30 0 0\nv 2e30 0 0\nf 1 2 3\n");
    EXPECT_EQ(read(dir + "line.obj"), nullptr);
    EXPECT_EQ(reason, "none of its faces has an area (each is a point or a line)");
}

// A model far from its file's origin keeps its shape: each position is taken less the
// first one in double before it becomes a float, whose steps at ten million are whole
// units. Each corner of a sphere so read lies on it, to the float's precision.
TEST_F(OwnModelFiles, ModelsFarFromTheOriginKeepTheirShape) {
    struct Case {
        const char* name;
        double centre[3];
        double radius;
    };
    const Case cases[] = {
        {"unit sphere at 1e7", {1e7, 1e7, 1e7}, 1.0},
        {"10-unit sphere at map coordinates", {500123.0, 250.0, 5400321.0}, 10.0},
        {"unit sphere at the origin", {0.0, 0.0, 0.0}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        const int rings = 12, segments = 24;
        for (int i = 0; i <= rings; ++i)
            for (int j = 0; j < segments; ++j) {
                const double theta = kPi * i / rings, phi = 2.0 * kPi * j / segments;
                char line[160];
                std::snprintf(line, sizeof line, "v %.9f %.9f %.9f\n",
                              c.centre[0] + c.radius * std::sin(theta) * std::cos(phi),
                              c.centre[1] + c.radius * std::cos(theta),
                              c.centre[2] + c.radius * std::sin(theta) * std::sin(phi));
                text += line;
            }
        for (int i = 0; i < rings; ++i)
            for (int j = 0; j < segments; ++j) {
                const int a = i * segments + j + 1, b = i * segments + (j + 1) % segments + 1;
                text += "f " + std::to_string(a) + " " + std::to_string(b) + " " +
                        std::to_string(b + segments) + " " + std::to_string(a + segments) + "\n";
            }
        write("sphere.obj", text);
        auto model = read(dir + "sphere.obj");
        ASSERT_NE(model, nullptr) << reason;
        ASSERT_TRUE(model->originSet);
        double worst = 0.0;
        for (const FaceGroup* group : model->groups)
            for (const Face* face : group->faces)
                for (const Vec3& p : face->positions) {
                    double d[3] = {p.x + model->origin[0] - c.centre[0],
                                   p.y + model->origin[1] - c.centre[1],
                                   p.z + model->origin[2] - c.centre[2]};
                    const double off =
                        std::fabs(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) - c.radius);
                    worst = std::max(worst, off / c.radius);
                }
        EXPECT_LT(worst, 1e-5);
    }
}

// Recentred, every form of "v" line a model of the scene reads gives the same position,
// less the first: short lines, numbers written otherwise, numbers that are faults.
TEST_F(OwnModelFiles, RecentredPositionsAreTheFilesLessTheFirst) {
    const std::string lines = "v 10 20 30\nv 1\nv 4 5\nv +2 0x1p3 -1.5e1\nv inf 7 nan\n"
                              "v 1,5 2 3\nv 7 8 9 1\nv\nf 1 2 3\nf 1 4 5\nf 6 7 8\n";
    write("m.obj", lines);
    auto own = read(dir + "m.obj");
    ASSERT_NE(own, nullptr) << reason;
    Model scene(1.0f, Vec3());
    scene.directory = dir;
    testing::internal::CaptureStdout();
    scene.loadObj("m.obj");
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(own->groups.size(), 1u);
    ASSERT_EQ(scene.groups.size(), 1u);
    const std::vector<Face*>& ownFaces = own->groups[0]->faces;
    const std::vector<Face*>& sceneFaces = scene.groups[0]->faces;
    ASSERT_EQ(ownFaces.size(), sceneFaces.size());
    EXPECT_EQ(own->origin[0], 10.0);
    for (size_t f = 0; f < ownFaces.size(); ++f)
        for (int k = 0; k < 3; ++k) {
            const Vec3& p = ownFaces[f]->positions[k];
            const Vec3& q = sceneFaces[f]->positions[k];
            EXPECT_EQ(Vec3(float(p.x + own->origin[0]), float(p.y + own->origin[1]),
                           float(p.z + own->origin[2])),
                      q)
                << "face " << f << " corner " << k;
        }
}
