/*
 * Checks the way from a shader file to a shader object: reading the source, inserting a prelude
 * after the version line, and compiling with loadShader(). ShaderFiles points the global
 * resourceDirectory at a temporary folder, so loadShader() finds the files a test writes there by
 * their bare names. ShaderLoader adds a GL context and the detected entry points for tests that
 * reach the driver. Output is compared whole, so the wording and order of the loader's messages
 * are part of what is fixed here.
 */
#include "gl/shader_loader.h"

#include "app/engine.h"
#include "app/resources.h"
#include "gl/gl_extensions.h"
#include "gl/gl_proc_lookup.h"
#include "support/gl_test_context.h"
#include "support/in_child.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ShaderFiles : public ::testing::Test {
  protected:
    TemporaryDirectory folder{"shaders"};
    // folder.path and "/".
    std::string directory = folder.path + "/";
    // Taken when the fixture is constructed, before SetUp changes the global. TearDown also runs
    // after a failed assertion in SetUp, and then still has the right value to put back.
    std::string savedDirectory = resourceDirectory;

    void SetUp() override {
        ASSERT_FALSE(folder.path.empty());
        resourceDirectory = directory;
    }
    void TearDown() override { resourceDirectory = savedDirectory; }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(directory + name, std::ios::binary) << text;
    }
};

TEST_F(ShaderFiles, SourceEndsEveryLineWithExactlyOneLineFeed) {
    struct Case {
        const char* file;
        const char* source;
    };
    // CR LF becomes a single line feed and a last line without an end gets one, but an empty file
    // stays empty and gains no line.
    const Case cases[] = {
        {"void main()\n{\n}\n", "void main()\n{\n}\n"},
        {"void main()\n{\n}", "void main()\n{\n}\n"},
        {"\n\n\n", "\n\n\n"},
        {"", ""},
        {"a\r\nb\r\n", "a\nb\n"},
        {"no line end", "no line end\n"},
    };
    for (const Case& c : cases) {
        write("shader.glsl", c.file);
        // Old text in the string shows that reading replaces its contents and does not append,
        // even when the file is empty.
        std::string source = "left over";
        ASSERT_TRUE(readShaderSource(directory + "shader.glsl", source));
        EXPECT_EQ(source, c.source) << "file: " << ::testing::PrintToString(std::string(c.file));
    }
    std::string source;
    EXPECT_FALSE(readShaderSource(directory + "absent.glsl", source));
}

// The prelude goes after the #version line, which must stay first, and a #line gives
// the file's next line its own number (by the rule of the file's version).
TEST(ShaderPrelude, GoesAfterTheVersionLineAndKeepsTheFilesLineNumbers) {
    const std::string prelude = "const float A = 1.0;\n";
    struct Case {
        const char* source;
        const char* expected;
    } cases[] = {
        {"#version 110\nvoid main() {}\n",
         "#version 110\nconst float A = 1.0;\n#line 1\nvoid main() {}\n"},
        {"#version 330\nvoid main() {}\n",
         "#version 330\nconst float A = 1.0;\n#line 2\nvoid main() {}\n"},
        {"void main() {}\n", "const float A = 1.0;\n#line 0\nvoid main() {}\n"},
        {"#version 110", "#version 110\nconst float A = 1.0;\n#line 1\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withPrelude(c.source, prelude), c.expected) << c.source;
    // An empty prelude adds nothing, not even a #line.
    EXPECT_EQ(withPrelude("#version 110\n", ""), "#version 110\n");
}

class ShaderLoader : public ShaderFiles {
  protected:
    Engine engine{Engine::Detached{}};
    void SetUp() override {
        ShaderFiles::SetUp();
        requireGlContext();
        // The order matters: the query needs the context, and detection consults the extension
        // list when it decides which functions to look up. The tests then call GL through the
        // pointers detection stored.
        engine.glCapabilities.query();
        detectExtensions();
        ASSERT_TRUE(engine.shadersSupported);
    }
};

TEST_F(ShaderLoader, CompilesAFileAndNamesItsFullPath) {
    // The source ends without a line feed, so this also takes an unfinished last line through to
    // the compiler.
    write("frag.glsl", "#version 110\nvoid main()\n{\n    gl_FragColor = vec4(1.0);\n}");
    ::testing::internal::CaptureStdout();
    uint32_t shader = loadShader("frag.glsl", GL_FRAGMENT_SHADER_ARB);
    std::fflush(stdout);
    std::string out = ::testing::internal::GetCapturedStdout();
    // Stops the test here on failure, as 0 is not an object the queries below could ask about.
    ASSERT_NE(shader, 0u);
    GLint compiled = 0, type = 0;
    glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
    glGetObjectParameterivARB(shader, GL_OBJECT_SUBTYPE_ARB, &type);
    EXPECT_EQ(compiled, 1);
    EXPECT_EQ(type, GL_FRAGMENT_SHADER_ARB);
    EXPECT_EQ(out, "Loading Shader file:'" + directory + "frag.glsl'.\n");
}

// The path is announced before the file is opened, so a failed load still prints its first line,
// then the failure and the system's reason.
TEST_F(ShaderLoader, MissingFileSaysWhyAndGivesNoShader) {
    ::testing::internal::CaptureStdout();
    uint32_t shader = loadShader("absent.glsl", GL_VERTEX_SHADER_ARB);
    std::fflush(stdout);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(shader, 0u);
    EXPECT_EQ(out, "Loading Shader file:'" + directory + "absent.glsl'.\n" +
                       "Could not load Shader file:'" + directory + "absent.glsl'\n" + directory +
                       "absent.glsl: No such file or directory\n");
}

// A driver that runs out of shader objects: its create function hands back 0.
GLhandleARB APIENTRY refuseShaderObject(GLenum) {
    return 0;
}

TEST_F(ShaderLoader, ObjectThatCannotBeCreatedIsReportedByFileName) {
    write("vert.glsl", "#version 110\nvoid main()\n{\n    gl_Position = ftransform();\n}\n");
    // Replaces the one create function and passes other names on to the real lookup, so detection
    // still finds the shader group complete and the load gets as far as creating the object.
    glProcLookup = [](const char* name) -> void* {
        if (std::string(name) == "glCreateShaderObjectARB")
            return reinterpret_cast<void*>(&refuseShaderObject);
        return lookupGlProcByExtensions(name);
    };
    // Changing the lookup does not touch pointers already stored by SetUp. They have to be cleared
    // and detected again before the refusing function is in use.
    resetEntryPoints();
    detectExtensions();
    ::testing::internal::CaptureStdout();
    uint32_t shader = loadShader("vert.glsl", GL_VERTEX_SHADER_ARB);
    std::fflush(stdout);
    std::string out = ::testing::internal::GetCapturedStdout();
    // TearDown of this fixture restores the directory but not the lookup, so it is done here. Left
    // in place, the refusing function would be picked up by the next test's detection.
    glProcLookup = lookupGlProcByExtensions;
    resetEntryPoints();
    detectExtensions();
    EXPECT_EQ(shader, 0u);
    // This message names the file as it was passed in, without the directory, and ends without a
    // line feed.
    EXPECT_EQ(out, "Loading Shader file:'" + directory + "vert.glsl'.\n" +
                       "Failed creating vertex shader object from file: vert.glsl.");
}

} // namespace

namespace {

// Not a regular file, or one that cannot be read to its end: the lines of a missing file
// with what it is, or the read error, and no shader, so the program runs on as without
// the file. Each load runs in a child, so that a loader that blocks on the FIFO fails
// instead of hanging the test.
TEST_F(ShaderFiles, WhatCannotBeReadWholeCountsAsMissing) {
    ASSERT_EQ(mkfifo((directory + "fifo.glsl").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((directory + "dir.glsl").c_str(), 0700), 0);
    // Reached through the link, this counts as a regular file and opens, but reading at address 0
    // fails. That exercises the read error, which the FIFO and the directory never get to.
    ASSERT_EQ(symlink("/proc/self/mem", (directory + "mem.glsl").c_str()), 0);
    struct Case {
        const char* file;
        const char* between; // printed before the "Could not load" line
        const char* after;   // and after it
    };
    const Case cases[] = {
        {"fifo.glsl", "", "@fifo.glsl: a FIFO, not a regular file\n"},
        {"dir.glsl", "", "@dir.glsl: a directory, not a regular file\n"},
        {"mem.glsl",
         "@mem.glsl:1: read error (Input/output error); the rest of the file is not read\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The child's exit status carries the shader's name, so 0 means no shader was made. This
        // fixture sets up no GL context, so the loads have to fail on the file itself.
        ChildRun run =
            runInChild([&] { return int(loadShader(c.file, GL_VERTEX_SHADER_ARB)); }, 20);
        ASSERT_FALSE(run.timedOut) << "loading blocked";
        EXPECT_EQ(run.status, 0) << "no shader object";
        std::string out = run.out;
        // Swaps the temporary folder's path for "@" wherever it occurs, so the expected text does
        // not depend on the folder's name. The loop ends because "@" cannot contain the path
        // again.
        for (size_t at; (at = out.find(directory)) != std::string::npos;)
            out.replace(at, directory.size(), "@");
        EXPECT_EQ(out, std::string("Loading Shader file:'@") + c.file + "'.\n" + c.between +
                           "Could not load Shader file:'@" + c.file + "'\n" + c.after);
    }
}

} // namespace
