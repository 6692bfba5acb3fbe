/*
 * Checks toGlslEs100(), which turns desktop GLSL source into source for GLSL ES 1.00. The table
 * gives exact input and output for small sources, and the second test runs the shaders the program
 * ships through the same function.
 */
#include "gl/glsl_es.h"

#include "support/read_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(GlslEs, DropsTheVersionAndEnablesDerivativesWhereTheyAreTaken) {
    struct Case {
        const char* source;
        const char* es;
    };
    // The text of the version line goes but its line feed stays, so later lines keep their
    // numbers. The derivatives line takes the freed place, or is put in front when there was no
    // version line. Names such as dFdxy and mydFdy do not count as derivatives.
    const Case cases[] = {
        {"#version 110\nvoid main() { x = dFdx(y); }\n",
         "#extension GL_OES_standard_derivatives : enable\nvoid main() { x = dFdx(y); }\n"},
        {"#version 110\n\nvoid main() {}\n", "\n\nvoid main() {}\n"},
        {" # version 110\nvoid main() {}", "\nvoid main() {}"},
        {"void main() { x = fwidth(y); }\n",
         "#extension GL_OES_standard_derivatives : enable\nvoid main() { x = fwidth(y); }\n"},
        {"#version 110\nfloat dFdxy; float mydFdy;\n", "\nfloat dFdxy; float mydFdy;\n"},
        {"#define VERSION 110\n", "#define VERSION 110\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toGlslEs100(c.source), c.es) << c.source;
}

TEST(GlslEs, KeepsTheLinesOfTheShippedShaders) {
    for (const char* file :
         {"ressources/frag_simpleTexture.glsl", "ressources/vert_simpleTexture.glsl"}) {
        const std::string source = readFile(std::string(QUORVEL_SOURCE_DIR) + "/" + file);
        ASSERT_FALSE(source.empty()) << file;
        const std::string es = toGlslEs100(source);
        EXPECT_EQ(std::count(es.begin(), es.end(), '\n'),
                  std::count(source.begin(), source.end(), '\n'))
            << file;
        EXPECT_EQ(es.find("#version"), std::string::npos) << file;
    }
    // rfind with position 0 can match at the very start alone, so a result of 0 means "begins
    // with".
    EXPECT_EQ(toGlslEs100(
                  readFile(std::string(QUORVEL_SOURCE_DIR) + "/ressources/frag_simpleTexture.glsl"))
                  .rfind("#extension GL_OES_standard_derivatives : enable\n", 0),
              0u);
}

} // namespace
