#include "model_files.h"

#include "bsp/bsp_node.h"
#include "support/model_digest.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <tuple>

namespace {

const char* const triangleData = "v 1 2 3\nv 4 5 6\nv 7 8 9\n"
                                 "vt 0.5 0.25\nvt 0.1 0.2\nvt 0.3 0.4\n"
                                 "vn 0 0 1\nvn 0 1 0\nvn 1 0 0\n";

// The ASSERT macros need a function that returns void, so a wrong count is noted with ADD_FAILURE
// and an empty face stands in. That face is static so that the reference stays valid; otherwise
// the reference points into the model and must not outlive it.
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
    // The order matters: z becomes 3 * 3.8 + 10 = 21.4, while adding the offset first would give
    // 49.4. The expectation does the same float operations, so it can be compared exactly.
    EXPECT_EQ(*model->vertices[0], Vec3(3.8f * 1.0f, 3.8f * 2.0f, 3.8f * 3.0f + 10.0f));
    EXPECT_EQ(*model->normals[0], Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(model->fileName, "a.obj");
    EXPECT_EQ(output, "Loading OBJ file:'@a.obj'.\n");

    auto plain = load("a.obj");
    EXPECT_EQ(*plain->vertices[0], Vec3(1.0f, 2.0f, 3.0f));
}

// The stored v is 1 - 0.25 = 0.75. A second flip anywhere in loading would bring back 0.25. The
// third number is read over without a message.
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
        Vec3 normal1; // the positions lie on a line: a corner without a normal gets zero
        float texV1;  // v of corner 1's texture coordinate, flipped; 0 when none is given
    };
    const Vec3 zero;
    // Each case describes the second corner, which uses element 2 of each kind it names. With
    // three elements defined, -2 is 3 - 2 + 1 = 2, so the relative forms give the same data as the
    // absolute ones.
    const Case cases[] = {
        {"f 1/1/1 2/2/2 3/3/3", {4, 5, 6}, {0, 1, 0}, 0.8f},
        {"f 1//1 2//2 3//3", {4, 5, 6}, {0, 1, 0}, 0.0f},
        {"f 1/1 2/2 3/3", {4, 5, 6}, zero, 0.8f},
        {"f 1 2 3", {4, 5, 6}, zero, 0.0f},
        // Forms may differ from corner to corner.
        {"f 1 2/2/2 3//3", {4, 5, 6}, {0, 1, 0}, 0.8f},
        // Relative indices count back from the last element defined above.
        {"f -3/-3/-3 -2/-2/-2 -1/-1/-1", {4, 5, 6}, {0, 1, 0}, 0.8f},
        {"f 1/1/1 -2/2/-2 3/3/3", {4, 5, 6}, {0, 1, 0}, 0.8f},
        {"f +1/+1/+1 +2/+2/+2 +3/+3/+3", {4, 5, 6}, {0, 1, 0}, 0.8f},
        // Leading zeros, up to the eight digits read in one step and beyond.
        {"f 1/1/1 00000002/00000002/00000002 3/3/3", {4, 5, 6}, {0, 1, 0}, 0.8f},
        {"f 1/1/1 000000002/0000000002/000000002 3/3/3", {4, 5, 6}, {0, 1, 0}, 0.8f},
        // A corner of more than 32 characters.
        {"f 1/1/1 0000000000000002/0000000000000002/02 3/3/3", {4, 5, 6}, {0, 1, 0}, 0.8f},
        // An empty piece at the end is one not given.
        {"f 1/1/ 2/2/ 3/3/", {4, 5, 6}, zero, 0.8f},
        {"f 1// 2// 3//", {4, 5, 6}, zero, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        write("a.obj", std::string(triangleData) + "g all\n" + c.face + "\n");
        auto model = load("a.obj");
        const Face& face = onlyFace(*model);
        EXPECT_EQ(face.positions[1], c.position1);
        EXPECT_EQ(face.normals[1], c.normal1);
        // The flipped value is 1 - 0.2 in floats, so a few units of rounding are allowed.
        EXPECT_FLOAT_EQ(face.texCoords[1].v, c.texV1);
        EXPECT_EQ(messages(), "");
    }
    // Up to here the indices within a corner were equal. Here the second corner takes position 2
    // but normal 3, which fails if one index is used for another kind.
    write("a.obj", std::string(triangleData) + "g all\nf 1/1/1 2/2/3 3/3/2\n");
    auto model = load("a.obj");
    const Face& face = onlyFace(*model);
    EXPECT_EQ(face.positions[0], Vec3(1, 2, 3));
    EXPECT_EQ(face.positions[2], Vec3(7, 8, 9));
    EXPECT_EQ(face.normals[1], Vec3(1, 0, 0));
    EXPECT_EQ(face.texCoords[2].u, 0.3f);
}

// A polygon of n corners is n - 2 triangles fanned from its first corner, each corner
// with its own data.
TEST_F(ModelFiles, PolygonsAreFannedFromTheirFirstCorner) {
    // Each corner has its own position, normal and u, so a mix-up between corners or kinds shows.
    // The u of corner i, counted from 0, is i / 4.
    write("a.obj", "v 0 0 0\nv 1 0 0\nv 2 1 0\nv 1 2 0\nv 0 1 0\n"
                   "vt 0 0\nvt 0.25 0\nvt 0.5 0\nvt 0.75 0\nvt 1 0\n"
                   "vn 1 0 0\nvn 0 1 0\nvn 0 0 1\nvn 1 1 0\nvn 0 1 1\n"
                   "g a\nf 1/1/1 2/2/2 3/3/3 4/4/4 5/5/5\n");
    auto model = load("a.obj");
    EXPECT_EQ(messages(), "");
    ASSERT_EQ(model->groups.size(), 1u);
    const std::vector<Face*>& faces = model->groups[0]->faces;
    ASSERT_EQ(faces.size(), 3u);
    // The corners of the three triangles, counted from 0. Corner 0 is in each of them, and
    // neighbouring triangles share an edge through it.
    const int corners[3][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}};
    for (int f = 0; f < 3; ++f)
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(std::to_string(f) + " " + std::to_string(k));
            int corner = corners[f][k];
            EXPECT_EQ(faces[f]->positions[k], *model->vertices[corner]);
            EXPECT_EQ(faces[f]->normals[k], *model->normals[corner]);
            EXPECT_EQ(faces[f]->texCoords[k].u, model->texCoords[corner]->u);
        }

    // The first triangle is the one a triangle of the same first three corners gives.
    write("b.obj", std::string(triangleData) + "g all\nf 3/3/3 2/2/2 1/1/1 1/1/1\n");
    auto quad = load("b.obj");
    ASSERT_EQ(quad->groups[0]->faces.size(), 2u);
    EXPECT_EQ(quad->groups[0]->faces[0]->positions[0], Vec3(7, 8, 9));
    EXPECT_EQ(quad->groups[0]->faces[0]->positions[2], Vec3(1, 2, 3));
    EXPECT_EQ(quad->groups[0]->faces[1]->positions[1], Vec3(1, 2, 3));
}

// A corner without a normal gets the unit normal of its polygon, the side from which its
// corners run counter-clockwise, so that the polygon is shaded flat; a corner with one
// keeps it.
TEST_F(ModelFiles, CornersWithoutNormalsTakeTheirPolygonsNormal) {
    struct Case {
        const char* name;
        const char* face;
        Vec3 normal; // of every corner but those the face gives one
    };
    const float r = 1.0f / std::sqrt(2.0f);
    // The direction follows the cross product of the edges. For corners 1, 2 and 7 the edges are
    // (1, 0, 0) and (0, 1, 1), their product is (0, -1, 1), and at unit length that is (0, -r, r).
    // Listing the square backwards turns its normal over, and corners on a line give zero instead
    // of a division by zero length.
    const Case cases[] = {
        {"counter-clockwise square", "f 1 2 3 4", {0, 0, 1}},
        {"clockwise square", "f 4 3 2 1", {0, 0, -1}},
        {"square turned up", "f 1 2 6 5", {0, -1, 0}},
        {"slanted triangle", "f 1 2 7", {0, -r, r}},
        // An L of six corners: the fan's triangles all take the polygon's normal.
        {"concave L", "f 1 2 8 9 10 4", {0, 0, 1}},
        {"corners on a line", "f 1 2 11", {0, 0, 0}},
        {"one corner gives its normal", "f 1//1 2 3 4", {0, 0, 1}},
    };
    // A unit square in z = 0, two corners above it, the rest of an L and a point on the
    // line through corners 1 and 2.
    const char* positions = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\n"
                            "v 0 1 1\nv 1 0.5 0\nv 0.5 0.5 0\nv 0.5 1 0\nv 2 0 0\n"
                            "vn 0.5 0.5 0.5\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Scaled and offset: the normal is that of the stored positions, of unit length.
        write("a.obj", std::string(positions) + "g a\n" + c.face + "\n");
        // The scale makes the cross product of two edges 3.8 * 3.8 = 14.44 times as large, so a
        // normal that was not brought to unit length fails clearly.
        auto model = load("a.obj", 3.8f, Vec3(0, 0, 10));
        EXPECT_EQ(messages(), "");
        ASSERT_EQ(model->groups.size(), 1u);
        ASSERT_FALSE(model->groups[0]->faces.empty());
        // The fan's triangles all start at the polygon's first corner.
        bool firstGivesOne = std::string(c.face).find("//") != std::string::npos;
        for (const Face* face : model->groups[0]->faces)
            for (int k = 0; k < 3; ++k) {
                // The given normal is about 0.87 long and is kept as written, not normalised. It
                // belongs to corner 0 of the fan, so it is expected as the first normal of both
                // triangles, and the other corners take the polygon's.
                Vec3 expected = firstGivesOne && k == 0 ? Vec3(0.5f, 0.5f, 0.5f) : c.normal;
                EXPECT_NEAR(face->normals[k].x, expected.x, 1e-6f);
                EXPECT_NEAR(face->normals[k].y, expected.y, 1e-6f);
                EXPECT_NEAR(face->normals[k].z, expected.z, 1e-6f);
            }
    }
}

// A zero normal points nowhere: it is reported at its line, and each corner that names it
// takes its polygon's normal, as a corner without one does; the others keep theirs.
TEST_F(ModelFiles, ZeroNormalsAreReportedAndTakenAsMissing) {
    struct Case {
        const char* normal; // the "vn" line of normal 1
        const char* message;
        const char* face;
        Vec3 corners[3];
    };
    const Vec3 up(0, 0, 1), given(0.6f, 0, 0.8f);
    const char* const zero = "\"vn\" is the zero vector, which points nowhere; the faces that "
                             "use it take their own normal there";
    const Case cases[] = {
        {"vn 0 0 0", zero, "f 1/1/1 2/1/1 3/1/1", {up, up, up}},
        {"vn 0 0 0", zero, "f 1//1 2//1 3//1", {up, up, up}},
        {"vn -0 0 -0.0", zero, "f 1//1 2//2 3//1", {up, given, up}},
        {"vn 0 0 0", zero, "f 1//2 2//1 4//2 3//1", {given, up, given}},
        // A normal not finite is read as 0, and then taken as missing too.
        {"vn nan 0 0",
         "\"vn\" number 'nan' is not finite; read as 0",
         "f 1//1 2//1 3//1",
         {up, up, up}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.normal) + ", " + c.face);
        write("a.obj", std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0 0\n") + c.normal +
                           "\nvn 0.6 0 0.8\ng a\n" + c.face + "\n");
        auto model = load("a.obj");
        EXPECT_EQ(messages(), "@a.obj:6: " + std::string(c.message) + "\n");
        ASSERT_EQ(model->normals.size(), 2u) << "kept in its place";
        ASSERT_EQ(model->groups.size(), 1u);
        ASSERT_FALSE(model->groups[0]->faces.empty());
        const Face& face = *model->groups[0]->faces[0];
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(face.normals[k], c.corners[k]) << k;
    }
}

// A model of one's own has a group for each look, not for each "g", "o" or "usemtl" line:
// the faces of materials of one image, and those of materials without one (and without a
// material), each in one group, every face keeping its material.
TEST_F(ModelFiles, MergedGroupsHoldTheFacesOfMaterialsThatDrawAlike) {
    write("a.mtl", "newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\nnewmtl wood\nmap_Kd w.png\n"
                   "newmtl oak\nKd 0.5 0.4 0\nmap_Kd w.png\nnewmtl stone\nmap_Kd s.png\n");
    std::string text = std::string(triangleData) + "mtllib a.mtl\nf 1 2 3\n";
    const char* const sequence[] = {"red", "wood", "blue", "stone", "oak", "red", "wood", "none"};
    for (int i = 0; i < 400; ++i)
        text += "g part" + std::to_string(i) + "\nusemtl " + sequence[i % 8] + "\nf 1 2 3\n";
    write("a.obj", text);
    auto model = std::make_unique<Model>(1.0f, Vec3());
    model->mergeGroups = true;
    testing::internal::CaptureStdout();
    model->loadObj("a.obj");
    testing::internal::GetCapturedStdout();

    std::map<std::string, std::vector<std::string>> looks;
    for (const FaceGroup* group : model->groups)
        group->forEachFaceMaterial([&](size_t, const Material* of) {
            looks[group->material ? group->material->textureFile : ""].push_back(of ? of->name
                                                                                    : "-");
        });
    ASSERT_EQ(model->groups.size(), 3u) << "no image, w.png and s.png";
    std::vector<std::string> untextured{"-"}, wood, stone;
    for (int i = 0; i < 400; ++i) {
        const std::string name = sequence[i % 8];
        (name == "wood" || name == "oak" ? wood
         : name == "stone"               ? stone
                                         : untextured)
            .push_back(name == "none" ? "-" : name);
    }
    EXPECT_EQ(looks[""], untextured);
    EXPECT_EQ(looks["w.png"], wood);
    EXPECT_EQ(looks["s.png"], stone);

    // Groups made some other way merge alike, those without faces dropped.
    auto separate = load("a.obj");
    const size_t faces = 401;
    ASSERT_GT(separate->groups.size(), 400u);
    separate->mergeGroupsThatDrawAlike();
    ASSERT_EQ(separate->groups.size(), 3u);
    size_t merged = 0;
    for (const FaceGroup* group : separate->groups)
        merged += group->faces.size();
    EXPECT_EQ(merged, faces);
}

TEST_F(ModelFiles, GroupsAreNeverMergedAndTakeTheirFirstName) {
    // The names are "wall" (the second word is dropped), "roof" from an "o" line, and "wall"
    // again. The later "wall" does not continue the earlier one.
    write("a.obj", std::string(triangleData) +
                       "g wall brick\nf 1 2 3\no roof\nf 1 2 3\nf 1 2 3\ng wall\nf 1 2 3\n");
    auto model = load("a.obj");
    ASSERT_EQ(model->groups.size(), 3u);
    // A multiset ignores the order, which sorting by texture decides, and still counts the two
    // equal "wall" entries separately.
    std::multiset<std::pair<std::string, size_t>> groups;
    for (FaceGroup* group : model->groups)
        groups.insert({group->name, group->faces.size()});
    EXPECT_EQ(groups, (std::multiset<std::pair<std::string, size_t>>{
                          {"wall", 1}, {"roof", 2}, {"wall", 1}}));
}

// A "usemtl" line names the material of the faces below it, until the next one: in a
// group that already has faces of another material the faces below go on in a new group
// of the same name, and a new group starts with the material selected last.
TEST_F(ModelFiles, UsemtlNamesTheMaterialOfTheFacesBelowIt) {
    write("a.mtl", "newmtl one\nnewmtl two\n");
    // In "a" the second material splits the group. "b" starts with "two", and naming "two" again
    // does not split it. Then "one" is followed by "two" without a face between them: no group is
    // left with "one", but the last face stands in a second "b" group.
    write("a.obj", std::string(triangleData) + "mtllib a.mtl\n"
                                               "g a\nusemtl one\nf 1 2 3\nusemtl two\nf 1 2 3\n"
                                               "g b\nf 1 2 3\nusemtl two\nf 1 2 3\n"
                                               "usemtl one\nusemtl two\nf 1 2 3\n");
    auto model = load("a.obj");
    EXPECT_EQ(messages(), "");
    std::multiset<std::tuple<std::string, std::string, size_t>> groups;
    for (FaceGroup* group : model->groups)
        groups.insert(
            {group->name, group->material ? group->material->name : "-", group->faces.size()});
    EXPECT_EQ(groups, (std::multiset<std::tuple<std::string, std::string, size_t>>{
                          {"a", "one", 1}, {"a", "two", 1}, {"b", "two", 2}, {"b", "two", 1}}));
    Material* two = model->materials.at("two");
    FaceGroup* a = nullptr;
    FaceGroup* b = nullptr;
    // The names alone are ambiguous, so "a" is picked by its material and "b" by its two faces.
    for (FaceGroup* group : model->groups) {
        if (group->name == "a" && group->material == two) a = group;
        if (group->name == "b" && group->faces.size() == 2) b = group;
    }
    ASSERT_TRUE(a && b);

    // Without a material a group sorts as texture 0.
    model->materials.at("one")->textureId = 5;
    // A negative id must come before texture 0. With "b" moved to material "one" the order is a
    // (-2), bare (0), b (5), which the comparisons below check pair by pair.
    two->textureId = -2;
    b->material = model->materials.at("one");
    std::reverse(model->groups.begin(), model->groups.end());
    // Loading sorted the groups while the ids were still equal, so ids set afterwards take effect
    // only with another sort. Reversing first keeps the test from passing on the order the loader
    // left.
    model->sortGroupsByTexture();
    EXPECT_EQ(model->groups[0]->material, two);
    EXPECT_TRUE(std::is_sorted(model->groups.begin(), model->groups.end(), textureLess));
    EXPECT_TRUE(textureLess(a, b));
    EXPECT_FALSE(textureLess(b, a));
    FaceGroup bare("bare");
    EXPECT_TRUE(textureLess(a, &bare));
    EXPECT_TRUE(textureLess(&bare, b));
}

TEST_F(ModelFiles, LineEndsBlanksCommentsAndKeywordCase) {
    const std::string lf = "v 1 2 3\nv 4 5 6\nvn 0 0 1\ng a\nf 1//1 2//1 1//1\n";
    std::string crlf;
    // Turns each LF into CR LF, so both variants hold the same lines and must load alike.
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    struct Case {
        const char* name;
        std::string text;
        size_t vertices;
        Vec3 last;
        const char* messages = "";
    };
    // Each case gives the number of vertices and the last one, which shows a line lost, added or
    // misread. Where a keyword appears twice, as 'V' and 'vc' do, one message is expected. In the
    // NUL case "3", the NUL and "99" form a single token, so z is read as 0 and not as 3.
    const Case cases[] = {
        {"lf", lf, 2, {4, 5, 6}},
        {"crlf", crlf, 2, {4, 5, 6}},
        {"no final line end", "v 1 2 3\nv 4 5 6", 2, {4, 5, 6}},
        {"crlf, no final line end", "v 1 2 3\r\nv 4 5 6\r", 2, {4, 5, 6}},
        {"blank and spaces-only lines, runs of spaces", "\n   \n  v   7  8 9  \n\n", 1, {7, 8, 9}},
        {"tabs separate as spaces do", "v\t1\t\t2 \t 3\t\n\t\nv 4 5 6\n", 2, {4, 5, 6}},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBFv 1 2 3\nv 4 5 6\n", 2, {4, 5, 6}},
        {"comments, to the end of a line too", "# v 9 9 9\n#v 9 9 9\nv 1 2 3 # 9\n", 1, {1, 2, 3}},
        {"the rest of the format is skipped silently",
         "s off\nl 1 2\np 1\nvp 0.5\ncstype bezier\ndeg 3\ncurv 0 1 1 2\nparm u 0 1\nend\n"
         "v 1 2 3\n",
         1,
         {1, 2, 3}},
        {"keywords are case-sensitive",
         "v 1 2 3\nV 4 5 6\nV 7 8 9\n",
         1,
         {1, 2, 3},
         "@a.obj:2: keyword 'V' is not read; its lines are skipped (said once for this file)\n"},
        {"each unknown keyword once, at its first line",
         "v 1 2 3\nvc 1\nKd 1 1 1\nvc 2\nf\t\x01\n",
         1,
         {1, 2, 3},
         "@a.obj:2: keyword 'vc' is not read; its lines are skipped (said once for this file)\n"
         "@a.obj:3: keyword 'Kd' is not read; its lines are skipped (said once for this file)\n"
         "@a.obj:5: \"f\" needs three corners; face skipped\n"},
        {"a NUL byte is no separator",
         std::string("v 1 2 3\0"
                     "99\n",
                     11),
         1,
         {1, 2, 0},
         "@a.obj:1: \"v\" number '3\\x0099' is not a number; read as 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("a.obj", c.text);
        auto model = load("a.obj");
        // This has to stop the test on failure, because back() on an empty vector is undefined.
        ASSERT_EQ(model->vertices.size(), c.vertices);
        EXPECT_EQ(*model->vertices.back(), c.last);
        EXPECT_EQ(messages(), c.messages);
    }
    // The table looks at vertices alone. This load checks that no CR sticks to the group name and
    // that the last index of the face line is read.
    write("a.obj", crlf);
    auto model = load("a.obj");
    ASSERT_EQ(model->groups.size(), 1u);
    EXPECT_EQ(model->groups[0]->name, "a");
    EXPECT_EQ(model->groups[0]->faces.size(), 1u);
}

// The usual "v", "vt", "vn" and "f" lines are read whole, before they are split; every
// other line, and every line that starts with a blank, is read from its tokens. Each line
// below is read both ways, with the lines of its file as written and with a space before
// each: the records and the messages must be the same.
TEST_F(ModelFiles, LinesReadWholeReadAsTheirTokensDo) {
    const std::string longCorner = std::string(27, '0') + "3/3/3";
    const std::string lines[] = {
        // The usual forms, and blanks and further numbers around them.
        "v 1 -2.5 .75", "v\t1e3   2E-2\t-0  ", "v 1. 2 3 4 5 6", "vt 0.5 0.25", "vt 0.5 0.25 0.125",
        "vn 0 0.6 -0.8", "f 3/3/3 2/2/2 1/1/1", "f 1//1 2//2 3//3", "f 1 2 3", "f 1/1 2/2 3/3",
        "f 1/1/1\t2/2/2  3/3/3  ", "f 1/1/1 2/2/2 " + longCorner, "f 1/1/1 2/2/2 0" + longCorner,
        // Comments.
        "v 1 2 3 # 4", "v 1 2 3#", "v 1 2 #3", "f 1/1/1 2/2/2 3/3/3 # 4", "f 1/1/1 2/2/2 3/3/3#",
        // Numbers in other forms, not numbers, too few, beyond the float range (once scaled
        // too), below it.
        "v +1 2 3", "v 0x1p3 2 3", "v 1 2 3x", "v 1,5 2 3", "v 1e39 2 3", "v 1e38 2 3",
        "v inf nan 3", "v 1e-45 1e-46 -1e-50", "vt 0.5", "vt", "vt 1 x", "vn 0 0 0", "vn -0 0 0",
        "vn 1 2",
        // Faces that are not the usual triangle in range.
        "f 1/1/1 2/2/2", "f 1/1/1 2/2/2 3/3/3 1/1/1", "f 1/1/1 2/2/2 4/4/4", "f 0/1/1 2/2/2 3/3/3",
        "f -1/-1/-1 -2/-2/-2 -3/-3/-3", "f 1/1/1 2/2/2 3/3/3x", "f 1/1/1 2/2/2 3/3",
        // Other keywords and lines.
        "s 1", "s", "g b", "o", "usemtl x", "V 1 2 3", "v1 2 3", "f\t1 2 3", "", "#", "\t"};
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const std::string fileLines[] = {"v 1 2 3",
                                         "v 4 5 6",
                                         "v 7 8 9",
                                         "vt 0.5 0.25",
                                         "vt 0.1 0.2",
                                         "vt 0.3 0.4",
                                         "vn 0 0 1",
                                         "vn 0 1 0",
                                         "vn 1 0 0",
                                         "g a",
                                         line,
                                         "f 1/1/1 2/2/2 3/3/3",
                                         "f -1/-1/-1 -2/-2/-2 -3/-3/-3"};
        uint64_t digest[2];
        std::string printed[2];
        for (int split = 0; split < 2; ++split) {
            std::string text;
            for (const std::string& fileLine : fileLines)
                text += (split ? " " : "") + fileLine + "\n";
            write("a.obj", text);
            auto model = load("a.obj", 2.5f, Vec3(1, -2, 3));
            digest[split] = modelDigest(*model);
            printed[split] = messages();
        }
        EXPECT_EQ(printed[1], printed[0]);
        EXPECT_EQ(digest[1], digest[0]);
    }
}

TEST_F(ModelFiles, Utf16TextIsReportedAndNotRead) {
    for (const char* mark : {"\xFE\xFF", "\xFF\xFE"}) {
        // An octal escape takes at most three digits, so "\0001" is a NUL and then '1'. The length
        // is given because the text holds NULs. Its 16 bytes are "v 1 2 3" and a line end in
        // big-endian order under both marks, so the mark alone must be enough to refuse the file.
        write("a.obj", std::string(mark) + std::string("\0v\0 \0001\0 \0002\0 \0003\0\n", 16));
        auto model = load("a.obj");
        EXPECT_EQ(
            messages(),
            "@a.obj:1: the file is UTF-16 text, which is not read (ASCII or UTF-8 text is)\n");
        EXPECT_TRUE(model->vertices.empty());
    }
}

TEST_F(ModelFiles, MissingFileLeavesTheModelEmpty) {
    auto model = load("none.obj");
    EXPECT_EQ(output, "Loading OBJ file:'@none.obj'.\nCould not load OBJ file:'@none.obj'\n"
                      "@none.obj: No such file or directory\n");
    EXPECT_EQ(model->fileName, "");
    EXPECT_TRUE(model->groups.empty());

    // An empty file opens, and is said to be empty.
    write("empty.obj", "");
    auto empty = load("empty.obj");
    EXPECT_EQ(messages(), "@empty.obj:1: the file is empty; the model has nothing to draw\n");
    EXPECT_EQ(empty->fileName, "empty.obj");
}

// Each faulty line prints one message naming the file and line, is skipped, and
// reading goes on with the next line.
TEST_F(ModelFiles, FaultyLinesAreReportedAndSkipped) {
    struct Case {
        const char* line;
        const char* message; // printed for line 11; empty: no message
        std::function<void(const Model&)> check;
    };
    // A rejected face must leave nothing behind. This matters for "f 1 2 3 9": its first three
    // corners are good, yet the triangle they would form must not be stored.
    auto noFace = [](const Model& m) {
        for (FaceGroup* group : m.groups)
            EXPECT_TRUE(group->faces.empty());
    };
    // Only the first message of a case gets its "@a.obj:11: " from the loop below; a case with
    // several messages writes the prefix into the later ones itself. Index faults quote the digits
    // as written, so 99999999999 appears in full instead of an overflowed int. Three positions are
    // defined above the line, so vertices[3] is the one a faulty "v" line stores.
    const Case cases[] = {
        {"f 1 2", "\"f\" needs three corners; face skipped", noFace},
        {"usemtl", "\"usemtl\" needs a name; line skipped", nullptr},
        {"mtllib", "\"mtllib\" needs a file name; line skipped", nullptr},
        {"f 0 1 2", "face corner '0' uses position index 0 but 3 are defined above; face skipped",
         noFace},
        {"f 1 -4 3",
         "face corner '-4' uses position index -4 but 3 are defined above; face "
         "skipped",
         noFace},
        {"f 1 2 3 9", "face corner '9' uses position index 9 but 3 are defined above; face skipped",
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
         "face corner '\\x01\\x7F' holds '\\x01\\x7F', which is not an index; face skipped",
         noFace},
        {"usemtl \x01m", "material '\\x01m' is not defined; the group has no material", nullptr},
        {"f // 2 3", "face corner '//' holds no position index; face skipped", noFace},
        {"f /1/1 2 3", "face corner '/1/1' holds no position index; face skipped", noFace},
        {"f 1/1/1/1 2/2/2/2 3/3/3/3",
         "face corner '1/1/1/1' is not written v, v/vt, v//vn or v/vt/vn; face skipped", noFace},
        {"f 1///1 2 3",
         "face corner '1///1' is not written v, v/vt, v//vn or v/vt/vn; face skipped", noFace},
        {"f 1/1/1 +2/2x/2 3/3/3",
         "face corner '+2/2x/2' holds '2x', which is not an index; face skipped", noFace},
        {"f 1 2 3.0", "face corner '3.0' holds '3.0', which is not an index; face skipped", noFace},
        {"usemtl nowhere", "material 'nowhere' is not defined; the group has no material",
         [](const Model& m) { EXPECT_EQ(m.groups[0]->material, nullptr); }},
        {"mtllib /etc/a.mtl", "file name '/etc/a.mtl' leaves the resource directory; line skipped",
         nullptr},
        {"mtllib ../a.mtl", "file name '../a.mtl' leaves the resource directory; line skipped",
         nullptr},
        {"mtllib x\\..\\..\\a.mtl",
         "file name 'x\\..\\..\\a.mtl' leaves the resource directory; line skipped", nullptr},
        // A number token that is not wholly a number is reported and read as 0.
        {"v 7,5e1 75abc abc",
         "\"v\" number '7,5e1' is not a number; read as 0\n"
         "@a.obj:11: \"v\" number '75abc' is not a number; read as 0\n"
         "@a.obj:11: \"v\" number 'abc' is not a number; read as 0",
         [](const Model& m) { EXPECT_EQ(*m.vertices[3], Vec3(0, 0, 0)); }},
        {"v 1 2. 3.1+e2 0.5w", "\"v\" number '3.1+e2' is not a number; read as 0",
         [](const Model& m) { EXPECT_EQ(*m.vertices[3], Vec3(1, 2, 0)); }},
        {"vn 1 x 1", "\"vn\" number 'x' is not a number; read as 0",
         [](const Model& m) { EXPECT_EQ(*m.normals.back(), Vec3(1, 0, 1)); }},
        {"f a 2 3", "face corner 'a' holds 'a', which is not an index; face skipped", noFace},
    };
    std::string longName(300, 'n');
    std::string longMessage = "material '" + std::string(128, 'n') +
                              "'... (300 bytes) is not defined; the group has no material";
    // The case keeps a bare pointer into longMessage, so that string must live, unchanged, until
    // the loop is done. The quoted name is cut after 128 bytes and followed by its full length.
    const Case longCase = {"", longMessage.c_str(), nullptr};
    // The line is kept apart from its case as a std::string, because a const char* could not carry
    // the line with NUL bytes.
    std::vector<std::pair<std::string, Case>> lines;
    for (const Case& c : cases)
        lines.emplace_back(c.line, c);
    lines.emplace_back("usemtl " + longName, longCase);
    // A NUL byte ends no token: the corner below holds three of them.
    lines.emplace_back(std::string("f 1 2 \0\0\0", 9),
                       Case{"",
                            "face corner '\\x00\\x00\\x00' holds '\\x00\\x00\\x00', which is "
                            "not an index; face skipped",
                            noFace});
    for (const auto& [line, c] : lines) {
        SCOPED_TRACE(line);
        // Line 11 is the faulty one; the vertex after it must still be read.
        write("a.obj", std::string(triangleData) + "g first\n" + line + "\nv 9 9 9\n");
        auto model = load("a.obj");
        std::string expected = *c.message ? "@a.obj:11: " + std::string(c.message) + "\n" : "";
        EXPECT_EQ(messages(), expected);
        EXPECT_EQ(*model->vertices.back(), Vec3(9, 9, 9));
        // A case without a further check holds an empty function, and calling that would throw.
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
    write("a.obj", std::string(triangleData) + "mtllib a.mtl\nusemtl m\nf 1//1 2//2 3//3\n"
                                               "g named\nf 1//1 2//2 3//3\n");
    auto model = load("a.obj");
    EXPECT_EQ(messages(), "");
    ASSERT_EQ(model->groups.size(), 2u);
    // Both groups have the same material, so sorting by texture does not fix their order, and the
    // unnamed one is found by its name.
    FaceGroup* unnamed = model->groups[0]->name.empty() ? model->groups[0] : model->groups[1];
    EXPECT_EQ(unnamed->name, "");
    EXPECT_EQ(unnamed->faces.size(), 1u);
    Material* m = model->materials.at("m");
    EXPECT_EQ(unnamed->material, m);
    EXPECT_EQ((unnamed == model->groups[0] ? model->groups[1] : model->groups[0])->material, m)
        << "the material selected goes on into the next group";

    // No library is read here, so the material is unknown, but the line still opens a group whose
    // material is null.
    write("b.obj", "usemtl m\n");
    auto onlyUsemtl = load("b.obj");
    ASSERT_EQ(onlyUsemtl->groups.size(), 1u);
    EXPECT_EQ(onlyUsemtl->groups[0]->material, nullptr);

    // A group comes into being when a line needs one; vertices alone do not create it.
    write("c.obj", "v 1 2 3\n");
    EXPECT_TRUE(load("c.obj")->groups.empty());
}

TEST_F(ModelFiles, GarbageAndLongLinesDoNotBreakReading) {
    std::string garbage;
    // 7919 is odd, so its multiples run through all 256 byte values, line ends included, before
    // they repeat. The garbage thus breaks into lines of its own, and what it yields is not
    // checked.
    for (int i = 0; i < 5000; ++i)
        garbage += char((i * 7919) % 256);
    std::string longName(3 << 20, 'n');
    // A name of three million bytes, a corner of a million slashes and a line of NULs have to pass
    // through without spoiling their neighbours. The last line has no line end and must still be
    // read.
    write("a.obj", garbage + "\n" + std::string(triangleData) + "g " + longName + " x\n" +
                       "f 1/1/1 2/2/2 3/3/3\nf " + std::string(1 << 20, '/') + " 1 2\n" +
                       std::string("\0\0\0\n", 4) + "v 5 5 5");
    auto model = load("a.obj");
    // The group is looked up by name, because the garbage might have opened others before it.
    auto named = std::find_if(model->groups.begin(), model->groups.end(),
                              [&](FaceGroup* group) { return group->name == longName; });
    ASSERT_NE(named, model->groups.end());
    EXPECT_EQ((*named)->faces.size(), 1u);
    EXPECT_EQ(*model->vertices.back(), Vec3(5, 5, 5));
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
        // "vt u" is valid OBJ: v is 0, flipped to 1.
        {"vt 0.5", "", {0.5f, 1, 0}},
        {"vt", "\"vt\" needs a number; it is read as 0\n", {0, 1, 0}},
        {"vt 0.5 x", "\"vt\" number 'x' is not a number; read as 0\n", {0.5f, 1, 0}},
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
        // For a line without a space find() gives npos, and substr then takes the whole line, so
        // "v" alone has the kind "v".
        std::string kind = std::string(c.line).substr(0, std::string(c.line).find(' '));
        // Element 1 above the line, element 3 below it; the face uses all three.
        std::string first = kind == "vt" ? "vt 0.1 0.1" : kind + " 1 1 1";
        std::string third = kind == "vt" ? "vt 0.3 0.3" : kind + " 3 3 3";
        std::string fill = kind == "v" ? "" : "v 1 1 1\nv 2 2 2\nv 3 3 3\n";
        if (kind != "vt") fill += "vt 0 0\nvt 0 0\nvt 0 0\n";
        if (kind != "vn") fill += "vn 0 0 1\nvn 0 0 1\nvn 0 0 1\n";
        write("a.obj",
              first + "\n" + c.line + "\n" + third + "\n" + fill + "g a\nf 1/1/1 2/2/2 3/3/3\n");
        // One case alone has a scale of 3.8, and it brings the offset of 10 in z. There 1e38 * 3.8
        // = 3.8e38 is beyond the largest float, about 3.4e38, while the number itself is not.
        auto model = load("a.obj", c.scale, Vec3(0, 0, c.scale == 1.0f ? 0.0f : 10.0f));
        EXPECT_EQ(messages(), *c.messages ? "@a.obj:2: " + std::string(c.messages) : "");
        const Face& face = onlyFace(*model);
        if (kind == "v") {
            EXPECT_EQ(face.positions[1], c.position);
            // Element 3 must still be the one made of threes. If the faulty line had stored
            // nothing, index 3 would reach the first of the filled-in elements or nothing at all.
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
            // Indices count from 1 and a row holds side + 1 vertices, so the first cell gives 1, 2
            // and 22: a corner, its neighbour in x and its neighbour in y. Each cell gets one
            // triangle, covering half of it.
            int a = y * (side + 1) + x + 1;
            text += "f " + std::to_string(a) + "//1 " + std::to_string(a + 1) + "//1 " +
                    std::to_string(a + side + 1) + "//1\n";
        }
    // With their z read as 0 both vertices fall on the origin, where vertex 1 already is. The face
    // is kept and counted, but it has no area.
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
    // The heights are remainders of 11, so 10 is the largest z. An infinite or huge coordinate
    // that slipped through would show here.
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
    // Walks the tree with a list of nodes still to visit instead of recursion. Groups are summed
    // at each node reached, and null children are left out.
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
    // Cutting and summing round, so a ten-thousandth is allowed. A ground face has an area between
    // about 2.55 and 5.34, which keeps the tolerance below 0.22 for the 400 of them; losing or
    // doubling a whole one would therefore fail.
    EXPECT_NEAR(leafArea, modelArea, modelArea * 1e-4f);
}

TEST_F(ModelFiles, BareGroupLineStartsAnUnnamedGroup) {
    write("a.mtl", "newmtl red\nnewmtl blue\n");
    // A bare "g" does not continue "a", and a bare "o" does not continue the unnamed group before
    // it, though name and material are equal. The "o" group has no "usemtl" of its own and takes
    // "blue" from the line above.
    write("a.obj", std::string(triangleData) + "mtllib a.mtl\ng a\nusemtl red\nf 1 2 3\n"
                                               "g\nusemtl blue\nf 1 2 3\no\nf 1 2 3\n");
    auto model = load("a.obj");
    EXPECT_EQ(messages(), "");
    std::multiset<std::pair<std::string, std::string>> groups;
    for (FaceGroup* group : model->groups) {
        // One face in each group shows that the two unnamed groups were kept apart, not that one
        // of them is empty.
        EXPECT_EQ(group->faces.size(), 1u);
        groups.insert({group->name, group->material ? group->material->name : "-"});
    }
    EXPECT_EQ(groups, (std::multiset<std::pair<std::string, std::string>>{
                          {"a", "red"}, {"", "blue"}, {"", "blue"}}));
}
