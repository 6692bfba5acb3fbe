#include "gl/gl_capabilities.h"

#include <gtest/gtest.h>

TEST(GlCapabilities, SplitsAtSpacesWithoutEmptyNamesAndSortsBytewise) {
    GlCapabilities caps;
    caps.addExtensions("  GL_b  GL_a GL_B GL_ab ");
    EXPECT_EQ(caps.extensions, (std::vector<std::string>{"GL_B", "GL_a", "GL_ab", "GL_b"}));
}
