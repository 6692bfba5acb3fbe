#include "model_files.h"

#include "bsp/bsp_node.h"

#include <algorithm>
#include <functional>
#include <set>

namespace {

const char* const triangleData = "v 1 2 3\nv 4 5 6\nv 7 8 9\n"
                                 "vt 0.5 0.25\nvt 0.1 0.2\nvt 0.3 0.4\n"
                                 "vn 0 0 1\nvn 0 1 0\nvn 1 0 0\n";

const Face& onlyFace(const Model& model) {
    static const Face none;
    if (model.groups.size() != 1 || model.groups[0]->faces.size() != 1) {
        ADD_FAILURE() << "expected one group with one face";
        return none;
    }
    return *model.groups[0]->faces[0];
}

} // namespace

TEST_F(ModelFiles, VertexTransformScalesThenOffsetsAndLeavesNormalsAlone) {
    write("a.obj", "v 1 2 3\nvn 1 2 3\n");
    auto model = load("a.obj", 3.8f, Vec3(0.0f, 0.0f, 10.0f));
    ASSERT_EQ(model->vertices.size(), 1u);
    EXPECT_EQ(*model->vertices[0], Vec3(3.8f * 1.0f, 3.8f * 2.0f, 3.8f * 3.0f + 10.0f));
    EXPECT_EQ(*model->normals[0], Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(model->fileName, "a.obj");
    EXPECT_EQ(output, "Loading OBJ file:'@a.obj'.\n");

    auto plain = load("a.obj");
    EXPECT_EQ(*plain->vertices[0], Vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(ModelFiles, TextureCoordinateIsFlippedOnce) {
    write("a.obj", "vt 0.5 0.25 0.9\n");
    auto model = load("a.obj");
    ASSERT_EQ(model->texCoords.size(), 1u);
    EXPECT_EQ(model->texCoords[0]->u, 0.5f);
    EXPECT_EQ(model->texCoords[0]->v, 0.75f);
}

TEST_F(ModelFiles, CornerFormsCopyWhatTheirPiecesName) {
    struct Case {
        const char* face;
        Vec3 position1;
        Vec3 normal1;
        float texV1; // v of corner 1's texture coordinate, flipped
    };
    const Vec3 zero;
    const Case cases[] = {
        {"f 1/1/1 2/2/2 3/3/3", {4, 5, 6}, {0, 1, 0}, 0.8f},
        {"f 1//1 2//2 3//3", {4, 5, 6}, {0, 1, 0}, 0.0f},
        // Two numbers always mean position and normal, also when written v/vt.
        {"f 1/3 2/2 3/1", {4, 5, 6}, {0, 1, 0}, 0.0f},
        {"f 1 2 3", zero, zero, 0.0f},
        {"f 1/1/1/1 2/2/2/2 3/3/3/3", zero, zero, 0.0f},
        // Only the first three corners make the triangle.
        {"f 3/3/3 2/2/2 1/1/1 1/1/1", {4, 5, 6}, {0, 1, 0}, 0.8f},
        // Leading zeros, up to the eight digits read in one step and beyond.
        {"f 1/1/1 00000002/00000002/00000002 3/3/3", {4, 5, 6}, {0, 1, 0}, 0.8f},
        {"f 1/1/1 000000002/0000000002/000000002 3/3/3", {4, 5, 6}, {0, 1, 0}, 0.8f},
        // Corners of 32 characters and longer.
        {"f 1/1/1 00000002///////00000002///////02 3/3/3", {4, 5, 6}, {0, 1, 0}, 0.8f},
        {"f 1/1/1 00000002///////00000002///////002 3/3/3", {4, 5, 6}, {0, 1, 0}, 0.8f},
        // Slashes before and after the pieces collapse like those between them.
        {"f 1/1/ 2/2/ 3/3/", {4, 5, 6}, {0, 1, 0}, 0.0f},
        {"f /1/1/1 /2/2/2 /3/3/3", {4, 5, 6}, {0, 1, 0}, 0.8f},
        {"f 1///1 2///2 3///3", {4, 5, 6}, {0, 1, 0}, 0.0f},
        // Other characters in a corner: the numbers as "%d" reads them.
        {"f 1/1/1 +2/2x/2 3/3/3", {4, 5, 6}, {0, 1, 0}, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        write("a.obj", std::string(triangleData) + "g all\n" + c.face + "\n");
        auto model = load("a.obj");
        const Face& face = onlyFace(*model);
        EXPECT_EQ(face.positions[1], c.position1);
        EXPECT_EQ(face.normals[1], c.normal1);
        EXPECT_FLOAT_EQ(face.texCoords[1].v, c.texV1);
        EXPECT_EQ(messages(), "");
    }
    write("a.obj", std::string(triangleData) + "g all\nf 1/1/1 2/2/3 3/3/2\n");
    auto model = load("a.obj");
    const Face& face = onlyFace(*model);
    EXPECT_EQ(face.positions[0], Vec3(1, 2, 3));
    EXPECT_EQ(face.positions[2], Vec3(7, 8, 9));
    EXPECT_EQ(face.normals[1], Vec3(1, 0, 0));
    EXPECT_EQ(face.texCoords[2].u, 0.3f);
}

TEST_F(ModelFiles, GroupsAreNeverMergedAndTakeTheirFirstName) {
    write("a.obj", std::string(triangleData) +
                       "g wall brick\nf 1 2 3\no roof\nf 1 2 3\nf 1 2 3\ng wall\nf 1 2 3\n");
    auto model = load("a.obj");
    ASSERT_EQ(model->groups.size(), 3u);
    std::multiset<std::pair<std::string, size_t>> groups;
    for (FaceGroup* group : model->groups)
        groups.insert({group->name, group->faces.size()});
    EXPECT_EQ(groups, (std::multiset<std::pair<std::string, size_t>>{
                          {"wall", 1}, {"roof", 2}, {"wall", 1}}));
}

TEST_F(ModelFiles, LastUsemtlOfAGroupWinsAndGroupsSortByTexture) {
    write("a.mtl", "newmtl one\nnewmtl two\n");
    write("a.obj", std::string(triangleData) +
                       "mtllib a.mtl\ng a\nusemtl one\nf 1 2 3\nusemtl two\ng b\nf 1 2 3\n");
    auto model = load("a.obj");
    ASSERT_EQ(model->groups.size(), 2u);
    Material* two = model->materials.at("two");
    FaceGroup* a = model->groups[0]->name == "a" ? model->groups[0] : model->groups[1];
    FaceGroup* b = a == model->groups[0] ? model->groups[1] : model->groups[0];
    EXPECT_EQ(a->material, two);
    EXPECT_EQ(b->material, nullptr) << "a group does not inherit the previous material";

    // Without a material a group sorts as texture 0.
    model->materials.at("one")->textureId = 5;
    two->textureId = -2;
    b->material = model->materials.at("one");
    std::swap(model->groups[0], model->groups[1]);
    model->sortGroupsByTexture();
    EXPECT_EQ(model->groups[0], a);
    EXPECT_TRUE(textureLess(a, b));
    EXPECT_FALSE(textureLess(b, a));
    FaceGroup bare("bare");
    EXPECT_TRUE(textureLess(a, &bare));
    EXPECT_TRUE(textureLess(&bare, b));
}

TEST_F(ModelFiles, LineEndsSpacesTabsAndKeywordCase) {
    const std::string lf = "v 1 2 3\nv 4 5 6\nvn 0 0 1\ng a\nf 1//1 2//1 1//1\n";
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    struct Case {
        const char* name;
        std::string text;
        size_t vertices;
        Vec3 last;
    };
    const Case cases[] = {
        {"lf", lf, 2, {4, 5, 6}},
        {"crlf", crlf, 2, {4, 5, 6}},
        {"no final line end", "v 1 2 3\nv 4 5 6", 2, {4, 5, 6}},
        {"crlf, no final line end", "v 1 2 3\r\nv 4 5 6\r", 2, {4, 5, 6}},
        {"blank and spaces-only lines, runs of spaces", "\n   \n  v   7  8 9  \n\n", 1, {7, 8, 9}},
        {"tab after the keyword joins it to the number", "v 1 2 3\nv\t4 5 6\n", 1, {1, 2, 3}},
        {"tab inside a number token", "v 1\t \t2 3\t\n", 1, {1, 2, 3}},
        {"keywords are case-sensitive", "v 1 2 3\nV 4 5 6\n", 1, {1, 2, 3}},
        {"comments and unknown keywords are silent", "# v 9 9 9\ns off\nv 1 2 3\n", 1, {1, 2, 3}},
        {"NUL ends a number",
         std::string("v 1 2 3\0"
                     "99\n",
                     12),
         1,
         {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("a.obj", c.text);
        auto model = load("a.obj");
        ASSERT_EQ(model->vertices.size(), c.vertices);
        EXPECT_EQ(*model->vertices.back(), c.last);
        EXPECT_EQ(messages(), "");
    }
    write("a.obj", crlf);
    auto model = load("a.obj");
    ASSERT_EQ(model->groups.size(), 1u);
    EXPECT_EQ(model->groups[0]->name, "a");
    EXPECT_EQ(model->groups[0]->faces.size(), 1u);
}

TEST_F(ModelFiles, MissingFileLeavesTheModelEmpty) {
    auto model = load("none.obj");
    EXPECT_EQ(output, "Loading OBJ file:'@none.obj'.\nCould not load OBJ file:'@none.obj'\n");
    EXPECT_EQ(model->fileName, "");
    EXPECT_TRUE(model->groups.empty());
}

// Each faulty line prints one message naming the file and line, is skipped, and
// reading goes on with the next line.
TEST_F(ModelFiles, FaultyLinesAreReportedAndSkipped) {
    struct Case {
        const char* line;
        const char* message; // printed for line 11; empty: no message
        std::function<void(const Model&)> check;
    };
    auto noFace = [](const Model& m) {
        for (FaceGroup* group : m.groups)
            EXPECT_TRUE(group->faces.empty());
    };
    const Case cases[] = {
        {"f 1 2", "\"f\" needs three corners; face skipped", noFace},
        {"usemtl", "\"usemtl\" needs a name; line skipped", nullptr},
        {"mtllib", "\"mtllib\" needs a file name; line skipped", nullptr},
        {"f 0 1 2", "face corner '0' uses position index 0 but 3 are defined above; face skipped",
         noFace},
        {"f 1 -2 3",
         "face corner '-2' uses position index -2 but 3 are defined above; face "
         "skipped",
         noFace},
        {"f 1 2 6", "face corner '6' uses position index 6 but 3 are defined above; face skipped",
         noFace},
        {"f 1//1 2//2 3//4",
         "face corner '3//4' uses normal index 4 but 3 are defined above; "
         "face skipped",
         noFace},
        {"f 1/1/1 2/4/2 3/3/3",
         "face corner '2/4/2' uses texture index 4 but 3 are defined "
         "above; face skipped",
         noFace},
        {"f 1/0/1 2/2/2 3/3/3",
         "face corner '1/0/1' uses texture index 0 but 3 are defined "
         "above; face skipped",
         noFace},
        // The index as written, also beyond the int range.
        {"f 1 2 99999999999",
         "face corner '99999999999' uses position index 99999999999 but 3 "
         "are defined above; face skipped",
         noFace},
        {"f 1 2/-000000000042/1 3",
         "face corner '2/-000000000042/1' uses texture index -000000000042 but 3 are defined "
         "above; face skipped",
         noFace},
        // Control bytes in a quoted token are written out; a long one is cut.
        {"f 1 2 \x01\x7f",
         "face corner '\\x01\\x7F' uses position index 0 but 3 are defined above; face skipped",
         noFace},
        {"usemtl \tm", "material '\\x09m' is not defined; the group has no material", nullptr},
        {"f // 2 3", "face corner '//' holds no index; face skipped", noFace},
        {"usemtl nowhere", "material 'nowhere' is not defined; the group has no material",
         [](const Model& m) { EXPECT_EQ(m.groups[0]->material, nullptr); }},
        {"mtllib /etc/a.mtl", "file name '/etc/a.mtl' leaves the resource directory; line skipped",
         nullptr},
        {"mtllib ../a.mtl", "file name '../a.mtl' leaves the resource directory; line skipped",
         nullptr},
        {"mtllib x\\..\\..\\a.mtl",
         "file name 'x\\..\\..\\a.mtl' leaves the resource directory; line skipped", nullptr},
        // A number that does not convert is 0 and not reported.
        {"v x 2 y", "", [](const Model& m) { EXPECT_EQ(*m.vertices[3], Vec3(0, 2, 0)); }},
        {"f a 2 3", "face corner 'a' uses position index 0 but 3 are defined above; face skipped",
         noFace},
    };
    std::string longName(300, 'n');
    std::string longMessage = "material '" + std::string(128, 'n') +
                              "'... (300 bytes) is not defined; the group has no material";
    const Case longCase = {"", longMessage.c_str(), nullptr};
    std::vector<std::pair<std::string, Case>> lines;
    for (const Case& c : cases)
        lines.emplace_back(c.line, c);
    lines.emplace_back("usemtl " + longName, longCase);
    // A NUL byte ends no token: the corner below holds three of them.
    lines.emplace_back(std::string("f 1 2 \0\0\0", 9),
                       Case{"",
                            "face corner '\\x00\\x00\\x00' uses position index 0 but 3 are "
                            "defined above; face skipped",
                            noFace});
    for (const auto& [line, c] : lines) {
        SCOPED_TRACE(line);
        // Line 11 is the faulty one; the vertex after it must still be read.
        write("a.obj", std::string(triangleData) + "g first\n" + line + "\nv 9 9 9\n");
        auto model = load("a.obj");
        std::string expected = *c.message ? "@a.obj:11: " + std::string(c.message) + "\n" : "";
        EXPECT_EQ(messages(), expected);
        EXPECT_EQ(*model->vertices.back(), Vec3(9, 9, 9));
        if (c.check) c.check(*model);
    }
}

TEST_F(ModelFiles, FaceMayOnlyUseElementsDefinedAboveIt) {
    write("a.obj", "g a\nf 1 2 3\nv 1 1 1\nv 2 2 2\nv 3 3 3\nf 1 2 3\n");
    auto model = load("a.obj");
    EXPECT_EQ(messages(),
              "@a.obj:2: face corner '1' uses position index 1 but 0 are defined above; face "
              "skipped\n");
    EXPECT_EQ(model->groups[0]->faces.size(), 1u);
}

TEST_F(ModelFiles, FacesAndUsemtlBeforeAnyGroupGoToAnUnnamedGroup) {
    write("a.mtl", "newmtl m\n");
    write("a.obj", std::string(triangleData) + "mtllib a.mtl\nf 1//1 2//2 3//3\nusemtl m\n"
                                               "g named\nf 1//1 2//2 3//3\n");
    auto model = load("a.obj");
    EXPECT_EQ(messages(), "");
    ASSERT_EQ(model->groups.size(), 2u);
    FaceGroup* unnamed = model->groups[0]->name.empty() ? model->groups[0] : model->groups[1];
    EXPECT_EQ(unnamed->name, "");
    EXPECT_EQ(unnamed->faces.size(), 1u);
    EXPECT_EQ(unnamed->material, model->materials.at("m"));

    write("b.obj", "usemtl m\n");
    auto onlyUsemtl = load("b.obj");
    ASSERT_EQ(onlyUsemtl->groups.size(), 1u);
    EXPECT_EQ(onlyUsemtl->groups[0]->material, nullptr);

    write("c.obj", "v 1 2 3\n");
    EXPECT_TRUE(load("c.obj")->groups.empty());
}

TEST_F(ModelFiles, GarbageLongLinesAndByteOrderMarkDoNotBreakReading) {
    std::string garbage;
    for (int i = 0; i < 5000; ++i)
        garbage += char((i * 7919) % 256);
    std::string longName(3 << 20, 'n');
    write("a.obj", garbage + "\n" + std::string(triangleData) + "g " + longName + " x\n" +
                       "f 1/1/1 2/2/2 3/3/3\nf " + std::string(1 << 20, '/') + " 1 2\n" +
                       std::string("\0\0\0\n", 4) + "v 5 5 5");
    auto model = load("a.obj");
    auto named = std::find_if(model->groups.begin(), model->groups.end(),
                              [&](FaceGroup* group) { return group->name == longName; });
    ASSERT_NE(named, model->groups.end());
    EXPECT_EQ((*named)->faces.size(), 1u);
    EXPECT_EQ(*model->vertices.back(), Vec3(5, 5, 5));

    // The byte-order mark stays part of the first keyword, so that line is not a "v".
    write("b.obj", "\xEF\xBB\xBFv 1 2 3\nv 4 5 6\n");
    auto bom = load("b.obj");
    ASSERT_EQ(bom->vertices.size(), 1u);
    EXPECT_EQ(*bom->vertices[0], Vec3(4, 5, 6));
}

// A "v", "vt" or "vn" line with too few numbers, or with one that is not finite, still
// stores its element, so the indices of the later ones stay as the file counts them.
TEST_F(ModelFiles, ShortAndNonFiniteElementLinesKeepTheirPlace) {
    struct Case {
        const char* line;
        const char* messages; // for line 2
        Vec3 position;        // of element 2 of the line's kind: u and v for "vt"
        float scale = 1.0f;
    };
    const Case cases[] = {
        {"v 4 5", "\"v\" needs three numbers; the missing ones are read as 0\n", {4, 5, 0}},
        {"v", "\"v\" needs three numbers; the missing ones are read as 0\n", {0, 0, 0}},
        {"vn 4", "\"vn\" needs three numbers; the missing ones are read as 0\n", {4, 0, 0}},
        // "vt u" is valid OBJ; v is read as 0 and then flipped.
        {"vt 0.5", "\"vt\" needs two numbers; the missing ones are read as 0\n", {0.5f, 1, 0}},
        {"v 0 0 1e39", "\"v\" number '1e39' is not finite; read as 0\n", {0, 0, 0}},
        {"v inf 5 -NaN",
         "\"v\" number 'inf' is not finite; read as 0\n"
         "@a.obj:2: \"v\" number '-NaN' is not finite; read as 0\n",
         {0, 5, 0}},
        {"vt 0.5 -1e39", "\"vt\" number '-1e39' is not finite; read as 0\n", {0.5f, 1, 0}},
        {"vn 0x1p200 0 1", "\"vn\" number '0x1p200' is not finite; read as 0\n", {0, 0, 1}},
        // Finite as read, but not once scaled: the number is read as 0, so the position
        // is the offset.
        {"v 1e38 1 1",
         "\"v\" number '1e38' leaves the float range once scaled; read as 0\n",
         {0, 3.8f, 3.8f + 10},
         3.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string kind = std::string(c.line).substr(0, std::string(c.line).find(' '));
        // Element 1 above the line, element 3 below it; the face uses all three.
        std::string first = kind == "vt" ? "vt 0.1 0.1" : kind + " 1 1 1";
        std::string third = kind == "vt" ? "vt 0.3 0.3" : kind + " 3 3 3";
        std::string fill = kind == "v" ? "" : "v 1 1 1\nv 2 2 2\nv 3 3 3\n";
        if (kind != "vt") fill += "vt 0 0\nvt 0 0\nvt 0 0\n";
        if (kind != "vn") fill += "vn 0 0 1\nvn 0 0 1\nvn 0 0 1\n";
        write("a.obj",
              first + "\n" + c.line + "\n" + third + "\n" + fill + "g a\nf 1/1/1 2/2/2 3/3/3\n");
        auto model = load("a.obj", c.scale, Vec3(0, 0, c.scale == 1.0f ? 0.0f : 10.0f));
        EXPECT_EQ(messages(), "@a.obj:2: " + std::string(c.messages));
        const Face& face = onlyFace(*model);
        if (kind == "v") {
            EXPECT_EQ(face.positions[1], c.position);
            EXPECT_EQ(face.positions[2],
                      Vec3(3, 3, 3) * c.scale + Vec3(0, 0, c.scale == 1 ? 0 : 10));
        } else if (kind == "vn") {
            EXPECT_EQ(face.normals[1], c.position);
            EXPECT_EQ(face.normals[2], Vec3(3, 3, 3));
        } else {
            EXPECT_EQ(face.texCoords[1].u, c.position.x);
            EXPECT_EQ(face.texCoords[1].v, c.position.y);
            EXPECT_EQ(face.texCoords[2].u, 0.3f);
        }
    }
}

// The fault as first seen: one face far out in z on a model of many, then the partition.
TEST_F(ModelFiles, AFaceAtInfinityCostsItsOwnLinesOnlyAndThePartitionKeepsTheRest) {
    std::string text = "g ground\nvn 0 0 1\n";
    const int side = 20;
    for (int y = 0; y <= side; ++y)
        for (int x = 0; x <= side; ++x)
            text += "v " + std::to_string(x) + " " + std::to_string(y) + " " +
                    std::to_string((x * 7 + y * 3) % 11) + "\n";
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int a = y * (side + 1) + x + 1;
            text += "f " + std::to_string(a) + "//1 " + std::to_string(a + 1) + "//1 " +
                    std::to_string(a + side + 1) + "//1\n";
        }
    text += "v 0 0 1e39\nv 0 0 -1e39\nf 1//1 442//1 443//1\n";
    write("a.obj", text);
    auto model = load("a.obj");
    EXPECT_EQ(messages(), "@a.obj:844: \"v\" number '1e39' is not finite; read as 0\n"
                          "@a.obj:845: \"v\" number '-1e39' is not finite; read as 0\n");
    ASSERT_EQ(model->groups.size(), 1u);
    EXPECT_EQ(model->groups[0]->faces.size(), size_t(side * side + 1));

    testing::internal::CaptureStdout();
    model->buildBsp();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\t'a.obj' will use Binary Space Partition.\n");
    ASSERT_NE(model->bspRoot, nullptr);
    EXPECT_EQ(model->bspRoot->bounds.maximum(), Vec3(20, 20, 10));
    // The leaves cover the ground: the pieces of the cut faces add up to the whole.
    auto area = [](const Face* face) {
        return 0.5f * (face->positions[1] - face->positions[0])
                          .cross(face->positions[2] - face->positions[0])
                          .length();
    };
    float modelArea = 0.0f, leafArea = 0.0f;
    for (const Face* face : model->groups[0]->faces)
        modelArea += area(face);
    std::vector<const BspNode*> nodes{model->bspRoot};
    while (!nodes.empty()) {
        const BspNode* node = nodes.back();
        nodes.pop_back();
        for (const FaceGroup* group : node->groups)
            for (const Face* face : group->faces)
                leafArea += area(face);
        for (const BspNode* child : {node->front, node->back})
            if (child) nodes.push_back(child);
    }
    EXPECT_NEAR(leafArea, modelArea, modelArea * 1e-4f);
}

TEST_F(ModelFiles, BareGroupLineStartsAnUnnamedGroup) {
    write("a.mtl", "newmtl red\nnewmtl blue\n");
    write("a.obj", std::string(triangleData) + "mtllib a.mtl\ng a\nusemtl red\nf 1 2 3\n"
                                               "g\nusemtl blue\nf 1 2 3\no\nf 1 2 3\n");
    auto model = load("a.obj");
    EXPECT_EQ(messages(), "");
    std::multiset<std::pair<std::string, std::string>> groups;
    for (FaceGroup* group : model->groups) {
        EXPECT_EQ(group->faces.size(), 1u);
        groups.insert({group->name, group->material ? group->material->name : "-"});
    }
    EXPECT_EQ(groups, (std::multiset<std::pair<std::string, std::string>>{
                          {"a", "red"}, {"", "blue"}, {"", "-"}}));
}

// v/vt corners (two numbers, taken as position and normal) in a file without normals:
// the faces stay, with zero normals, and the file gets one message.
TEST_F(ModelFiles, TwoNumberCornersWithoutNormalsKeepTheirFacesAndAreReportedOnce) {
    write("a.obj", "v 1 2 3\nv 4 5 6\nv 7 8 9\nvt 0 0\nvt 1 1\ng a\n"
                   "f 1/1 2/2 3/1\nf 3 2/2 1/1\nf 1//2 2//2 3//2\nf 1/1 2/2 4/1\n");
    auto model = load("a.obj");
    EXPECT_EQ(messages(),
              "@a.obj:7: face corner '1/1' gives two numbers, taken as position and normal, but "
              "no normal is defined above; such corners get a zero normal (said once for this "
              "file)\n"
              "@a.obj:10: face corner '4/1' uses position index 4 but 3 are defined above; face "
              "skipped\n");
    ASSERT_EQ(model->groups.size(), 1u);
    ASSERT_EQ(model->groups[0]->faces.size(), 3u);
    for (const Face* face : model->groups[0]->faces)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(face->normals[k], Vec3());
    EXPECT_EQ(model->groups[0]->faces[0]->positions[2], Vec3(7, 8, 9));
    EXPECT_EQ(model->groups[0]->faces[1]->positions[0], Vec3()) << "a lone index, as before";

    // Once normals are defined, a normal index beyond them is a fault again.
    write("b.obj", "v 1 2 3\nv 4 5 6\nv 7 8 9\nvn 0 0 1\ng a\nf 1/1 2/2 3/1\nf 1/1 2/1 3/1\n");
    auto withNormals = load("b.obj");
    EXPECT_EQ(messages(), "@b.obj:6: face corner '2/2' uses normal index 2 but 1 are defined "
                          "above; face skipped\n");
    EXPECT_EQ(withNormals->groups[0]->faces.size(), 1u);
}
