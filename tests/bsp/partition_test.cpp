#include "bsp_test_models.h"

#include "bsp/box.h"
#include "bsp/bsp_node.h"
#include "model/model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using Triangle = std::vector<Vec3>;

Triangle positionsOf(const Face& face) {
    return {face.positions[0], face.positions[1], face.positions[2]};
}

float area(const Face& face) {
    Vec3 e1 = face.positions[1] - face.positions[0];
    Vec3 e2 = face.positions[2] - face.positions[0];
    return 0.5f * e1.cross(e2).length();
}

// Every face a leaf holds, the leaf's own groups in order.
std::vector<const Face*> facesOf(const BspNode& leaf) {
    std::vector<const Face*> faces;
    for (const FaceGroup* group : leaf.groups)
        faces.insert(faces.end(), group->faces.begin(), group->faces.end());
    return faces;
}

void expectCornerDataFollowsPosition(const Face& face) {
    for (int k = 0; k < 3; ++k) {
        const Vec3& p = face.positions[k];
        EXPECT_NEAR(face.normals[k].x, normalAt(p).x, 1e-4f);
        EXPECT_NEAR(face.normals[k].y, normalAt(p).y, 1e-4f);
        EXPECT_NEAR(face.normals[k].z, normalAt(p).z, 1e-4f);
        EXPECT_NEAR(face.texCoords[k].u, texCoordAt(p).u, 1e-4f);
        EXPECT_NEAR(face.texCoords[k].v, texCoordAt(p).v, 1e-4f);
    }
}

// A flat face at z 16 holds every model below to a root box from z 0 to 16, so the
// cuts fall on whole numbers: 8, then 4 and 12, ..., the leaves are slabs [k, k+1].
const Vec3 top0(0, 0, 16), top1(1, 0, 16), top2(0, 1, 16);

} // namespace

TEST(BspBox, CornersRunFromTheTopFaceDownWithTheMinimumSeventhAndTheMaximumSecond) {
    Box box(Vec3(1, 2, 3), Vec3(4, 5, 6));
    const Vec3 expected[8] = {{1, 5, 6}, {4, 5, 6}, {1, 2, 6}, {4, 2, 6},
                              {1, 5, 3}, {4, 5, 3}, {1, 2, 3}, {4, 2, 3}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(box.corners[i], expected[i]) << "corner " << i + 1;
    EXPECT_EQ(box.minimum(), Vec3(1, 2, 3));
    EXPECT_EQ(box.maximum(), Vec3(4, 5, 6));
}

TEST(BspBuild, RootBoxTakesInTheOriginAndSlabsWithoutFacesHaveNoNodes) {
    Model model(1.0f, Vec3());
    model.fileName = "slab.obj";
    FaceGroup& group = addGroup(model);
    addFace(model, group, Vec3(1, 1, 10), Vec3(2, 1, 10), Vec3(1, 2, 10));
    addFace(model, group, Vec3(1, 1, 13), Vec3(2, 1, 17), Vec3(1, 2, 13));
    addFace(model, group, Vec3(1, 1, 20), Vec3(2, 1, 20), Vec3(1, 2, 20));

    testing::internal::CaptureStdout();
    model.buildBsp();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\t'slab.obj' will use Binary Space Partition.\n");

    ASSERT_NE(model.bspRoot, nullptr);
    EXPECT_EQ(model.bspRoot->bounds.minimum(), Vec3(0, 0, 0));
    EXPECT_EQ(model.bspRoot->bounds.maximum(), Vec3(2, 2, 20));
    EXPECT_TRUE(model.bspRoot->groups.empty());
    EXPECT_EQ(model.bspRoot->back, nullptr) << "nothing lies below z 10";

    std::vector<Leaf> leaves = leavesOf(model);
    ASSERT_FALSE(leaves.empty());
    for (const Leaf& leaf : leaves) {
        EXPECT_EQ(leaf.depth, 4);
        EXPECT_GE(leaf.node->bounds.minimum().z, 10.0f);
        EXPECT_FALSE(leaf.node->groups.empty());
    }
    // The model's own groups are handed over but never changed.
    ASSERT_EQ(model.groups.size(), 1u);
    EXPECT_EQ(model.groups[0]->faces.size(), 3u);
}

TEST(BspBuild, AFaceAcrossEveryCutEndsInSixteenSlabsThatKeepItsArea) {
    Model model(1.0f, Vec3());
    FaceGroup& group = addGroup(model);
    const Face& tall = addFace(model, group, Vec3(0, 0, 0), Vec3(3, 0, 16), Vec3(0, 2, 16));

    model.buildBsp();

    std::vector<Leaf> leaves = leavesOf(model);
    ASSERT_EQ(leaves.size(), 16u);
    float total = 0.0f;
    for (size_t i = 0; i < leaves.size(); ++i) {
        const BspNode& leaf = *leaves[i].node;
        EXPECT_EQ(leaves[i].depth, 4);
        // Upper halves come first, so the slabs run from the top down.
        EXPECT_EQ(leaf.bounds.minimum().z, 15.0f - i);
        EXPECT_EQ(leaf.bounds.maximum().z, 16.0f - i);
        ASSERT_EQ(leaf.groups.size(), 1u);
        EXPECT_NE(leaf.groups[0], &group);
        for (const Face* face : facesOf(leaf)) {
            EXPECT_NE(face, &tall);
            for (const Vec3& p : face->positions) {
                EXPECT_GE(p.z, leaf.bounds.minimum().z - 1e-4f);
                EXPECT_LE(p.z, leaf.bounds.maximum().z + 1e-4f);
            }
            expectCornerDataFollowsPosition(*face);
            total += area(*face);
        }
    }
    EXPECT_NEAR(total, area(tall), 1e-3f);
}

// A face near the first cut (z 8): the leaves above and below it are the slabs [8, 9]
// and [7, 8]. `whole` means the face itself goes there, not a copy.
struct CutCase {
    const char* name;
    Triangle corners;
    std::vector<Triangle> upper;
    std::vector<Triangle> lower;
    bool whole;
};

TEST(BspBuild, FacesMeetingTheCutPlaneGoWholeOrAreCutWithInterpolatedCorners) {
    // Corners a quarter above and three quarters below the cut put the new corners
    // at t = 0.75, where mixing up the two ends of an edge shows.
    const Vec3 a(0, 0, 8.75f), b(1, 0, 7.75f), c(0, 1, 7.75f);
    const Vec3 pab(0.75f, 0, 8), pac(0, 0.75f, 8);
    const Vec3 b2(1, 0, 8.75f), pbc(0.25f, 0.75f, 8);
    const std::vector<CutCase> cases = {
        {"lying in the plane",
         {Vec3(0, 0, 8), Vec3(1, 0, 8), Vec3(0, 1, 8)},
         {{Vec3(0, 0, 8), Vec3(1, 0, 8), Vec3(0, 1, 8)}},
         {},
         true},
        {"one corner on the plane, two above",
         {Vec3(0, 0, 8), b2, Vec3(0, 1, 8.75f)},
         {{Vec3(0, 0, 8), b2, Vec3(0, 1, 8.75f)}},
         {},
         true},
        {"one corner on the plane, two below",
         {Vec3(0, 0, 8), b, c},
         {},
         {{Vec3(0, 0, 8), b, c}},
         true},
        {"one corner above, two below",
         {a, b, c},
         {{a, pab, pac}},
         {{b, c, pab}, {c, pab, pac}},
         false},
        {"two corners above, one below",
         {a, b2, Vec3(0, 1, 7.75f)},
         {{a, b2, pac}, {b2, pac, pbc}},
         {{Vec3(0, 1, 7.75f), pac, pbc}},
         false},
    };

    for (const CutCase& cut : cases) {
        SCOPED_TRACE(cut.name);
        Model model(1.0f, Vec3());
        FaceGroup& group = addGroup(model);
        const Face& marker = addFace(model, group, top0, top1, top2);
        const Face& face = addFace(model, group, cut.corners[0], cut.corners[1], cut.corners[2]);

        model.buildBsp();

        std::vector<Triangle> upper, lower;
        for (const Leaf& leaf : leavesOf(model)) {
            float bottom = leaf.node->bounds.minimum().z;
            for (const Face* piece : facesOf(*leaf.node)) {
                if (piece == &marker) continue;
                EXPECT_EQ(piece == &face, cut.whole);
                expectCornerDataFollowsPosition(*piece);
                if (bottom == 8.0f)
                    upper.push_back(positionsOf(*piece));
                else if (bottom == 7.0f)
                    lower.push_back(positionsOf(*piece));
                else
                    ADD_FAILURE() << "piece in the slab from z " << bottom;
            }
        }
        EXPECT_EQ(upper, cut.upper);
        EXPECT_EQ(lower, cut.lower);
    }
}

TEST(BspBuild, ACornerAtNoNumberPrintsTheErrorAndTheFaceGoesNowhere) {
    Model model(1.0f, Vec3());
    FaceGroup& group = addGroup(model);
    const Face& marker = addFace(model, group, top0, top1, top2);
    float nan = std::numeric_limits<float>::quiet_NaN();
    addFace(model, group, Vec3(0, 0, nan), Vec3(1, 0, 1), Vec3(0, 1, 8));

    testing::internal::CaptureStdout();
    model.buildBsp();
    std::string out = testing::internal::GetCapturedStdout();

    const std::string header = "Error in face partitionning##################### front=0, back=3\n";
    ASSERT_NE(out.find(header), std::string::npos) << out;
    std::string rest = out.substr(out.find(header) + header.size());
    EXPECT_NE(rest.find("Error in face partitionning backVertex d="), std::string::npos);
    EXPECT_NE(rest.find("Error in face partitionning backVertex d=-7.000000\n"), std::string::npos);
    EXPECT_NE(rest.find("Error in face partitionning backVertex d=0.000000\n"), std::string::npos);
    EXPECT_EQ(rest.find("frontVertex"), std::string::npos);
    EXPECT_EQ(out.find(header, out.find(header) + 1), std::string::npos)
        << "reported at the first cut only";

    std::vector<const Face*> all;
    for (const Leaf& leaf : leavesOf(model)) {
        std::vector<const Face*> faces = facesOf(*leaf.node);
        all.insert(all.end(), faces.begin(), faces.end());
    }
    EXPECT_EQ(all, std::vector<const Face*>{&marker});
}

TEST(BspBuild, HalvesKeepTheirGroupsMaterialAndAGroupMissingFromASideHasNoHalfThere) {
    Material high, low, cut;
    Model model(1.0f, Vec3());
    FaceGroup& highGroup = addGroup(model, &high);
    addFace(model, highGroup, top0, top1, top2);
    FaceGroup& lowGroup = addGroup(model, &low);
    addFace(model, lowGroup, Vec3(0, 0, 1), Vec3(1, 0, 1), Vec3(0, 1, 1));
    FaceGroup& cutGroup = addGroup(model, &cut);
    addFace(model, cutGroup, Vec3(0, 0, 8.5f), Vec3(1, 0, 7.5f), Vec3(0, 1, 7.5f));

    model.buildBsp();

    std::vector<Leaf> leaves = leavesOf(model);
    std::vector<std::pair<float, const Material*>> seen;
    for (const Leaf& leaf : leaves) {
        // Each slab holds faces of one group only, though the model has three.
        ASSERT_EQ(leaf.node->groups.size(), 1u);
        const FaceGroup* half = leaf.node->groups[0];
        EXPECT_TRUE(half->name.empty());
        EXPECT_FALSE(half->buffersBuilt);
        seen.emplace_back(leaf.node->bounds.minimum().z, half->material);
    }
    // The slabs either side of z 8 hold only faces made by cutting.
    std::vector<std::pair<float, const Material*>> expected = {
        {15.0f, &high}, {8.0f, &cut}, {7.0f, &cut}, {1.0f, &low}};
    EXPECT_EQ(seen, expected);
}

// A group that holds the faces of several materials keeps each face's material in every
// half, the pieces of a cut face included.
TEST(BspBuild, HalvesOfAMergedGroupKeepEachFacesMaterial) {
    Material first, second, third;
    Model model(1.0f, Vec3());
    FaceGroup& group = addGroup(model, &first);
    addFace(model, group, top0, top1, top2);
    group.useMaterial(&second);
    addFace(model, group, Vec3(0, 0, 1), Vec3(1, 0, 1), Vec3(0, 1, 1));
    addFace(model, group, Vec3(0, 0, 8.5f), Vec3(1, 0, 7.5f), Vec3(0, 1, 7.5f));
    group.useMaterial(&third);
    addFace(model, group, Vec3(0, 0, 15.5f), Vec3(1, 0, 15.5f), Vec3(0, 1, 15.5f));

    model.buildBsp();

    std::vector<std::pair<float, std::vector<const Material*>>> seen;
    for (const Leaf& leaf : leavesOf(model)) {
        ASSERT_EQ(leaf.node->groups.size(), 1u);
        std::vector<const Material*> materials;
        leaf.node->groups[0]->forEachFaceMaterial(
            [&](size_t, const Material* of) { materials.push_back(of); });
        seen.emplace_back(leaf.node->bounds.minimum().z, materials);
    }
    // The face across z 8 gives one piece above the cut and two below.
    const std::vector<std::pair<float, std::vector<const Material*>>> expected = {
        {15.0f, {&first, &third}},
        {8.0f, {&second}},
        {7.0f, {&second, &second}},
        {1.0f, {&second}}};
    EXPECT_EQ(seen, expected);
}

// A group that lies wholly on one side of a cut goes there as it is, one that touches
// the cut included: each face ends in the slab its corners' heights take it to, as if
// each were classified alone, the groups' faces in their order. The numbers of the
// corners go with their faces; the pieces of a cut face have none.
TEST(BspBuild, GroupsWhollyOnASideGoThereWholeWithTheirCornersNumbers) {
    Model model(1.0f, Vec3());
    // Flat faces between two heights, each numbered on from the group's faces before it.
    auto flat = [&](FaceGroup& group, float low, float high, int faces) {
        for (int i = 0; i < faces; ++i) {
            const float z = faces == 1 ? low : low + (high - low) * float(i) / float(faces - 1);
            addFace(model, group, Vec3(0, 0, z), Vec3(1, 0, z), Vec3(0, 1, z));
            for (uint32_t k = 0; k < 3; ++k)
                group.cornerIds.push_back(uint32_t(3 * (group.faces.size() - 1)) + k);
        }
    };
    FaceGroup& top = addGroup(model);
    flat(top, 16, 16, 1);
    // Touching the first cut from above and from below, then lying across several.
    FaceGroup& above = addGroup(model);
    flat(above, 8, 9, 5);
    FaceGroup& below = addGroup(model);
    flat(below, 7, 8, 5);
    FaceGroup& across = addGroup(model);
    flat(across, 2, 14, 13);
    // A face across z 12, which is cut, among faces that are not.
    FaceGroup& cut = addGroup(model);
    flat(cut, 10, 10, 1);
    addFace(model, cut, Vec3(0, 0, 11.5f), Vec3(1, 0, 12.5f), Vec3(0, 1, 12.5f));
    cut.cornerIds.insert(cut.cornerIds.end(), {100, 101, 102});
    flat(cut, 13, 13, 1);
    // A large group, whose heights are taken in slices, above the first cut but for its
    // last face.
    FaceGroup& large = addGroup(model);
    flat(large, 9, 8.5f, 100000);
    flat(large, 7.5f, 7.5f, 1);

    model.buildBsp();

    // Where each face goes, one cut after another, front first where it touches one.
    auto slabOf = [](const Face& face) {
        float low = 0, high = 16;
        for (int cut = 0; cut < 4; ++cut) {
            const float middle = 0.5f * (low + high);
            bool front = true, back = true;
            for (const Vec3& p : face.positions) {
                front = front && p.z >= middle;
                back = back && p.z <= middle;
            }
            if (!front && !back) return -1.0f;
            (front ? low : high) = middle;
        }
        return low;
    };
    std::unordered_set<const Face*> read;
    for (const FaceGroup* group : model.groups)
        read.insert(group->faces.begin(), group->faces.end());
    for (const Leaf& leaf : leavesOf(model)) {
        const float slab = leaf.node->bounds.minimum().z;
        SCOPED_TRACE(slab);
        std::vector<const Face*> expected, found;
        std::vector<uint32_t> expectedIds, foundIds;
        for (const FaceGroup* group : model.groups)
            for (size_t i = 0; i < group->faces.size(); ++i)
                if (slabOf(*group->faces[i]) == slab) {
                    expected.push_back(group->faces[i]);
                    // The model's own groups are left without numbers; the face's
                    // were as it was given them.
                    const uint32_t first = group == &cut && i == 1 ? 100 : uint32_t(3 * i);
                    expectedIds.insert(expectedIds.end(), {first, first + 1, first + 2});
                }
        for (const FaceGroup* group : leaf.node->groups) {
            ASSERT_EQ(group->cornerIds.size(), 3 * group->faces.size());
            for (size_t i = 0; i < group->faces.size(); ++i) {
                if (read.count(group->faces[i])) {
                    found.push_back(group->faces[i]);
                    foundIds.insert(foundIds.end(), group->cornerIds.begin() + 3 * i,
                                    group->cornerIds.begin() + 3 * i + 3);
                } else {
                    for (int k = 0; k < 3; ++k)
                        EXPECT_EQ(group->cornerIds[3 * i + k], kNoCornerId) << "a cut piece";
                }
            }
        }
        EXPECT_EQ(found, expected);
        EXPECT_EQ(foundIds, expectedIds);
    }
    for (const FaceGroup* group : model.groups)
        EXPECT_TRUE(group->cornerIds.empty());
}

TEST(BspBuild, AModelWithoutFacesEndsWithABareRoot) {
    for (int emptyGroups : {0, 2}) {
        SCOPED_TRACE(emptyGroups);
        Model model(1.0f, Vec3());
        for (int i = 0; i < emptyGroups; ++i)
            addGroup(model);

        model.buildBsp();

        ASSERT_NE(model.bspRoot, nullptr);
        EXPECT_EQ(model.bspRoot->front, nullptr);
        EXPECT_EQ(model.bspRoot->back, nullptr);
        EXPECT_TRUE(model.bspRoot->groups.empty());
        EXPECT_EQ(model.bspRoot->bounds.maximum(), Vec3());
    }
}

// The readers store no corner that is not finite, but the partition does not rely on
// it: such a corner is left out of the box, which would otherwise be infinite and drop
// every face at its first cut. Each case adds one such face to a model and compares the
// tree with the one the model builds without it. A corner infinite in x or y, or not a
// number, is at no distance that is a number from a z cut, and its face takes the error
// path.
TEST(BspBuild, CornersThatAreNotFiniteCostOnlyTheirOwnFace) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Triangle corners;
        bool errorLines; // the four lines of a face at a distance that is not a number
    };
    const std::vector<Case> cases = {
        {"infinite in z both ways", {Vec3(0, 0, inf), Vec3(0, 0, -inf), Vec3(1, 1, 5)}, false},
        {"infinite in z, whole above", {Vec3(0, 0, inf), Vec3(1, 0, 9), Vec3(0, 1, 9)}, false},
        {"infinite in x", {Vec3(inf, 0, 9), Vec3(1, 0, 3), Vec3(0, 1, 3)}, true},
        {"no number in z", {Vec3(0, 0, nan), Vec3(1, 0, 1), Vec3(0, 1, 8)}, true},
    };
    auto build = [](Model& model, const Triangle* extra) {
        FaceGroup& group = addGroup(model);
        addFace(model, group, top0, top1, top2);
        addFace(model, group, Vec3(0, 0, 0), Vec3(3, 0, 16), Vec3(0, 2, 16));
        addFace(model, group, Vec3(0, 0, 2.5f), Vec3(1, 0, 2.5f), Vec3(0, 1, 9.5f));
        if (extra) addFace(model, group, (*extra)[0], (*extra)[1], (*extra)[2]);
        testing::internal::CaptureStdout();
        model.buildBsp();
        return testing::internal::GetCapturedStdout();
    };
    // The faces of each leaf, by slab.
    auto slabs = [](const Model& model) {
        std::vector<std::pair<float, std::vector<Triangle>>> result;
        for (const Leaf& leaf : leavesOf(model)) {
            std::vector<Triangle> faces;
            for (const Face* face : facesOf(*leaf.node))
                faces.push_back(positionsOf(*face));
            result.emplace_back(leaf.node->bounds.minimum().z, faces);
        }
        return result;
    };
    Model plain(1.0f, Vec3());
    build(plain, nullptr);
    const auto without = slabs(plain);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model model(1.0f, Vec3());
        std::string out = build(model, &c.corners);
        EXPECT_EQ(model.bspRoot->bounds.minimum(), plain.bspRoot->bounds.minimum());
        EXPECT_EQ(model.bspRoot->bounds.maximum(), plain.bspRoot->bounds.maximum());
        // The same slabs, each with the same faces, and at most the added face itself
        // besides: a cut of it adds no piece.
        auto withFace = slabs(model);
        ASSERT_EQ(withFace.size(), without.size());
        size_t extra = 0;
        for (size_t i = 0; i < without.size(); ++i) {
            EXPECT_EQ(withFace[i].first, without[i].first);
            for (const Triangle& face : without[i].second)
                EXPECT_NE(std::find(withFace[i].second.begin(), withFace[i].second.end(), face),
                          withFace[i].second.end());
            for (const Triangle& face : withFace[i].second)
                if (std::find(without[i].second.begin(), without[i].second.end(), face) ==
                    without[i].second.end()) {
                    EXPECT_EQ(face, c.corners);
                    ++extra;
                }
        }
        EXPECT_LE(extra, 1u);
        size_t errorLines = 0;
        for (size_t at = 0; (at = out.find("Error in face partitionning", at)) != std::string::npos;
             ++at)
            ++errorLines;
        EXPECT_EQ(errorLines, c.errorLines ? 4u : 0u) << out;
    }
}

// Finite corners so far apart that an edge between them overflows: the cut gives no
// corner from that edge rather than one that is not a number.
TEST(BspBuild, ACutNeverMakesACornerThatIsNotFinite) {
    Model model(1.0f, Vec3());
    FaceGroup& group = addGroup(model);
    addFace(model, group, Vec3(0, 0, 3e38f), Vec3(0, 1, -3e38f), Vec3(1, 0, 2));
    testing::internal::CaptureStdout();
    model.buildBsp();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("Error"), std::string::npos) << out;
    size_t faces = 0;
    for (const Leaf& leaf : leavesOf(model))
        for (const Face* face : facesOf(*leaf.node)) {
            ++faces;
            for (int k = 0; k < 3; ++k) {
                const Vec3& p = face->positions[k];
                const Vec3& n = face->normals[k];
                EXPECT_TRUE(isFinite(p));
                EXPECT_TRUE(isFinite(n));
            }
        }
    EXPECT_GT(faces, 0u);
}
