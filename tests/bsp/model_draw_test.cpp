/*
 * Draws small models through Model::draw and drawGroups on a real GL context, then checks the
 * engine's polygon and texture-switch counters, the contents of the GL buffers and the pixels read
 * back. Most pixel tests draw a scene twice, by two routes that must agree: immediate mode against
 * buffers, buffers against client memory, separate against interleaved arrays. The ModelDraw
 * fixture owns a detached engine and the camera that decides which slabs are in view. Entry
 * points, the culling and interleaving switches, the draw colour and the engine's light outlive a
 * single draw, so a test that changes one puts it back before it ends.
 */
#include "allocation_counter.h"
#include "bsp_test_models.h"

#include "app/engine.h"
#include "app/frame_shot.h"
#include "app/light_source.h"
#include "app/shaft_program.h"
#include "bsp/model_draw.h"
#include "camera/camera.h"
#include "gl/driver_without.h"
#include "gl/gl_api.h"
#include "gl/gl_extensions.h"
#include "gl/gl_proc_lookup.h"
#include "support/gl_test_context.h"
#include "view/model_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// The leaves of the model below, by slab: [15, 16] holds 1 face, [8, 9] the 1 and
// [7, 8] the 2 triangles cut from the face that crosses z 8.
void buildCrossingModel(Model& model, Material* material) {
    FaceGroup& group = addGroup(model, material);
    addFace(model, group, Vec3(0, 0, 16), Vec3(1, 0, 16), Vec3(0, 1, 16));
    // One corner lies at z 8.5 and two at 7.5, so the plane z 8 cuts two edges halfway, at (0.5,
    // 0, 8) and (0, 0.5, 8). The tip above stays one triangle; the four-cornered rest below
    // becomes two. With the face at z 16 the leaves hold four faces, though the model was given
    // two.
    addFace(model, group, Vec3(0, 0, 8.5f), Vec3(1, 0, 7.5f), Vec3(0, 1, 7.5f));
    model.buildBsp();
}

// Lists the groups leaf by leaf in the order of leavesOf, front child before back. The pointers
// are into the model's tree, so the model must outlive the list. A model without a tree gives an
// empty list.
std::vector<FaceGroup*> leafGroups(const Model& model) {
    std::vector<FaceGroup*> groups;
    for (const Leaf& leaf : leavesOf(model))
        groups.insert(groups.end(), leaf.node->groups.begin(), leaf.node->groups.end());
    return groups;
}

GLint boundTexture() {
    // Starts at -1, which no texture name read back here can equal, so a query that writes nothing
    // cannot pass for texture 0.
    GLint texture = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    return texture;
}

// Leaves the buffer bound to GL_ARRAY_BUFFER_ARB, so a test that wants to know what a draw left
// bound has to ask before it calls this. The size starts at -1 to keep a failed query apart from a
// buffer that is really empty.
GLint bufferSize(uint32_t buffer) {
    GLint size = -1;
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer);
    glGetBufferParameterivARB(GL_ARRAY_BUFFER_ARB, GL_BUFFER_SIZE_ARB, &size);
    return size;
}

// Copies the floats out because the mapped pointer is void after the unmap. The caller must not
// ask for more floats than the buffer holds. A failed mapping returns an empty vector, which then
// fails the comparison with the expected values. Like bufferSize, it leaves the buffer bound.
std::vector<float> bufferContents(uint32_t buffer, size_t floats) {
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer);
    auto* data = static_cast<const float*>(glMapBufferARB(GL_ARRAY_BUFFER_ARB, GL_READ_ONLY_ARB));
    std::vector<float> contents;
    if (data) contents.assign(data, data + floats);
    glUnmapBufferARB(GL_ARRAY_BUFFER_ARB);
    return contents;
}

// Shared ground of the draw tests: a current GL context with its entry points looked up, and an
// engine of the test's own. As gtest makes a new fixture for each test, the counters and the
// camera do not carry over from one test to the next.
class ModelDraw : public testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure inside a called function ends just that function, so the wrapper is
        // needed to stop SetUp here too. The calls after it need a current context.
        ASSERT_NO_FATAL_FAILURE(requireGlContext());
        engine.glCapabilities.query();
        // The entry points are cleared before they are looked up again, so that the detection
        // starts afresh whatever lookup an earlier test had installed.
        resetEntryPoints();
        detectExtensions();
        ASSERT_NE(glGenBuffersARB, nullptr) << "the driver has no buffer objects";
    }

    void TearDown() override {
        // viewSlab allocates the camera and the fixture owns it. Clearing the pointer keeps the
        // engine, which is destroyed after this, from holding a deleted camera.
        delete engine.camera;
        engine.camera = nullptr;
    }

    // A camera above the model looking down the z axis: it sees the slab of z from
    // `lowest` to `highest` and nothing above or below it.
    void viewSlab(float highest, float lowest) {
        // The old camera goes first, since a test may call this in a loop. The eye is at z 100, so
        // heights turn into distances by subtraction: the slab from 8.8 down to 7.2 lies between
        // 91.2 and 92.8 from the eye. `highest` has to stay below 100 and above `lowest`.
        delete engine.camera;
        engine.camera =
            new Camera(Vec3(0.25f, 0.25f, 100), Vec3(0.25f, 0.25f, 0), 100 - highest, 100 - lowest);
    }

    // Draws add to these counters and do not clear them, so a test calls this before the draws it
    // wants to count.
    void resetCounters() {
        engine.polygonsRendered = 0;
        engine.textureSwitches = 0;
    }

    Engine engine{Engine::Detached{}};
};

// The unit square of the xy plane filling the window, seen along -z.
void viewUnitSquare() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With near -2 and far 2 a point's z may run from -2 to 2, which leaves room for the depths
    // the tests use. The modelview matrix is left as the identity and as the current matrix mode,
    // so a light position set afterwards is taken as it stands.
    glOrtho(0, 1, 0, 1, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

TEST_F(ModelDraw, ARootBoxOutsideTheViewDrawsNothingAndCountsNothing) {
    Material material;
    Model model(1.0f, Vec3());
    buildCrossingModel(model, &material);
    // The view covers z 90 to 99, far above the model's top at 16. The counters are given odd
    // values first, so that a draw which cleared them would show as clearly as one which added to
    // them. The groups' buffers must also stay unbuilt, as they are made when a group is first
    // drawn.
    viewSlab(99, 90);
    engine.polygonsRendered = 5;
    engine.textureSwitches = 7;

    model.draw();

    EXPECT_EQ(engine.polygonsRendered, 5);
    EXPECT_EQ(engine.textureSwitches, 7);
    for (const FaceGroup* group : leafGroups(model))
        EXPECT_FALSE(group->buffersBuilt);
}

TEST_F(ModelDraw, ACutFaceCountsThePiecesOfTheSlabsInView) {
    struct View {
        float highest, lowest;
        int polygons;
    };
    // The expected counts are sums over the slabs a view touches. From 8.8 to 7.2 it meets [8, 9]
    // with 1 piece and [7, 8] with 2, which makes 3; from 17 to 6 it also takes in the face at 16,
    // which makes 4. The bounds lie inside the slabs, so that no result hangs on how touching
    // edges are treated.
    const View views[] = {
        {8.8f, 7.2f, 3}, // both halves of the cut face
        {8.8f, 8.2f, 1}, // the upper half only
        {7.8f, 7.2f, 2}, // the lower half only
        {17.0f, 6.0f, 4},
    };
    Material material;
    Model model(1.0f, Vec3());
    buildCrossingModel(model, &material);
    for (const View& view : views) {
        SCOPED_TRACE(view.highest);
        viewSlab(view.highest, view.lowest);
        resetCounters();
        model.draw();
        EXPECT_EQ(engine.polygonsRendered, view.polygons);
        EXPECT_EQ(engine.textureSwitches, 1) << "one material binds once per draw";
    }
}

TEST_F(ModelDraw, EveryDrawCountsAgainAndTheSwitchOffDrawsAllLeaves) {
    Material material;
    Model model(1.0f, Vec3());
    buildCrossingModel(model, &material);
    viewSlab(8.8f, 8.2f);
    resetCounters();

    model.draw();
    model.draw();
    // The view takes just the one piece above z 8, so two draws count 1 + 1. The texture switches
    // also come to two: a draw does not rely on the texture that the draw before it left bound.
    EXPECT_EQ(engine.polygonsRendered, 2);
    EXPECT_EQ(engine.textureSwitches, 2);

    // The switch is global, so it is turned on again right after the draw, before the checks. The
    // camera still sees one piece, yet all four are now counted.
    bspCullingEnabled = false;
    resetCounters();
    model.draw();
    bspCullingEnabled = true;
    EXPECT_EQ(engine.polygonsRendered, 4);
    EXPECT_EQ(engine.textureSwitches, 1);
}

TEST_F(ModelDraw, BuffersAreFilledAtTheFirstDrawInCornerOrderAndKeepTheirNames) {
    // Textured: the normals go into their buffer as they were read.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    Material material;
    material.textureId = static_cast<int32_t>(texture);
    Model model(1.0f, Vec3());
    FaceGroup& group = addGroup(model, &material);
    // The six corners of the two faces are all different, so none are merged and the buffers keep
    // the plain corner order that the loop below builds. No tree is built either, so the group
    // drawn is the very one the faces were added to.
    addFace(model, group, Vec3(1, 2, 3), Vec3(4, 5, 6), Vec3(7, 8, 9));
    addFace(model, group, Vec3(-1, -2, -3), Vec3(0.5f, 0.25f, 2), Vec3(3, 1, 4));
    EXPECT_FALSE(group.buffersBuilt);

    model.draw();

    ASSERT_TRUE(group.buffersBuilt);
    EXPECT_EQ(group.vertexData, nullptr);
    EXPECT_EQ(group.normalData, nullptr);
    EXPECT_EQ(group.texCoordData, nullptr);
    // Kept so that the later draws can be shown to reuse these buffers instead of making new ones.
    const uint32_t names[3] = {group.vertexBuffer, group.normalBuffer, group.texCoordBuffer};
    EXPECT_NE(names[0], 0u);
    EXPECT_NE(names[0], names[1]);
    EXPECT_NE(names[1], names[2]);
    // This has to be asked before bufferSize and bufferContents are called, as both bind buffers
    // of their own. The texture coordinates are expected to be the last array bound by the draw.
    GLint arrayBuffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING_ARB, &arrayBuffer);
    EXPECT_EQ(static_cast<uint32_t>(arrayBuffer), group.texCoordBuffer);

    // Six corners of three floats of four bytes make 72 bytes; two floats per texture coordinate
    // make 48.
    EXPECT_EQ(bufferSize(group.vertexBuffer), 72);
    EXPECT_EQ(bufferSize(group.normalBuffer), 72);
    EXPECT_EQ(bufferSize(group.texCoordBuffer), 48);
    std::vector<float> positions, normals, texCoords;
    for (const Face* face : group.faces) {
        for (int k = 0; k < 3; ++k) {
            const Vec3& p = face->positions[k];
            const Vec3& n = face->normals[k];
            positions.insert(positions.end(), {p.x, p.y, p.z});
            normals.insert(normals.end(), {n.x, n.y, n.z});
            texCoords.insert(texCoords.end(), {face->texCoords[k].u, face->texCoords[k].v});
        }
    }
    EXPECT_EQ(bufferContents(group.vertexBuffer, 18), positions);
    EXPECT_EQ(bufferContents(group.normalBuffer, 18), normals);
    EXPECT_EQ(bufferContents(group.texCoordBuffer, 12), texCoords);

    for (int draw = 0; draw < 2; ++draw) {
        model.draw();
        EXPECT_EQ(group.vertexBuffer, names[0]);
        EXPECT_EQ(group.normalBuffer, names[1]);
        EXPECT_EQ(group.texCoordBuffer, names[2]);
    }
    model.releaseGlObjects();
}

// A group whose faces share corners keeps each distinct one once, in the order first
// met, and draws them by index, in two bytes up to 65536 corners and in four past that:
// the pixels are those of every face's corners drawn in order. Corners numbered as a
// file shares them are found by their numbers, numbers spread too far apart for a table
// over them by comparing the corners, as are all corners when the buffers are built again.
// A group of more faces than the driver is handed at once draws the same.
TEST_F(ModelDraw, SharedCornersAreKeptOnceAndDrawnByIndex) {
    static const unsigned char texels[2 * 2 * 4] = {255, 0, 0,   255, 0,   255, 0,   255,
                                                    0,   0, 255, 255, 255, 255, 255, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Nearest filtering gives each pixel one of four plain texel colours, so a wrong texture
    // coordinate shows as a clear change of colour and not as a slight shade.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    Material material;
    material.textureId = static_cast<int32_t>(texture);
    viewUnitSquare();
    glColor4f(1, 1, 1, 1);

    // One strip to build and what its buffers should look like. `number` may be empty, and the
    // group then gets no corner numbers at all.
    struct Case {
        const char* name;
        int strip; // a strip of triangles over this many corners, each two shared on
        uint32_t indexBytes;
        // The number of corner i, or none.
        std::function<uint32_t(int)> number;
    };
    // 70000 corners pass the 65536 that two-byte indices can name, so those strips need four
    // bytes. The part-numbered strip leaves out each third corner. In the last case the numbers
    // reach 3 * 1400000000 = 4200000000, which still fits in 32 bits but leaves gaps far too wide
    // for a table.
    for (const Case& c :
         {Case{"a quad", 4, 2, nullptr}, Case{"a long strip", 70000, 4, nullptr},
          Case{"a long strip numbered", 70000, 4, [](int i) { return uint32_t(i) + 5; }},
          Case{"a strip numbered in part", 70000, 4,
               [](int i) { return i % 3 ? uint32_t(i) : kNoCornerId; }},
          Case{"a quad numbered far apart", 4, 2,
               [](int i) { return uint32_t(i) * 1400000000u; }}}) {
        SCOPED_TRACE(c.name);
        Model model(1.0f, Vec3());
        FaceGroup& group = addGroup(model, &material);
        // Corners zigzag across the window, the strip's texture running along it.
        auto corner = [&](int i) {
            // x grows with i, so no two corners of a strip coincide and the number of vertices
            // kept must equal the strip's length. y alternates between 0 and 1, and z steps
            // through seven depths from 0 to -6/7.
            return Vec3(float(i) / float(c.strip - 1), float(i % 2), -float(i % 7) / 7.0f);
        };
        // A strip of n corners gives n - 2 triangles: 2 for the quad, 69998 for the long strip.
        // Neighbouring triangles have two corners in common.
        for (int i = 0; i + 2 < c.strip; ++i) {
            Face& face = addFace(model, group, corner(i), corner(i + 1), corner(i + 2));
            for (int k = 0; k < 3; ++k) {
                // Depends on i + k alone, so a corner has the same texture coordinate in each face
                // that uses it. Position and normal follow from i + k as well; if any of them
                // differed between faces, the corners could not be merged. The numbers are pushed
                // in step with the corners, three to a face.
                face.texCoords[k] = {float(i + k) / float(c.strip - 1), float((i + k) % 2)};
                if (c.number) group.cornerIds.push_back(c.number(i + k));
            }
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
        glBegin(GL_TRIANGLES);
        for (const Face* face : group.faces)
            for (int k = 0; k < 3; ++k) {
                glTexCoord2f(face->texCoords[k].u, face->texCoords[k].v);
                glVertex3f(face->positions[k].x, face->positions[k].y, face->positions[k].z);
            }
        glEnd();
        // The reference picture: each face's corners sent one by one, without buffers or indices.
        const std::vector<unsigned char> expected = readFrame();

        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        resetCounters();
        model.draw();
        EXPECT_TRUE(readFrame() == expected) << "the pixels differ";
        // A long strip is handed to the driver in pieces, and counted once.
        EXPECT_EQ(engine.polygonsRendered, int32_t(group.faces.size()));
        EXPECT_TRUE(group.cornerIds.empty()) << "the numbers went into the indices";
        // The quad has six face corners but four vertices. At 12 bytes a position that is 48 bytes
        // instead of 72, and its six two-byte indices take 12.
        EXPECT_EQ(group.vertexCount, uint32_t(c.strip));
        EXPECT_EQ(group.indexBytes, c.indexBytes);
        ASSERT_NE(group.indexBuffer, 0u);
        EXPECT_EQ(bufferSize(group.vertexBuffer), 12 * c.strip);
        // The first two vertices are the strip's first two corners, which shows that vertices are
        // stored in the order they are first met.
        EXPECT_EQ(bufferContents(group.vertexBuffer, 6),
                  (std::vector<float>{corner(0).x, corner(0).y, corner(0).z, corner(1).x,
                                      corner(1).y, corner(1).z}));
        glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, group.indexBuffer);
        GLint indexSize = 0;
        glGetBufferParameterivARB(GL_ELEMENT_ARRAY_BUFFER_ARB, GL_BUFFER_SIZE_ARB, &indexSize);
        EXPECT_EQ(indexSize, GLint(3 * group.faces.size() * c.indexBytes));
        // Each corner's index names a vertex at the corner's place.
        const auto* indices = static_cast<const unsigned char*>(
            glMapBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, GL_READ_ONLY_ARB));
        ASSERT_NE(indices, nullptr);
        // This maps and unmaps the array buffer while the index buffer is still mapped. The two
        // are bound to different targets, so `indices` stays valid.
        const std::vector<float> positions = bufferContents(group.vertexBuffer, 3 * c.strip);
        size_t misplaced = 0;
        // k runs over the face corners: k 4 is corner 1 of face 1. An index past the last vertex
        // is counted as misplaced before it can be used to read `positions`. The faults are added
        // up and checked once, as a long strip has 209994 indices.
        for (size_t k = 0; k < 3 * group.faces.size(); ++k) {
            uint32_t at = 0;
            if (c.indexBytes == 2) {
                uint16_t narrow;
                std::memcpy(&narrow, indices + 2 * k, 2);
                at = narrow;
            } else {
                std::memcpy(&at, indices + 4 * k, 4);
            }
            const Vec3& p = group.faces[k / 3]->positions[k % 3];
            misplaced += at >= uint32_t(c.strip) || !(Vec3(positions[3 * at], positions[3 * at + 1],
                                                           positions[3 * at + 2]) == p);
        }
        EXPECT_EQ(misplaced, 0u);
        // The unmap acts on the buffer bound at that moment, so it has to come before the binding
        // is cleared. A buffer left bound here would make later draws take their index pointers as
        // offsets into it.
        glUnmapBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB);
        glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
        model.releaseGlObjects();

        // Built again, without the numbers, the corners are compared: the same pixels.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // After the release the group has no buffers, so this draw builds them anew. The corner
        // numbers were used up by the first build, which leaves comparing as the way to find
        // shared corners, and the vertex count must come out the same.
        model.draw();
        EXPECT_TRUE(readFrame() == expected) << "the pixels differ when built again";
        EXPECT_EQ(group.vertexCount, uint32_t(c.strip));
        model.releaseGlObjects();
    }
    glDeleteTextures(1, &texture);
}

// An untextured corner without a normal of its own is lit by its face's, whatever its
// number says: a fan of faces about one such corner, each tilted its own way, draws as
// it draws with its corners compared.
TEST_F(ModelDraw, ANumberedCornerWithoutANormalIsLitByEachOfItsFaces) {
    LightSource light;
    light.position[0] = -2.0f;
    light.position[1] = 3.0f;
    light.position[2] = 4.0f;
    engine.light = &light;
    Material grey;
    grey.diffuse = Colour{0.8f, 0.8f, 0.8f, 1.0f};
    // Builds six triangles round a middle corner. The rim's height alternates between 1 and 0, and
    // a face's q is the next face's p, so the rim is closed but neighbouring faces tilt
    // differently. The last face, i 5, gets the numbers 0, 6 and 1, which joins it to the first.
    auto fan = [&](Model& model, bool numbered) {
        FaceGroup& group = addGroup(model, &grey);
        const Vec3 middle(0.5f, 0.5f, 0.5f);
        for (int i = 0; i < 6; ++i) {
            const double a = radians(60.0 * i), b = radians(60.0 * (i + 1));
            const Vec3 p(0.5f + 0.45f * float(std::cos(a)), 0.5f + 0.45f * float(std::sin(a)),
                         i % 2 ? 0.0f : 1.0f);
            const Vec3 q(0.5f + 0.45f * float(std::cos(b)), 0.5f + 0.45f * float(std::sin(b)),
                         i % 2 ? 1.0f : 0.0f);
            Face& face = addFace(model, group, middle, p, q);
            // Clears the normals that addFace derived from the positions, as a zero normal is what
            // marks a corner as having none.
            for (Vec3& n : face.normals)
                n = Vec3();
            if (numbered)
                group.cornerIds.insert(group.cornerIds.end(),
                                       {0, uint32_t(1 + i), uint32_t(1 + (i + 1) % 6)});
        }
        return &group;
    };
    viewUnitSquare();
    glColor4f(1, 1, 1, 1);
    std::vector<unsigned char> frames[2];
    uint32_t corners[2] = {0, 0};
    // The flag doubles as the index: slot 0 holds the fan whose corners are compared, slot 1 the
    // numbered one.
    for (bool numbered : {false, true}) {
        Model model(1.0f, Vec3());
        const FaceGroup* group = fan(model, numbered);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        model.draw();
        frames[numbered] = readFrame();
        corners[numbered] = group->vertexCount;
        model.releaseGlObjects();
    }
    EXPECT_TRUE(frames[0] == frames[1]) << "the pixels differ";
    // Going by number alone would leave seven vertices, one for the middle and six for the rim,
    // and faces of different tilt would share a normal. Equal counts show that the numbers did not
    // merge corners that comparing keeps apart.
    EXPECT_EQ(corners[1], corners[0]);
    glDeleteLists(light.displayList, 1);
    // The light is local to the test, so the engine must let go of it before it goes out of scope.
    engine.light = nullptr;
}

TEST_F(ModelDraw, AGroupWithoutFacesUploadsEmptyBuffersAndStillBindsItsTexture) {
    GLuint textures[2];
    glGenTextures(2, textures);
    Material first, second;
    first.textureId = static_cast<int32_t>(textures[0]);
    second.textureId = static_cast<int32_t>(textures[1]);
    Model model(1.0f, Vec3());
    FaceGroup& filled = addGroup(model, &first);
    addFace(model, filled, Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0));
    FaceGroup& empty = addGroup(model, &second);
    resetCounters();

    // The empty group adds no polygon but does add a texture switch, and its texture is the one
    // left bound. Its buffers get names and a size of 0, which bufferSize keeps apart from its own
    // -1 for a failed query.
    model.draw();

    EXPECT_EQ(engine.polygonsRendered, 1);
    EXPECT_EQ(engine.textureSwitches, 2);
    EXPECT_EQ(boundTexture(), static_cast<GLint>(textures[1]));
    ASSERT_TRUE(empty.buffersBuilt);
    EXPECT_NE(empty.vertexBuffer, 0u);
    EXPECT_EQ(bufferSize(empty.vertexBuffer), 0);
    EXPECT_EQ(bufferSize(empty.normalBuffer), 0);
    EXPECT_EQ(bufferSize(empty.texCoordBuffer), 0);
}

TEST_F(ModelDraw, ATextureIsBoundWhenTheMaterialObjectChanges) {
    Material a, b, sharesA;
    a.textureId = 3;
    b.textureId = 4;
    sharesA.textureId = 3;
    struct Case {
        const char* name;
        std::vector<Material*> materials;
        int switches;
        GLint lastBound;
    };
    // The material pointers are compared, not the texture ids. Alternating a, b, a, a binds three
    // times because the last two are the same object, while a, sharesA, a also binds three times
    // although texture 3 is meant throughout. A null first material still counts as a change and
    // binds texture 0.
    const Case cases[] = {
        {"one material", {&a, &a, &a}, 1, 3},
        {"alternating", {&a, &b, &a, &a}, 3, 3},
        {"two materials with one texture", {&a, &sharesA, &a}, 3, 3},
        {"no material binds texture 0", {&b, nullptr, nullptr}, 2, 0},
        {"no material first", {nullptr}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model model(1.0f, Vec3());
        for (Material* material : c.materials)
            addFace(model, addGroup(model, material), Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0));
        // Bound beforehand so that a draw which binds nothing cannot pass: none of the cases
        // expects 99 at the end.
        glBindTexture(GL_TEXTURE_2D, 99);
        resetCounters();
        // Called directly, so the groups are drawn in the order the case lists them. Model::draw
        // may sort its visible groups by texture, which would change the number of switches.
        drawGroups(model.groups);
        EXPECT_EQ(engine.textureSwitches, c.switches);
        EXPECT_EQ(engine.polygonsRendered, static_cast<int>(c.materials.size()));
        EXPECT_EQ(boundTexture(), c.lastBound);
    }
}

TEST_F(ModelDraw, VisibleGroupsAreDrawnInTextureOrderWithNoMaterialAsTextureZero) {
    Material textured;
    textured.textureId = 5;
    Model model(1.0f, Vec3());
    // The tree lists the upper slab first; sorting must put the untextured group first.
    addFace(model, addGroup(model, &textured), Vec3(0, 0, 16), Vec3(1, 0, 16), Vec3(0, 1, 16));
    addFace(model, addGroup(model, nullptr), Vec3(0, 0, 1), Vec3(1, 0, 1), Vec3(0, 1, 1));
    model.buildBsp();
    viewSlab(17, -1);
    resetCounters();

    model.draw();

    EXPECT_EQ(engine.textureSwitches, 2);
    // In the tree's order the untextured group would come last and leave texture 0 bound. Texture
    // 5 at the end shows that it was drawn first.
    EXPECT_EQ(boundTexture(), 5);
}

TEST_F(ModelDraw, CulledDrawsStopAllocatingAfterTheFirst) {
    Material one, two;
    one.textureId = 1;
    two.textureId = 2;
    Model model(1.0f, Vec3());
    FaceGroup& first = addGroup(model, &one);
    FaceGroup& second = addGroup(model, &two);
    // The faces alternate between the two materials, and each spans one unit of height, from z +
    // 0.5 to z + 1.5. The view from 12.5 down to 3.5 leaves faces out at both ends.
    for (int z = 0; z < 16; ++z) {
        FaceGroup& group = z % 2 ? first : second;
        addFace(model, group, Vec3(0, 0, z + 0.5f), Vec3(1, 0, z + 0.5f), Vec3(0, 1, z + 1.5f));
    }
    model.buildBsp();
    viewSlab(12.5f, 3.5f);
    // The uncounted first draw builds the buffers of the groups in view and lets the draw's
    // working storage grow to its size. The view does not change afterwards, so the hundred draws
    // that follow have no reason to allocate.
    model.draw();

    resetCounters();
    startCountingAllocations();
    for (int i = 0; i < 100; ++i)
        model.draw();
    // Counting stops before the first check, so that anything the test macros allocate is not
    // counted.
    size_t allocations = stopCountingAllocations();

    EXPECT_EQ(allocations, 0u);
    // The view takes some slabs and not others, so the walk really culled.
    size_t allFaces = 0;
    // The counters run on over the hundred draws, so the upper bound is a hundred times the faces
    // in all leaves. Staying below it proves that some leaves were skipped, and being above 0 that
    // some were drawn.
    for (const FaceGroup* group : leafGroups(model))
        allFaces += group->faces.size();
    EXPECT_GT(engine.polygonsRendered, 0);
    EXPECT_LT(engine.polygonsRendered, 100 * static_cast<int>(allFaces));
}

GlProcLookup realLookup = nullptr;

// Two overlapping quads at different depths, one of an RGB texture and one of an RGBA
// texture whose alpha runs from 0 to 1, filtered linearly so that its edges blend.
struct TwoTextureScene {
    GLuint textures[2] = {};
    // The groups keep pointers to these materials. They are declared before the model, so they are
    // destroyed after it.
    Material opaque, translucent;
    Model model{1.0f, Vec3()};

    TwoTextureScene() {
        static const unsigned char rgb[2 * 2 * 3] = {200, 30, 30,  30, 200, 30,
                                                     30,  30, 200, 90, 90,  0};
        static const unsigned char rgba[4 * 4 * 4] = {
            255, 255, 255, 0,   255, 0,   0,   60,  0,   255, 0,   120, 0,   0,   255, 130,
            255, 255, 0,   140, 0,   255, 255, 200, 255, 0,   255, 255, 90,  90,  90,  255,
            10,  20,  30,  0,   40,  50,  60,  255, 70,  80,  90,  127, 100, 110, 120, 129,
            130, 140, 150, 255, 160, 170, 180, 10,  190, 200, 210, 250, 220, 230, 240, 0};
        glGenTextures(2, textures);
        glBindTexture(GL_TEXTURE_2D, textures[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // A row of the RGB texture is 6 bytes. Under the default alignment of 4, GL would step 8
        // bytes from row to row, shifting the second row and reading past the 12 bytes of the
        // array. The default is put back for the RGBA upload and for later ones.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, 3, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glBindTexture(GL_TEXTURE_2D, textures[1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, 4, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        opaque.textureId = static_cast<int32_t>(textures[0]);
        translucent.textureId = static_cast<int32_t>(textures[1]);
        // As the loader records an image without an alpha channel.
        opaque.textureOpaque = true;
        // The translucent quad in front first, then the opaque one behind it, then
        // the translucent one again behind both: every order of the depth test shows.
        addQuad(&translucent, -0.6f, -0.5f, 0.4f, 0.6f, 0.5f);
        addQuad(&opaque, -0.3f, -0.8f, 0.8f, 0.3f, 0.0f);
        addQuad(&translucent, -0.9f, -0.2f, 0.1f, 0.9f, -0.5f);
    }
    ~TwoTextureScene() { glDeleteTextures(2, textures); }

    // Splits the rectangle along the diagonal from (x0, y0) to (x1, y1). The texture coordinates
    // that addFace derived from the positions are replaced, so that the whole texture spans the
    // quad whatever its size.
    void addQuad(Material* material, float x0, float y0, float x1, float y1, float z) {
        FaceGroup& group = ::addGroup(model, material);
        Face& a = ::addFace(model, group, Vec3(x0, y0, z), Vec3(x1, y0, z), Vec3(x1, y1, z));
        Face& b = ::addFace(model, group, Vec3(x0, y0, z), Vec3(x1, y1, z), Vec3(x0, y1, z));
        const TexCoord uv[2][3] = {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 1}}};
        for (int k = 0; k < 3; ++k) {
            a.texCoords[k] = uv[0][k];
            b.texCoords[k] = uv[1][k];
        }
    }

    // The same triangles in the same order, one glBegin per group, with the state the
    // caller set left as it is.
    void drawImmediately() const {
        for (const FaceGroup* group : model.groups) {
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(group->material->textureId));
            glBegin(GL_TRIANGLES);
            for (const Face* face : group->faces)
                for (int k = 0; k < 3; ++k) {
                    glTexCoord2f(face->texCoords[k].u, face->texCoords[k].v);
                    glVertex3f(face->positions[k].x, face->positions[k].y, face->positions[k].z);
                }
            glEnd();
        }
    }
};

TEST_F(ModelDraw, OpaqueAndTranslucentGroupsDrawWhatTheFixedStateDraws) {
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    TwoTextureScene scene;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    struct ColourCase {
        const char* name;
        GLfloat colour[4];
    } cases[] = {
        {"the scene's white", {1, 1, 1, 1}},
        {"the occluders' black", {0, 0, 0, 1}},
        {"a colour the alpha test cuts away", {1, 1, 1, 0.4f}},
        {"a colour the alpha test lets through, blended", {1, 1, 1, 0.7f}},
        {"a grey that keeps the texture's colour", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the colour for both drawings of the case, so that they differ in the route alone.
        setDrawColour({c.colour[0], c.colour[1], c.colour[2], c.colour[3]});
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
        scene.drawImmediately();
        const std::vector<unsigned char> expected = readFrame();

        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.model.draw();
        EXPECT_TRUE(readFrame() == expected) << "the pixels differ";
        // The next case's drawImmediately relies on alpha test, blending and texturing as it finds
        // them. If a draw switched one of them off for a group and left it off, the next reference
        // picture would be wrong as well, so the state is checked here.
        EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    }
    setDrawColour({1, 1, 1, 1});
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
}

// Stands in for the driver's lookup: three buffer functions come back null and other names go on
// to realLookup, which has to be set by then.
void* lookupWithoutBufferObjects(const char* name) {
    for (const char* missing : {"glGenBuffersARB", "glBindBufferARB", "glBufferDataARB"})
        if (std::strcmp(name, missing) == 0) return nullptr;
    return realLookup(name);
}

// Draws a lit, textured model across the window and reads the frame back.
std::vector<unsigned char> renderLitTexturedModel() {
    static const unsigned char texels[4 * 4 * 4] = {
        255, 0,   0,   255, 0,   255, 0,   255, 0,   0,   255, 255, 255, 255, 0,   255,
        0,   255, 255, 255, 255, 0,   255, 255, 128, 128, 128, 255, 255, 255, 255, 255,
        64,  0,   0,   255, 0,   64,  0,   255, 0,   0,   64,  255, 64,  64,  0,   255,
        0,   64,  64,  255, 64,  0,   64,  255, 200, 100, 50,  255, 50,  100, 200, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    Material material;
    material.textureId = static_cast<int32_t>(texture);

    Model model(1.0f, Vec3());
    FaceGroup& group = addGroup(model, &material);
    // The faces have the corners at (0.9, 0.1) and (0.1, 0.9) in common. addFace derives normals
    // and texture coordinates from the position, so these corners agree in full and can be merged.
    // Together the faces cover the square from 0.1 to 0.9.
    addFace(model, group, Vec3(0.1f, 0.1f, 0.3f), Vec3(0.9f, 0.1f, 0.6f), Vec3(0.1f, 0.9f, 0.9f));
    addFace(model, group, Vec3(0.9f, 0.9f, 0.2f), Vec3(0.9f, 0.1f, 0.6f), Vec3(0.1f, 0.9f, 0.9f));

    viewUnitSquare();
    const GLfloat light[4] = {1, 1, 1, 0};
    // GL transforms a light's position by the modelview matrix current at this call, so it follows
    // viewUnitSquare, which leaves the identity. The fourth component 0 makes it a directional
    // light.
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    model.draw();
    glDisable(GL_LIGHTING);

    std::vector<unsigned char> pixels(1024 * 768 * 4);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const bool buffers = Engine::engine->bufferObjectsSupported;
    // Checked on each call, so a caller that changes the driver or the layout also proves which
    // route the draw took. Without buffer objects there are no buffers and the arrays stay in
    // client memory. In the interleaved layout the normals have no buffer of their own.
    EXPECT_EQ(group.vertexBuffer != 0, buffers);
    EXPECT_EQ(group.normalBuffer != 0, buffers && !interleavedGroupBuffers);
    // The two faces share two corners: four corners of eight floats, six indices.
    EXPECT_EQ(group.clientArrays.size(), buffers ? 0u : 32u);
    EXPECT_EQ(group.clientIndices.size(), buffers ? 0u : 6u);
    return pixels;
}

TEST_F(ModelDraw, WithoutBufferObjectsGroupsDrawFromMemoryWithTheSamePixels) {
    std::vector<unsigned char> fromBuffers = renderLitTexturedModel();
    size_t drawn = 0;
    // Counts the pixels unlike the corner pixel, which is background because the model starts at
    // 0.1. Without this check two blank frames would compare as equal and the test would prove
    // nothing.
    for (size_t i = 0; i < fromBuffers.size(); i += 4)
        drawn += std::memcmp(&fromBuffers[i], &fromBuffers[0], 4) != 0;
    EXPECT_GT(drawn, 100000u) << "the model should cover much of the window";

    // A driver without the extension would have no buffer bound either.
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    realLookup = glProcLookup;
    glProcLookup = lookupWithoutBufferObjects;
    // The functions found earlier have to be forgotten first; the detection then asks the replaced
    // lookup and gets null for the three names.
    resetEntryPoints();
    detectExtensions();
    ASSERT_EQ(glGenBuffersARB, nullptr);
    std::vector<unsigned char> fromMemory = renderLitTexturedModel();
    glProcLookup = realLookup;
    resetEntryPoints();
    detectExtensions();

    EXPECT_TRUE(fromMemory == fromBuffers);
}

TEST_F(ModelDraw, ADriverSaidToLackBufferObjectsIsNotDrawnThroughTheOnesItHas) {
    const std::vector<unsigned char> fromBuffers = renderLitTexturedModel();
    // Only the functions drawing never calls are missing: the three it calls are found,
    // and the line says the extension is not supported.
    for (const char* missing :
         {"glMapBufferARB", "glUnmapBufferARB", "glGetBufferParameterivARB"}) {
        SCOPED_TRACE(missing);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
        std::vector<unsigned char> pixels;
        {
            // The inner block limits the driver's lack to this one drawing. Detection runs inside
            // it to notice the lack and again after it, so that the next round starts with full
            // support.
            DriverWithout driver({missing});
            testing::internal::CaptureStdout();
            detectExtensions();
            const std::string lines = testing::internal::GetCapturedStdout();
            EXPECT_NE(lines.find("does NOT support GL_ARB_vertex_buffer_object"),
                      std::string::npos);
            // The function is there while the flag says unsupported, so a draw that tested the
            // pointer instead of the flag would use buffers. The checks in renderLitTexturedModel
            // would then fail, as they expect none.
            ASSERT_NE(glGenBuffersARB, nullptr);
            EXPECT_FALSE(engine.bufferObjectsSupported);
            pixels = renderLitTexturedModel();
        }
        detectExtensions();
        EXPECT_TRUE(pixels == fromBuffers);
    }
}

TEST_F(ModelDraw, InterleavedBuffersHoldEveryAttributeInOneAndDrawTheSamePixels) {
    const std::vector<unsigned char> separate = renderLitTexturedModel();
    interleavedGroupBuffers = true;
    const std::vector<unsigned char> interleaved = renderLitTexturedModel();
    // The switch is global and has to be turned off again, or later tests that look into separate
    // buffers would find the interleaved layout.
    interleavedGroupBuffers = false;
    EXPECT_TRUE(interleaved == separate);
}

// Three quads of one untextured material side by side along the bottom of the window,
// the light straight in front of them: facing it, turned away from it, and without
// normals (wound counter-clockwise towards the light); and a quad facing the light
// without a material above the first. The RGB of the window at each quad's middle,
// drawn in `colour`.
struct ShadedQuads {
    unsigned char facing[3], away[3], withoutNormals[3], withoutMaterial[3];
};

ShadedQuads drawShadedQuads(const GLfloat colour[4]) {
    Material material;
    material.diffuse = Colour{0.8f, 0.4f, 0.2f, 1.0f};
    Model model(1.0f, Vec3());
    FaceGroup& shaded = addGroup(model, &material);
    FaceGroup& bare = addGroup(model, nullptr);
    // The corners run counter-clockwise as seen from +z, where the light is, so the face's own
    // normal points at it. The given normal replaces the one from addFace; a zero normal leaves
    // the corner without one.
    auto quad = [&](FaceGroup& group, float x0, float y0, float x1, float y1, Vec3 normal) {
        const Vec3 a(x0, y0, 0), b(x1, y0, 0), c(x1, y1, 0), d(x0, y1, 0);
        for (Face* face : {&addFace(model, group, a, b, c), &addFace(model, group, a, c, d)})
            for (Vec3& n : face->normals)
                n = normal;
    };
    // This normal is two units long, yet the quad is later expected to match the one without
    // normals, so its length must not affect the shading.
    quad(shaded, 0.0f, 0.0f, 0.3f, 0.5f, Vec3(0, 0, 2));
    quad(shaded, 0.35f, 0.0f, 0.65f, 0.5f, Vec3(0, 0, -1));
    quad(shaded, 0.7f, 0.0f, 1.0f, 0.5f, Vec3());
    quad(bare, 0.0f, 0.55f, 0.3f, 1.0f, Vec3(0, 0, 1));

    viewUnitSquare();
    setDrawColour({colour[0], colour[1], colour[2], colour[3]});
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    model.draw();
    const std::vector<unsigned char> frame = readFrame();
    glClearColor(kClearColour[0], kClearColour[1], kClearColour[2], kClearColour[3]);
    // After a draw with a colour array enabled GL leaves the current colour undefined, so the draw
    // has to turn the array off and set the colour again. Otherwise the next thing drawn would
    // take on a stray colour.
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    GLfloat after[4];
    glGetFloatv(GL_CURRENT_COLOR, after);
    EXPECT_TRUE(std::equal(after, after + 4, colour)) << "the colour of the draw is kept";
    model.releaseGlObjects();

    ShadedQuads seen;
    auto at = [&](float x, float y, unsigned char* rgb) {
        // The frame has three bytes per pixel and its top row first, while y here grows upwards,
        // hence 1 - y. For (0.15, 0.25) that is row 576 and column 153, the middle of the first
        // quad.
        const size_t row = size_t((1.0f - y) * 768), column = size_t(x * 1024);
        std::memcpy(rgb, &frame[(row * 1024 + column) * 3], 3);
    };
    at(0.15f, 0.25f, seen.facing);
    at(0.5f, 0.25f, seen.away);
    at(0.85f, 0.25f, seen.withoutNormals);
    at(0.15f, 0.8f, seen.withoutMaterial);
    return seen;
}

void expectRgb(const unsigned char* rgb, int r, int g, int b, const char* what) {
    EXPECT_NEAR(rgb[0], r, 2) << what;
    EXPECT_NEAR(rgb[1], g, 2) << what;
    EXPECT_NEAR(rgb[2], b, 2) << what;
}

TEST_F(ModelDraw, UntexturedMaterialsDrawInTheirKdColourShadedByTheLightAndBlackInBlack) {
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    LightSource light;
    // The light stands centrally in front and so far off that its rays are nearly parallel, so a
    // quad's place in the window hardly affects its shade.
    light.position[0] = 0.5f;
    light.position[1] = 0.5f;
    light.position[2] = 1000.0f;
    engine.light = &light;
    const GLfloat white[4] = {1, 1, 1, 1}, black[4] = {0, 0, 0, 1};
    for (bool bufferObjects : {true, false}) {
        SCOPED_TRACE(bufferObjects ? "from buffer objects" : "from memory");
        // The second pass draws from client memory. The real lookup is put back at the end of the
        // same pass, so the code after the loop has full support again.
        if (!bufferObjects) {
            glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
            realLookup = glProcLookup;
            glProcLookup = lookupWithoutBufferObjects;
            resetEntryPoints();
            detectExtensions();
        }
        // In the Kd colour (0.8, 0.4, 0.2): facing the light and the view about as bright
        // as it, turned from both darker but not black.
        const ShadedQuads lit = drawShadedQuads(white);
        // Checks brightness and hue separately: red has to lie in the range, and green and blue
        // must follow it as 0.8 : 0.4 : 0.2. A red of 200 calls for about 100 and 50. Full Kd red
        // would be 204, so the 102 allowed for the quad turned away is half of that.
        auto expectKdColour = [](const unsigned char* rgb, int least, int most, const char* what) {
            EXPECT_GE(rgb[0], least) << what;
            EXPECT_LE(rgb[0], most) << what;
            EXPECT_NEAR(rgb[1], rgb[0] / 2.0, 2) << what;
            EXPECT_NEAR(rgb[2], rgb[0] / 4.0, 2) << what;
        };
        expectKdColour(lit.facing, 175, 255, "facing the light and the view");
        expectKdColour(lit.away, 20, 102, "turned away from both");
        expectRgb(lit.withoutNormals, lit.facing[0], lit.facing[1], lit.facing[2],
                  "without normals: lit by the face's own");
        EXPECT_GE(lit.withoutMaterial[0], 175) << "without a material: light grey";
        EXPECT_EQ(lit.withoutMaterial[0], lit.withoutMaterial[2]);
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING)) << "the light is for the untextured groups alone";

        // Black must win over the material colours and the light alike, also where the normals or
        // the material are missing.
        const ShadedQuads occluders = drawShadedQuads(black);
        for (const unsigned char* rgb : {occluders.facing, occluders.away, occluders.withoutNormals,
                                         occluders.withoutMaterial})
            expectRgb(rgb, 0, 0, 0, "the occluders' black");
        if (!bufferObjects) {
            glProcLookup = realLookup;
            resetEntryPoints();
            detectExtensions();
        }
    }
    setDrawColour({1, 1, 1, 1});
    glDeleteLists(light.displayList, 1);
    engine.light = nullptr;
}

// A group holding the faces of several untextured materials, as a model of one's own has
// them merged, draws each face in its own material's colour.
TEST_F(ModelDraw, AMergedGroupDrawsEachFaceInItsMaterialsColour) {
    LightSource light;
    light.position[0] = 0.5f;
    light.position[1] = 0.5f;
    light.position[2] = 1000.0f;
    engine.light = &light;
    Material red, blue;
    red.diffuse = Colour{1.0f, 0.0f, 0.0f, 1.0f};
    blue.diffuse = Colour{0.0f, 0.0f, 1.0f, 1.0f};
    Model model(1.0f, Vec3());
    FaceGroup& group = addGroup(model, &red);
    auto quad = [&](float x0, float x1) {
        const Vec3 a(x0, 0, 0), b(x1, 0, 0), c(x1, 1, 0), d(x0, 1, 0);
        for (Face* face : {&addFace(model, group, a, b, c), &addFace(model, group, a, c, d)})
            for (Vec3& n : face->normals)
                n = Vec3(0, 0, 1);
    };
    quad(0.0f, 0.45f);
    // Applies to the faces added after it, so its place between the two quads is what gives them
    // different materials. The group itself stays one.
    group.useMaterial(&blue);
    quad(0.55f, 1.0f);

    viewUnitSquare();
    glColor4f(1, 1, 1, 1);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    model.draw();
    const std::vector<unsigned char> frame = readFrame();
    glClearColor(0.2f, 0.2f, 0.28f, 1.0f);
    model.releaseGlObjects();
    // The row is the middle of the window, 384, and x 0.2 gives column 204. Both points lie well
    // clear of the gap between the quads, from 0.45 to 0.55.
    auto at = [&](float x) { return &frame[(size_t(0.5f * 768) * 1024 + size_t(x * 1024)) * 3]; };
    const unsigned char* first = at(0.2f);
    const unsigned char* second = at(0.8f);
    EXPECT_GT(first[0], 100);
    EXPECT_EQ(first[2], 0) << "the first material's faces in its red";
    EXPECT_GT(second[2], 100);
    EXPECT_EQ(second[0], 0) << "the second material's faces in its blue";
    // The counter is not reset in this test; it starts fresh with the fixture's engine.
    EXPECT_EQ(engine.textureSwitches, 1) << "one group, one texture";
    glDeleteLists(light.displayList, 1);
    engine.light = nullptr;
}

// A red cube of one untextured material seen as the start view of a model sees it
// (from kStartYaw, 23 degrees above): the three sides in view each show a shade of their
// own, also with the scene's light on any side of it.
TEST_F(ModelDraw, TheSidesOfAnUntexturedCubeInViewDifferClearlyWhereverTheLightIs) {
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    Material red;
    red.diffuse = Colour{0.9f, 0.1f, 0.1f, 1.0f};
    Model cube(1.0f, Vec3());
    FaceGroup& group = addGroup(cube, &red);
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // The side's corners about its middle, n * 0.5 out from the cube's centre.
        const Vec3 a = std::fabs(n.y) > 0 ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        // With a perpendicular to n, a cross b gives n back. The corners below therefore run
        // counter-clockwise as seen from outside the cube, on all six sides.
        const Vec3 b = n.cross(a);
        const Vec3 mid = n * 0.5f;
        const Vec3 p[4] = {mid - a * 0.5f - b * 0.5f, mid + a * 0.5f - b * 0.5f,
                           mid + a * 0.5f + b * 0.5f, mid - a * 0.5f + b * 0.5f};
        for (Face* face :
             {&addFace(cube, group, p[0], p[1], p[2]), &addFace(cube, group, p[0], p[2], p[3])})
            for (Vec3& normal : face->normals)
                normal = n;
    }
    const double yaw = radians(kStartYaw), pitch = radians(23);
    // A unit vector from the cube's centre to the eye: the yaw turns from +z towards +x, and the
    // pitch of 23 degrees lifts it above the horizon.
    const Vec3 toEye(float(std::cos(pitch) * std::sin(yaw)), float(std::sin(pitch)),
                     float(std::cos(pitch) * std::cos(yaw)));
    const Vec3 eye = toEye * 4.0f;
    // The view direction crossed with up gives the eye's right. `level` is the direction to the
    // eye with its height taken out, so that the light can be put in front or behind without
    // rising.
    const Vec3 right = Vec3(0, 0, 0).operator-(toEye).cross(Vec3(0, 1, 0)).normalised();
    const Vec3 level = Vec3(toEye.x, 0, toEye.z).normalised();
    // Where the light stands, seen from the eye.
    const struct {
        const char* name;
        Vec3 towards;
    } sides[] = {{"behind and above, as a model's view has it", level * -1.0f + Vec3(0, 0.6f, 0)},
                 {"behind", level * -1.0f},
                 {"in front", level},
                 {"left", right * -1.0f},
                 {"right", right},
                 {"above", Vec3(0, 1, 0)}};
    // The middles of the sides the eye sees: the top, the front (+z) and the right (+x).
    const Vec3 seen[3] = {{0, 0.5f, 0}, {0, 0, 0.5f}, {0.5f, 0, 0}};
    LightSource light;
    // The engine holds a pointer, so moving `light` in the loop is enough for the next draw to see
    // it. It is cleared at the end, before the light goes out of scope.
    engine.light = &light;
    for (const auto& side : sides) {
        SCOPED_TRACE(side.name);
        // Each direction is brought to the same distance of 20, so the cases differ just in where
        // the light comes from.
        const Vec3 at = side.towards.normalised() * 20.0f;
        std::copy(&at.x, &at.x + 3, light.position);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(55.0, 4.0 / 3.0, 0.5, 50.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(eye.x, eye.y, eye.z, 0, 0, 0, 0, 1, 0);
        glColor4f(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        cube.draw();
        const std::vector<unsigned char> frame = readFrame();
        GLdouble modelview[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        int levels[3];
        for (int i = 0; i < 3; ++i) {
            GLdouble x, y, z;
            // Finds the pixel where the middle of a side was drawn, using the matrices still in
            // place after the draw. Window y counts up from the bottom while the frame starts with
            // its top row, hence 767 - y.
            gluProject(seen[i].x, seen[i].y, seen[i].z, modelview, projection, viewport, &x, &y,
                       &z);
            const unsigned char* rgb = &frame[((767 - size_t(y)) * 1024 + size_t(x)) * 3];
            EXPECT_GT(rgb[0], 2 * rgb[1]) << "red";
            levels[i] = rgb[0] + rgb[1] + rgb[2];
        }
        // (i + 1) % 3 goes round the three sides, so the pairs are 0 and 1, 1 and 2, 2 and 0. The
        // levels are sums of three channels and run up to 765; two sides closer than 30 would blur
        // into one shape.
        for (int i = 0; i < 3; ++i)
            EXPECT_GE(std::abs(levels[i] - levels[(i + 1) % 3]), 30)
                << "sides " << i << " and " << (i + 1) % 3 << ": " << levels[i] << " and "
                << levels[(i + 1) % 3] << " of R+G+B";
    }
    cube.releaseGlObjects();
    glDeleteLists(light.displayList, 1);
    engine.light = nullptr;
}

} // namespace
