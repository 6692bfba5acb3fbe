/*
 * Runs detectExtensions() against a fake driver and checks the lines it prints, the flags it sets
 * on the engine and the entry-point pointers it leaves behind. The fixture puts fakeLookup in the
 * global glProcLookup, and a test names the functions to withhold in `missing` before it calls
 * detect(). Lookup and entry points are global, so both are put back after a test. The last test
 * leaves the fake out and asks the real lookup, which needs a GL context.
 */
#include "gl/gl_extensions.h"

#include "app/engine.h"
#include "gl/gl_proc_lookup.h"
#include "support/gl_test_context.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A driver that offers every function but those named in `missing`. The pointers
// are never called: detection only stores them.
std::set<std::string> missing;
// Its address serves as the non-null answer for any function on offer. It is a data byte, so
// calling through such a pointer would crash.
char fakeEntry;

void* fakeLookup(const char* name) {
    return missing.count(name) ? nullptr : &fakeEntry;
}

const char* const kVboYes = "Video card supports GL_ARB_vertex_buffer_object.\n";
const char* const kVboNo = "Video card does NOT support GL_ARB_vertex_buffer_object.\n";
const char* const kShaderYes = "Video card supports GL_ARB_shading_language.\n";
const char* const kShaderNo = "Video card does NOT support GL_ARB_shading_language.\n";
const char* const kFboYes = "Video card supports GL_EXT_framebuffer_object.\n";
const char* const kFboNo = "Video card DOES NOT supports FBO.\n";

class Detection : public ::testing::Test {
  protected:
    // detectExtensions() takes no engine, yet its results are read from this one, so the engine
    // has to exist before detection runs.
    Engine engine{Engine::Detached{}};
    void SetUp() override {
        resetEntryPoints();
        glProcLookup = fakeLookup;
        missing.clear();
        engine.glCapabilities.extensions = {"GL_ARB_multitexture", "GL_ARB_vertex_buffer_object"};
    }
    void TearDown() override {
        // The real lookup comes back and the fake pointers are cleared, or a later test could call
        // into fakeEntry.
        glProcLookup = lookupGlProcByExtensions;
        resetEntryPoints();
    }
    std::string detect() {
        ::testing::internal::CaptureStdout();
        detectExtensions();
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(Detection, EveryGroupPresentPrintsThreeSupportLinesInOrder) {
    EXPECT_EQ(detect(), std::string(kVboYes) + kShaderYes + kFboYes);
    EXPECT_TRUE(engine.bufferObjectsSupported);
    EXPECT_TRUE(engine.shadersSupported);
    EXPECT_TRUE(engine.fboSupported);
    EXPECT_NE(glGenBuffersARB, nullptr);
    EXPECT_NE(glActiveTextureARB, nullptr);
    EXPECT_NE(glDisableVertexAttribArrayARB, nullptr);
    EXPECT_NE(glCheckFramebufferStatusEXT, nullptr);
}

// Withholds one function at a time. Without glUnmapBufferARB the buffer group alone turns to "does
// NOT support", while a missing glActiveTextureARB changes no line and no flag.
TEST_F(Detection, OneMissingFunctionDecidesItsGroupOnly) {
    struct Case {
        const char* missing;
        std::string lines;
        bool buffers;
        bool shaders;
        bool fbo;
    };
    const Case cases[] = {
        {"glUnmapBufferARB", std::string(kVboNo) + kShaderYes + kFboYes, false, true, true},
        {"glActiveTextureARB", std::string(kVboYes) + kShaderYes + kFboYes, true, true, true},
        {"glDisableVertexAttribArrayARB", std::string(kVboYes) + kShaderNo + kFboYes, true, false,
         true},
        {"glCreateProgramObjectARB", std::string(kVboYes) + kShaderNo + kFboYes, true, false, true},
        {"glCheckFramebufferStatusEXT", std::string(kVboYes) + kShaderYes + kFboNo, true, true,
         false},
    };
    for (const Case& c : cases) {
        resetEntryPoints();
        // Both flags start opposite to what a full driver gives or a failed group needs: shader
        // support has to be raised by detection, and FBO support has to be lowered when
        // glCheckFramebufferStatusEXT is missing.
        engine.shadersSupported = false;
        engine.fboSupported = true;
        missing = {c.missing};
        EXPECT_EQ(detect(), c.lines) << c.missing;
        EXPECT_EQ(engine.bufferObjectsSupported, c.buffers) << c.missing;
        EXPECT_EQ(engine.shadersSupported, c.shaders) << c.missing;
        EXPECT_EQ(engine.fboSupported, c.fbo) << c.missing;
    }
}

// The listed name has one "s" too many, so a substring search would wrongly accept it. The fake
// lookup offers all functions here, so a null pointer shows that the extension list stopped the
// lookup; glActiveTextureARB stays null too, as GL_ARB_multitexture is not listed.
TEST_F(Detection, UnlistedBufferExtensionLooksNoBufferFunctionUp) {
    engine.glCapabilities.extensions = {"GL_ARB_vertex_buffer_objects"};
    EXPECT_EQ(detect(), std::string(kVboNo) + kShaderYes + kFboYes);
    EXPECT_FALSE(engine.bufferObjectsSupported);
    EXPECT_EQ(glGenBuffersARB, nullptr);
    EXPECT_EQ(glUnmapBufferARB, nullptr);
    EXPECT_EQ(glActiveTextureARB, nullptr);
}

TEST_F(Detection, ShaderFunctionsDecideWithoutAnyShaderExtensionListed) {
    engine.glCapabilities.extensions = {"GL_ARB_vertex_buffer_object"};
    detect();
    EXPECT_TRUE(engine.shadersSupported);
}

TEST(ProcLookup, AnswersFromTheContextsExtensionList) {
    requireGlContext();
    EXPECT_NE(lookupGlProcByExtensions("glGenBuffersARB"), nullptr);
    EXPECT_NE(lookupGlProcByExtensions("glCheckFramebufferStatusEXT"), nullptr);
    // GLX alone would hand out a pointer for these.
    EXPECT_EQ(lookupGlProcByExtensions("glNoSuchFunctionARB"), nullptr);
    EXPECT_EQ(lookupGlProcByExtensions(""), nullptr);
}

} // namespace
