/*
 * Checks how GlCapabilities splits an extension string into a sorted list, how it looks a name up
 * in that list, and what query() records from a live context. The first two tests work on strings
 * alone and need no GL; the last asks for a context before it queries.
 */
#include "gl/gl_capabilities.h"

#include "support/gl_test_context.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(GlCapabilities, SplitsAtSpacesWithoutEmptyNamesAndSortsBytewise) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"GL_b  GL_a ", {"GL_a", "GL_b"}},
        {"   ", {}},
        {"", {}},
        // Upper case sorts before lower case, a prefix before its extensions.
        {" GL_ab GL_a GL_B GL_b", {"GL_B", "GL_a", "GL_ab", "GL_b"}},
    };
    for (const Case& c : cases) {
        GlCapabilities caps;
        caps.addExtensions(c.text);
        EXPECT_EQ(caps.extensions, c.names) << '"' << c.text << '"';
    }
}

TEST(GlCapabilities, VertexBufferObjectNeedsTheWholeName) {
    GlCapabilities caps;
    // One name is a letter too long and the other a letter too short, so a substring or prefix
    // match would wrongly report the extension.
    caps.extensions = {"GL_ARB_vertex_buffer_objects", "GL_ARB_vertex_buffer_objec"};
    EXPECT_FALSE(caps.hasVertexBufferObject());
    caps.extensions.push_back("GL_ARB_vertex_buffer_object");
    EXPECT_TRUE(caps.hasVertexBufferObject());
}

TEST(GlCapabilities, QueryRecordsTheRealContext) {
    requireGlContext();
    GlCapabilities caps;
    // An entry put in beforehand must survive query(), which therefore adds to the list and leaves
    // the whole of it sorted.
    caps.extensions = {"GL_kept_from_before"};
    ASSERT_TRUE(caps.query());
    EXPECT_FALSE(caps.vendor.empty());
    EXPECT_NE(caps.version.find("Mesa"), std::string::npos) << caps.version;
    EXPECT_TRUE(std::is_sorted(caps.extensions.begin(), caps.extensions.end()));
    EXPECT_TRUE(caps.hasVertexBufferObject());
    EXPECT_NE(std::find(caps.extensions.begin(), caps.extensions.end(), "GL_kept_from_before"),
              caps.extensions.end());
    EXPECT_EQ(caps.redBits, 8);
    EXPECT_GE(caps.depthBits, 16);
    EXPECT_GE(caps.maxTextureSize, 1024);
    EXPECT_GE(caps.maxModelviewStackDepth, 32);
}
