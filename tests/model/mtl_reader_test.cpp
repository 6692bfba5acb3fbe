/*
 * Checks how a model reads material libraries, by writing small MTL and OBJ files into the
 * fixture's temporary directory, loading them and comparing the materials, groups and printed
 * messages with what is expected. Messages are compared as whole strings, so an extra line fails a
 * test just as a missing one does, and line numbers inside the written files matter. Where images
 * are involved, recordTextureRequest stands in for the texture loader: it logs each request and
 * hands out names from a queue. Those logs and the queue outlive a single test, so a test that
 * compares them resets them before the load it looks at.
 */
#include "model_files.h"

#include <sys/stat.h>

#include <vector>

namespace {

// Three vertices and one normal, enough for the face "1//1 2//1 3//1". It ends in a newline, so
// further OBJ lines can be appended directly.
const char* const triangleData = "v 1 2 3\nv 4 5 6\nv 7 8 9\nvn 0 0 1\n";

// False for a colour that was never set, so it also checks presence. The exact comparison works
// even for 0.1, which binary cannot hold exactly, as long as the reader rounds to the same float
// as the literal. Alpha must be 1, though the colour lines give no alpha.
bool hasColour(const std::optional<Colour>& colour, float r, float g, float b) {
    return colour && colour->r == r && colour->g == g && colour->b == b && colour->a == 1.0f;
}

} // namespace

// Comments and the keywords of the format that drawing has no use for are skipped
// silently; a keyword that is not of the format is reported once, at its first line.
TEST_F(ModelFiles, MaterialLibraryFillsColoursAndReportsUnknownKeywords) {
    write("a.mtl", "# made by hand\n"
                   "\n"
                   "newmtl red brick\n"
                   "Kd 1 1 1\n"
                   "Kd\t0.5  0.25 1 7 # blue-ish\n"
                   "Ka 0.1 0.2 0.3\n"
                   "Ks -1 2.5 x\n"
                   "kd 0 0 0\n"
                   "Ns 10\n"
                   "d 0.5\n"
                   "newmtl plain\r\n"
                   "illum 2\n"
                   "Ni 1.5\nTr 0\nTf 1 1 1\nKe 0 0 0\nmap_Ka a.png\nbump -bm 2 b.png\n"
                   "map_bump b.png\ndisp d.png\nrefl -type sphere r.png\nPr 0.5\n"
                   "kd 1 1 1\nKm 0.05\n"
                   "newmtl grey\nKd 0.5\nKa 0.25\n");
    write("a.obj", "mtllib a.mtl\ng a\nusemtl red wall\n");
    auto model = load("a.obj");
    // A token that is no number still leaves the line in force: "-1 2.5 x" gives -1, 2.5 and 0.
    // Numbers that are not finite are treated differently and drop the whole line, as a later test
    // shows.
    EXPECT_EQ(
        messages(),
        "@a.mtl:7: \"Ks\" number 'x' is not a number; read as 0\n"
        "@a.mtl:8: keyword 'kd' is not read; its lines are skipped (said once for this file)\n"
        "@a.mtl:24: keyword 'Km' is not read; its lines are skipped (said once for this "
        "file)\n");
    ASSERT_EQ(model->materials.size(), 3u);
    Material* red = model->materials.at("red");
    EXPECT_EQ(red->name, "red");
    EXPECT_TRUE(hasColour(red->diffuse, 0.5f, 0.25f, 1.0f));
    EXPECT_TRUE(hasColour(red->ambient, 0.1f, 0.2f, 0.3f));
    EXPECT_TRUE(hasColour(red->specular, -1.0f, 2.5f, 0.0f));
    EXPECT_EQ(red->textureId, 0);
    EXPECT_EQ(model->groups[0]->material, red) << "names are cut at the first space";
    Material* plain = model->materials.at("plain");
    // Unset colours stay empty and do not become a default. This also shows that keywords are
    // case-sensitive, as the "kd 1 1 1" under this material must not fill its diffuse colour.
    EXPECT_FALSE(plain->diffuse || plain->ambient || plain->specular);
    Material* grey = model->materials.at("grey");
    EXPECT_TRUE(hasColour(grey->diffuse, 0.5f, 0.5f, 0.5f)) << "one number is a grey";
    EXPECT_TRUE(hasColour(grey->ambient, 0.25f, 0.25f, 0.25f));
}

// "mtllib" may name several libraries, or one whose name holds spaces.
TEST_F(ModelFiles, MtllibReadsEveryLibraryItNames) {
    write("one.mtl", "newmtl first\n");
    write("two.mtl", "newmtl second\n");
    write("my lib.mtl", "newmtl spaced\n");
    write("a.obj", "mtllib one.mtl none.mtl two.mtl\nmtllib my lib.mtl\nmtllib \tmy  lib.mtl\n");
    auto model = load("a.obj");
    const char* const missing = "the library named here is not read: No such file or directory";
    EXPECT_EQ(messages(),
              "Could not locate MTL file:'@none.mtl'\n@a.obj:1: " + std::string(missing) +
                  "\nCould not locate MTL file:'@my'\n@a.obj:3: " + missing +
                  "\nCould not locate MTL file:'@lib.mtl'\n@a.obj:3: " + missing + "\n");
    EXPECT_EQ(model->materials.count("first"), 1u);
    EXPECT_EQ(model->materials.count("second"), 1u);
    EXPECT_EQ(model->materials.count("spaced"), 1u);
}

// A library read in the middle of the OBJ file leaves the material selected there as it
// was: a group started after it takes that one, not the library's last.
TEST_F(ModelFiles, ALibraryReadLaterLeavesTheSelectedMaterial) {
    write("one.mtl", "newmtl first\n");
    write("two.mtl", "newmtl second\n");
    write("a.obj", std::string(triangleData) +
                       "mtllib one.mtl\nusemtl first\nmtllib two.mtl\ng a\nf 1//1 2//1 3//1\n");
    auto model = load("a.obj");
    EXPECT_EQ(messages(), "");
    // Two groups, because "usemtl first" comes before any "g" and already needs a group to hold
    // it; "a" is the second.
    ASSERT_EQ(model->groups.size(), 2u);
    for (FaceGroup* group : model->groups)
        EXPECT_EQ(group->material, model->materials.at("first")) << group->name;
}

// Both libraries define "m", and the second is read between the two groups. The map then holds
// only the later material (0 1 0), while "early" still points at the first one (1 0 0). A replaced
// material therefore has to stay alive as long as groups refer to it.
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
        {"newmtl m\nKd 1 2", "\"Kd\" needs three numbers, or one for a grey; line skipped"},
        {"newmtl m\nKs", "\"Ks\" needs three numbers, or one for a grey; line skipped"},
        {"newmtl m\nKa spectral ident.rfl 1", "\"Ka\" colours given as spectral are not read; "
                                              "line skipped"},
        {"newmtl m\nKd xyz 0.5 0.5 0.5", "\"Kd\" colours given as xyz are not read; line "
                                         "skipped"},
        {"newmtl m\nmap_Kd", "\"map_Kd\" needs a file name; line skipped"},
        {"newmtl m\nmap_Kd -s 1 1 1 -clamp on", "\"map_Kd\" needs a file name; line skipped"},
        {"newmtl m\nmap_Kd ../x.png", "file name '../x.png' leaves the resource directory; line "
                                      "skipped"},
        {"newmtl m\nmap_Kd /tmp/x.png", "file name '/tmp/x.png' leaves the resource directory; "
                                        "line skipped"},
        {"# none yet\nKd 1 1 1", "\"Kd\" has no material to fill (no valid \"newmtl\" above it); "
                                 "line skipped"},
        // A colour that is not finite would draw white, or yellow for "1 nan 0".
        {"newmtl m\nKd nan nan nan", "\"Kd\" number 'nan' is not finite; line skipped"},
        {"newmtl m\nKd 1 nan 0", "\"Kd\" number 'nan' is not finite; line skipped"},
        {"newmtl m\nKa 1 0 -inf", "\"Ka\" number '-inf' is not finite; line skipped"},
        {"newmtl m\nKs 1e39", "\"Ks\" number '1e39' is not finite; line skipped"},
        {"# none yet\nmap_Kd x.png", "\"map_Kd\" has no material to fill (no valid \"newmtl\" "
                                     "above it); line skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        write("a.mtl", c.lines);
        write("a.obj", "mtllib a.mtl\nv 1 1 1\n");
        auto model = load("a.obj");
        EXPECT_EQ(messages(), "@a.mtl:2: " + std::string(c.message) + "\n");
        EXPECT_EQ(model->vertices.size(), 1u) << "the OBJ file is read on";
        // For the "# none yet" libraries there is no material and the loop does nothing. Otherwise
        // it shows that a rejected line left nothing behind, not even the numbers that came before
        // the bad one.
        for (auto& entry : model->materials) {
            EXPECT_FALSE(entry.second->diffuse || entry.second->ambient || entry.second->specular);
            EXPECT_EQ(entry.second->textureFile, "");
        }
    }
}

// The bad number is the second of three, after a valid 1. The colour must be stored only once the
// whole line is accepted, or the red part would change from 0.5 to 1.
TEST_F(ModelFiles, AColourLineSkippedLeavesTheColourBeforeIt) {
    write("a.mtl", "newmtl m\nKd 0.5 0.25 1\nKd 1 NaN 0\n");
    write("a.obj", "mtllib a.mtl\n");
    auto model = load("a.obj");
    EXPECT_EQ(messages(), "@a.mtl:3: \"Kd\" number 'NaN' is not finite; line skipped\n");
    EXPECT_TRUE(hasColour(model->materials.at("m")->diffuse, 0.5f, 0.25f, 1.0f));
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
    EXPECT_EQ(messages(),
              "Could not locate MTL file:'@none.mtl'\n"
              "@a.obj:1: the library named here is not read: No such file or directory\n"
              "@a.obj:3: material 'm' is not defined; the group has no material\n");
}

// What the texture hook was asked for, and the names it hands back in turn; the names
// that are multiples of 20 it calls opaque.
std::vector<std::string> requestedImages;
// Runs parallel to requestedImages: the entry at an index is the file and line that named the
// image at that index.
std::vector<std::string> requestedFrom;
std::vector<int32_t> textureNames;

// Takes the next name from the front of textureNames, so a test must queue at least one name for
// each request it expects; front() on an empty vector is undefined. A name of 20 comes back as
// opaque, 10 does not.
LoadedTexture recordTextureRequest(const char* path, const char* namedAt) {
    requestedImages.push_back(path);
    requestedFrom.push_back(namedAt);
    int32_t name = textureNames.front();
    textureNames.erase(textureNames.begin());
    return {name, name % 20 == 0};
}

// An image file named by several materials, under one name or another, is loaded once and
// its texture shared: the first line that names it is the one its messages name.
TEST_F(ModelFiles, EachImageFileIsLoadedOnceAndGroupsSortByTheirTexture) {
    write("sub.bmp", "image");
    write("other.bmp", "image");
    write("a.mtl", "newmtl first\nmap_Kd sub.bmp\nnewmtl second\nmap_Kd sub.bmp\n"
                   "newmtl third\nmap_Kd ./sub.bmp\nnewmtl fourth\nmap_Kd other.bmp\n"
                   "newmtl bare\n");
    write("a.obj", std::string(triangleData) + "mtllib a.mtl\n"
                                               "g s\nusemtl second\nf 1//1 2//1 3//1\n"
                                               "g o\nusemtl fourth\nf 1//1 2//1 3//1\n"
                                               "g b\nusemtl bare\nf 1//1 2//1 3//1\n");
    requestedImages.clear();
    requestedFrom.clear();
    // Two names for two distinct files: sub.bmp is requested first and gets 20, other.bmp gets 10.
    textureNames = {20, 10};
    auto model = load("a.obj", recordTextureRequest);
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(requestedImages, (std::vector<std::string>{dir + "sub.bmp", dir + "other.bmp"}))
        << "one request per file, in file order, with the path as the readers form it";
    EXPECT_EQ(shortened(requestedFrom[0]), "@a.mtl:2");
    EXPECT_EQ(shortened(requestedFrom[1]), "@a.mtl:8");
    for (const char* name : {"first", "second", "third"}) {
        EXPECT_EQ(model->materials.at(name)->textureId, 20) << name;
        EXPECT_TRUE(model->materials.at(name)->textureOpaque) << name << ": as its file loaded";
    }
    EXPECT_EQ(model->materials.at("fourth")->textureId, 10);
    EXPECT_FALSE(model->materials.at("fourth")->textureOpaque);
    EXPECT_EQ(model->materials.at("bare")->textureId, 0);
    EXPECT_EQ(model->materials.at("third")->textureFile, "./sub.bmp");
    ASSERT_EQ(model->groups.size(), 3u);
    // The file lists the groups as s, o, b. Sorted by texture they come out as b (0, untextured),
    // o (10) and s (20).
    EXPECT_EQ(model->groups[0]->name, "b");
    EXPECT_EQ(model->groups[1]->name, "o");
    EXPECT_EQ(model->groups[2]->name, "s");

    // Read first and loaded later, as a model of one's own is: once per file too, from
    // the line that named it.
    model = load("a.obj");
    // The load just before had no hook, so the materials hold only file names; loadTextures then
    // makes the requests.
    requestedImages.clear();
    requestedFrom.clear();
    textureNames = {30, 40};
    model->textureLoader = recordTextureRequest;
    model->loadTextures();
    ASSERT_EQ(requestedImages.size(), 2u);
    // The order in which loadTextures asks is left open, so the test finds out which name sub.bmp
    // received. The names add up to 70, so 70 - sub is the other one: 40 when sub is 30.
    const int32_t sub = requestedImages[0] == dir + "sub.bmp" ? 30 : 40;
    EXPECT_EQ(shortened(requestedFrom[sub == 30 ? 0 : 1]), "@a.mtl:4");
    EXPECT_EQ(model->materials.at("second")->textureId, sub);
    EXPECT_EQ(model->materials.at("fourth")->textureId, 70 - sub);
}

// The options before the file name are skipped, whatever their number of arguments;
// the file name is the rest of the line. A backslash separates folders, as files written
// on Windows have it, unless a file of the name as written is there.
TEST_F(ModelFiles, MapKdSkipsItsOptionsAndTakesTheRestOfTheLineAsTheFileName) {
    // On this platform a backslash is an ordinary character in a file name. Because this file
    // exists, its name is requested unchanged, whereas "sub dir\wood  grain.jpg" matches no file
    // and is requested with a slash.
    write("as\\written.png", "a file whose name holds a backslash");
    struct Case {
        const char* line;
        const char* file;
        const char* path = nullptr; // as loaded, when not the file name
    };
    // "-s" takes up to three numbers, so in "-s 1 2.png" it must stop at "2.png", which begins
    // with a digit but is not a number. Blanks around the file name are dropped, while the double
    // space inside "wood  grain.jpg" is kept.
    const Case cases[] = {
        {"map_Kd -s 1 1 1 skin.png", "skin.png"},
        {"map_Kd -o 0.5 -s 2 2 skin.png", "skin.png"},
        {"map_Kd -s 1 2.png", "2.png"},
        {"map_Kd -clamp on -bm 0.5 -blendu off -blendv on -mm 0 1 -texres 512 -imfchan r "
         "-t 0.1 0.1 -cc on -boost 2 my skin.png",
         "my skin.png"},
        {"map_Kd\t\tsub dir\\wood  grain.jpg \t", "sub dir\\wood  grain.jpg",
         "sub dir/wood  grain.jpg"},
        {"map_Kd as\\written.png", "as\\written.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        write("a.mtl", std::string("newmtl m\n") + c.line + "\n");
        write("a.obj", "mtllib a.mtl\n");
        requestedImages.clear();
        textureNames = {3};
        auto model = load("a.obj", recordTextureRequest);
        EXPECT_EQ(messages(), "");
        // The material keeps the name as written in the library; only the requested path has its
        // separators changed.
        EXPECT_EQ(model->materials.at("m")->textureFile, c.file);
        EXPECT_EQ(requestedImages, std::vector<std::string>{dir + (c.path ? c.path : c.file)});
        EXPECT_EQ(model->materials.at("m")->textureId, 3);
    }
}

// No message appears although none.png does not exist. The kept name is what allows loadTextures
// to load the image later.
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
    // Built by hand because the fixture's load() reads the file at once, leaving no chance to set
    // the directory first.
    Model model(1.0f, Vec3());
    // Ends in a slash because file names are appended directly to it.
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

// A model the user chose may name its library and images anywhere: by absolute path,
// with "..", or by an exporter's path from another machine, whose last parts are then
// looked for below the model's folder and beside it. The scene's own files may not
// (FaultyMaterialLinesAreReported...).
TEST_F(ModelFiles, AModelOfOnesOwnNamesItsFilesAnywhere) {
    for (const char* folder : {"own", "own/maps", "shared", "images"})
        ASSERT_EQ(mkdir((dir + folder).c_str(), 0755), 0);
    write("images/up.png", "");
    write("own/beside.png", "");
    write("own/maps/below.png", "");
    write("images/sibling.png", "");
    // "shared" and "own" lie side by side, so "../images/up.png" leads to the same file from
    // either. For the foreign paths, the longest tail that exists is wanted: "maps/beside.png" is
    // nowhere, so "beside.png" in the model's folder is taken; "maps/below.png" is found below
    // that folder, and "images/sibling.png" beside it.
    write("shared/m.mtl", "newmtl absolute\nmap_Kd " + dir +
                              "images/up.png\n"
                              "newmtl up\nmap_Kd ../images/up.png\n"
                              "newmtl elsewhere\nmap_Kd C:\\Users\\someone\\maps\\beside.png\n"
                              "newmtl below\nmap_Kd /home/someone/work/maps/below.png\n"
                              "newmtl sibling\nmap_Kd D:\\work\\images\\sibling.png\n"
                              "newmtl gone\nmap_Kd /nowhere/gone.png\n");
    write("own/m.obj", "mtllib ../shared/m.mtl\n");
    requestedImages.clear();
    // Six names for the five requests expected. If the shared image were wrongly loaded twice, the
    // comparison below would fail without the queue running empty.
    textureNames = {1, 2, 3, 4, 5, 6};
    Model model(1.0f, Vec3());
    model.directory = dir + "own/";
    // Has to be set before loadObj, since names are checked as lines are read. Without it, the
    // absolute names and those with ".." would be refused.
    model.namesAnyFile = true;
    model.textureLoader = recordTextureRequest;
    testing::internal::CaptureStdout();
    model.loadObj("m.obj");
    output = shortened(testing::internal::GetCapturedStdout());
    // Even the image that is found nowhere causes no message from the reader; its path goes to the
    // hook as written.
    EXPECT_EQ(output, "Loading OBJ file:'@own/m.obj'.\n");
    // The absolute name and the one with ".." are one file, loaded once.
    EXPECT_EQ(requestedImages,
              (std::vector<std::string>{dir + "images/up.png", dir + "own/beside.png",
                                        dir + "own/maps/below.png",
                                        dir + "own/../images/sibling.png", "/nowhere/gone.png"}));
    EXPECT_EQ(model.materials.at("absolute")->textureId, 1);
    EXPECT_EQ(model.materials.at("up")->textureId, 1);
    ASSERT_EQ(model.materials.count("elsewhere"), 1u);
    EXPECT_EQ(model.materials.at("elsewhere")->textureFile, "C:\\Users\\someone\\maps\\beside.png");
}
