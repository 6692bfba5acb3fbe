// A model of one's own as readOwnModel reads it: from the path the user gave, with the
// files it names, into records fit to be placed and drawn.
#include "view/own_model.h"

#include "model/model.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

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
        ASSERT_EQ(model->vertices.size(), 3u);
        EXPECT_EQ(model->vertices[0]->x, c.x);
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
