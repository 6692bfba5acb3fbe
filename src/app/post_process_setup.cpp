// The post-process set-up of the scene assembly: the occlusion render target (a
// framebuffer object with its texture, or the copy texture) and the light-shaft program
// with its uniforms.
#include "app/engine.h"

#include "app/render_sizes.h"
#include "app/shaft_program.h"
#include "gl/gl_extensions.h"
#include "gl/shader_loader.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Reads beyond the occlusion image land on the clear colour the image is inset in
// (kOcclusionInset), never on the far side of it. A border colour would do the same
// at a higher cost per read on llvmpipe.
void clampToEdge() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// A texture a framebuffer draws into, of `width` x `height` RGBA texels left undefined,
// filtered linearly and clamped to its edge, unbound again. Level 0 alone, no mipmaps:
// drawing into it through the framebuffer never regenerates other levels, so they would
// only cost a read a level choice and hand it stale texels when it picks one.
GLuint makeTargetTexture(int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    clampToEdge();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

} // namespace

void Engine::createFramebuffer() {
    fboTexture = makeTargetTexture(kOcclusionTextureWidth, kOcclusionTextureHeight);

    glGenRenderbuffersEXT(1, &depthRenderbuffer);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depthRenderbuffer);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, kDepthRenderbufferFormat, kOcclusionTextureWidth,
                             kOcclusionTextureHeight);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);

    glGenFramebuffersEXT(1, &fbo);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                              fboTexture, 0);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                 depthRenderbuffer);
    if (glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT) {
        fboUsable = true;
    } else {
        fboUsable = false;
        std::printf("GL_FRAMEBUFFER_COMPLETE_EXT failed, CANNOT use FBO\n");
    }
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    if (fboUsable) createShaftTarget();
}

void Engine::createShaftTarget() {
    // Magnified twice over the window, each pixel between the four nearest texels.
    shaftTexture = makeTargetTexture(kOcclusionWidth, kOcclusionHeight);
    if (!fboUsable) return;

    glGenFramebuffersEXT(1, &shaftFbo);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, shaftFbo);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                              shaftTexture, 0);
    const bool complete =
        glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    if (complete) return;
    // The shafts are then drawn over the window directly.
    glDeleteFramebuffersEXT(1, &shaftFbo);
    glDeleteTextures(1, &shaftTexture);
    shaftFbo = shaftTexture = 0;
}

void Engine::createCopyTexture() {
    // First, so that the copy texture stays bound as the others expect.
    createShaftTarget();
    const size_t size = size_t(kWindowWidth) * kWindowHeight * 3;
    unsigned char* zeros = static_cast<unsigned char*>(std::calloc(size, 1));
    if (glActiveTextureARB) glActiveTextureARB(GL_TEXTURE0_ARB);
    glGenTextures(1, &copyTexture);
    glBindTexture(GL_TEXTURE_2D, copyTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kWindowWidth, kWindowHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 zeros);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    clampToEdge();
    std::free(zeros);
}

void Engine::createShaderProgram() {
    vertexShader = loadShader("vert_simpleTexture.glsl", GL_VERTEX_SHADER_ARB);
    fragmentShader =
        loadShader("frag_simpleTexture.glsl", GL_FRAGMENT_SHADER_ARB, shaftProgramPrelude());

    // A shader that could not be loaded leaves the program without that stage (see
    // postProcessUsable below).
    bool linked = false;
    shaderProgram = linkProgram(vertexShader, fragmentShader, linked);
    if (!linked) {
        std::printf("Shader program failed linking.\n");
        printInfoLog(shaderProgram);
        postProcessUsable = false;
        return;
    }
    glUseProgramObjectARB(shaderProgram);

    lookUpUniforms();
    glUniform2fARB(lightPositionOnScreenLocation, lightPositionOnScreen[0],
                   lightPositionOnScreen[1]);
    uploadShaftParameters();
    glUniform1iARB(myTextureLocation, 0);

    // A program without its fragment stage links, but would add the occlusion image
    // unshaded; one without its vertex stage would not be placed by our quad.
    postProcessUsable = vertexShader != 0 && fragmentShader != 0 && glActiveTextureARB != nullptr;
}

void Engine::lookUpUniforms() {
    lightPositionOnScreenLocation = glGetUniformLocationARB(shaderProgram, "lightPositionOnScreen");
    for (const ShaftParameter& parameter : kShaftParameters)
        this->*parameter.location = glGetUniformLocationARB(shaderProgram, parameter.uniform);
    myTextureLocation = glGetUniformLocationARB(shaderProgram, "myTexture");
}

void Engine::uploadShaftParameters() {
    for (const ShaftParameter& parameter : kShaftParameters)
        glUniform1fARB(this->*parameter.location, this->*parameter.value);
}
