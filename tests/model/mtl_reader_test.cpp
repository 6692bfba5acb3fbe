#include "model_files.h"

#include <sys/stat.h>

#include <vector>

namespace {

const char* const triangleData = "v 1 2 3\nv 4 5 6\nv 7 8 9\nvn 0 0 1\n";

bool hasColour(const std::optional<Colour>& colour, float r, float g, float b) {
    return colour && colour->r == r && colour->g == g && colour->b == b && colour->a == 1.0f;
}

} // namespace

TEST_F(ModelFiles, MaterialLibraryFillsColoursAndReportsUnknownKeywords) {
    write("a.mtl", "# made by hand\n"
                   "\n"
                   "newmtl red brick\n"
                   "Kd 1 1 1\n"
                   "Kd 0.5 0.25 1 7\n"
                   "Ka 0.1 0.2 0.3\n"
                   "Ks -1 2.5 x\n"
                   "kd 0 0 0\n"
                   "Ns 10\n"
                   "d 0.5\n"
                   "newmtl plain\r\n"
                   "illum 2");
    write("a.obj", "mtllib a.mtl b.mtl\ng a\nusemtl red wall\n");
    auto model = load("a.obj");
    EXPECT_EQ(messages(), "No parser found for #\n"
                          "No parser found for kd\n"
                          "No parser found for Ns\n"
                          "No parser found for illum\n");
    ASSERT_EQ(model->materials.size(), 2u);
    Material* red = model->materials.at("red");
    EXPECT_EQ(red->name, "red");
    EXPECT_TRUE(hasColour(red->diffuse, 0.5f, 0.25f, 1.0f));
    EXPECT_TRUE(hasColour(red->ambient, 0.1f, 0.2f, 0.3f));
    EXPECT_TRUE(hasColour(red->specular, -1.0f, 2.5f, 0.0f));
    EXPECT_EQ(red->textureId, 0);
    EXPECT_EQ(model->groups[0]->material, red) << "names are cut at the first space";
    Material* plain = model->materials.at("plain");
    EXPECT_FALSE(plain->diffuse || plain->ambient || plain->specular);
}

TEST_F(ModelFiles, RepeatedMaterialNameReplacesTheEntryButNotItsUsers) {
    write("one.mtl", "newmtl m\nKd 1 0 0\n");
    write("two.mtl", "newmtl m\nKd 0 1 0\n");
    write("a.obj", "mtllib one.mtl\ng early\nusemtl m\nmtllib two.mtl\ng late\nusemtl m\n");
    auto model = load("a.obj");
    EXPECT_EQ(messages(), "");
    ASSERT_EQ(model->materials.size(), 1u);
    Material* later = model->materials.at("m");
    EXPECT_TRUE(hasColour(later->diffuse, 0, 1, 0));
    for (FaceGroup* group : model->groups) {
        SCOPED_TRACE(group->name);
        ASSERT_NE(group->material, nullptr);
        EXPECT_TRUE(hasColour(group->material->diffuse, group->name == "late" ? 0 : 1,
                              group->name == "late" ? 1 : 0, 0));
    }
}

TEST_F(ModelFiles, FaultyMaterialLinesAreReportedAndSkipped) {
    struct Case {
        const char* lines;
        const char* message; // for line 2 of the library
    };
    const Case cases[] = {
        {"newmtl m\nnewmtl", "\"newmtl\" needs a name; line skipped"},
        {"newmtl m\nKd 1 2", "\"Kd\" needs three numbers; line skipped"},
        {"newmtl m\nKa 1", "\"Ka\" needs three numbers; line skipped"},
        {"newmtl m\nKs", "\"Ks\" needs three numbers; line skipped"},
        {"newmtl m\nmap_Kd", "\"map_Kd\" needs a file name; line skipped"},
        {"newmtl m\nmap_Kd ../x.png", "file name '../x.png' leaves the resource directory; line "
                                      "skipped"},
        {"newmtl m\nmap_Kd /tmp/x.png", "file name '/tmp/x.png' leaves the resource directory; "
                                        "line skipped"},
        {"# none yet\nKd 1 1 1", "\"Kd\" has no material to fill (no valid \"newmtl\" above it); "
                                 "line skipped"},
        {"# none yet\nmap_Kd x.png", "\"map_Kd\" has no material to fill (no valid \"newmtl\" "
                                     "above it); line skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        write("a.mtl", c.lines);
        write("a.obj", "mtllib a.mtl\nv 1 1 1\n");
        auto model = load("a.obj");
        std::string expected = "@a.mtl:2: " + std::string(c.message) + "\n";
        if (c.lines[0] == '#') expected = "No parser found for #\n" + expected;
        EXPECT_EQ(messages(), expected);
        EXPECT_EQ(model->vertices.size(), 1u) << "the OBJ file is read on";
        for (auto& entry : model->materials) {
            EXPECT_FALSE(entry.second->diffuse || entry.second->ambient || entry.second->specular);
            EXPECT_EQ(entry.second->textureFile, "");
        }
    }
}

TEST_F(ModelFiles, ColourLinesOfANamelessMaterialDoNotFillThePreviousOne) {
    write("a.mtl", "newmtl m\nnewmtl\nKd 1 1 1\n");
    write("a.obj", "mtllib a.mtl\n");
    auto model = load("a.obj");
    EXPECT_EQ(messages(), "@a.mtl:2: \"newmtl\" needs a name; line skipped\n"
                          "@a.mtl:3: \"Kd\" has no material to fill (no valid \"newmtl\" above "
                          "it); line skipped\n");
    EXPECT_FALSE(model->materials.at("m")->diffuse);
}

TEST_F(ModelFiles, MissingLibrary) {
    write("a.obj", "mtllib none.mtl\ng a\nusemtl m\n");
    auto model = load("a.obj");
    EXPECT_EQ(messages(), "Could not locate MTL file:'@none.mtl'\n"
                          "@a.obj:3: material 'm' is not defined; the group has no material\n");
}

// What the texture hook was asked for, and the names it hands back in turn.
std::vector<std::string> requestedImages;
std::vector<int32_t> textureNames;

int32_t recordTextureRequest(const char* path) {
    requestedImages.push_back(path);
    int32_t name = textureNames.front();
    textureNames.erase(textureNames.begin());
    return name;
}

TEST_F(ModelFiles, EveryMapKdAsksTheHookForItsOwnTextureAndGroupsSortByIt) {
    write("a.mtl", "newmtl first\nmap_Kd sub.bmp\nnewmtl second\nmap_Kd sub.bmp\nnewmtl bare\n");
    write("a.obj", std::string(triangleData) + "mtllib a.mtl\n"
                                               "g s\nusemtl second\nf 1//1 2//1 3//1\n"
                                               "g f\nusemtl first\nf 1//1 2//1 3//1\n"
                                               "g b\nusemtl bare\nf 1//1 2//1 3//1\n");
    requestedImages.clear();
    textureNames = {20, 10};
    auto model = load("a.obj", recordTextureRequest);
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(requestedImages, (std::vector<std::string>{dir + "sub.bmp", dir + "sub.bmp"}))
        << "one request per line, in file order, with the path as the readers form it";
    EXPECT_EQ(model->materials.at("first")->textureId, 20);
    EXPECT_EQ(model->materials.at("second")->textureId, 10);
    EXPECT_EQ(model->materials.at("bare")->textureId, 0);
    EXPECT_EQ(model->materials.at("first")->textureFile, "sub.bmp");
    ASSERT_EQ(model->groups.size(), 3u);
    EXPECT_EQ(model->groups[0]->name, "b");
    EXPECT_EQ(model->groups[1]->name, "s");
    EXPECT_EQ(model->groups[2]->name, "f");
}

TEST_F(ModelFiles, WithoutATextureHookTheFileNameIsKeptAndTheMaterialUntextured) {
    write("b.mtl", "newmtl m\nmap_Kd none.png\n");
    write("b.obj", "mtllib b.mtl\ng a\nusemtl m\n");
    auto model = load("b.obj");
    EXPECT_EQ(messages(), "");
    Material* m = model->materials.at("m");
    EXPECT_EQ(m->textureId, 0);
    EXPECT_EQ(m->textureFile, "none.png");
}

TEST_F(ModelFiles, AModelWithADirectoryReadsItsLibraryAndImagesFromThereAlone) {
    // The same names in the resource directory must not be the ones read.
    write("m.mtl", "newmtl wrong\n");
    ASSERT_EQ(mkdir((dir + "own").c_str(), 0755), 0);
    write("own/m.obj", std::string(triangleData) + "mtllib m.mtl\ng a\nusemtl right\n");
    write("own/m.mtl", "newmtl right\nmap_Kd skin.png\n");
    requestedImages.clear();
    textureNames = {7};
    Model model(1.0f, Vec3());
    model.directory = dir + "own/";
    model.textureLoader = recordTextureRequest;
    testing::internal::CaptureStdout();
    model.loadObj("m.obj");
    output = shortened(testing::internal::GetCapturedStdout());
    EXPECT_EQ(output, "Loading OBJ file:'@own/m.obj'.\n");
    EXPECT_EQ(model.materials.count("wrong"), 0u);
    ASSERT_EQ(model.materials.count("right"), 1u);
    EXPECT_EQ(model.materials.at("right")->textureId, 7);
    EXPECT_EQ(requestedImages, std::vector<std::string>{dir + "own/skin.png"});
}
