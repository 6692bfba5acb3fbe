#include "app/engine.h"

#include "app/frame_state.h"
#include "app/light_source.h"
#include "app/render_sizes.h"
#include "app/resources.h"
#include "camera/camera.h"
#include "gl/gl_extensions.h"
#include "gl/shader_loader.h"
#include "gl/texture_loader.h"
#include "input/key_handlers.h"
#include "input/keyboard_key_hander.h"
#include "model/model.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Samples of the shaft loop that leave the occlusion image must read as its
// background, never as the far side of it: the border is the clear colour the
// occlusion pass starts from.
void clampToClearColour() {
    GLfloat clearColour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    // As the 8-bit image holds it, so that reading past its edge and reading its
    // cleared texels give the same value.
    for (GLfloat& c : clearColour)
        c = std::round(c * 255.0f) / 255.0f;
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, clearColour);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
}

void printProgramLog(GLhandleARB program) {
    GLint logLength = 0;
    glGetObjectParameterivARB(program, GL_OBJECT_INFO_LOG_LENGTH_ARB, &logLength);
    std::vector<GLcharARB> log(static_cast<size_t>(logLength > 0 ? logLength : 0) + 1, '\0');
    GLsizei written = 0;
    glGetInfoLogARB(program, logLength, &written, log.data());
    std::printf("%s\n", log.data());
}

} // namespace

void Engine::assembleScene() {
    // Run from elsewhere every file is missing; one line says where they were looked for.
    checkResourceDirectory();
    light = new LightSource();
    if (fboSupported) createFramebuffer();
    if (!fboUsable) createCopyTexture();
    if (shadersSupported) createShaderProgram();

    running = 1;
    paused = 0;

    tensoModel = new Model(1.0f, Vec3(0.0f, 0.0f, 0.0f));
    tensoModel->textureLoader = loadTexture;
    tensoModel->loadObj("TENSO.OBJ");
    tensoModel->buildBsp();

    ikalModel = new Model(3.8f, Vec3(0.0f, 0.0f, 10.0f));
    ikalModel->textureLoader = loadTexture;
    ikalModel->loadObj("IKAL.OBJ");
    ikalModel->position = Vec3(-30.0f, 70.0f, -3000.0f);

    sky1Model = new Model(1.0f, Vec3(0.0f, 0.0f, 0.0f));
    sky1Model->textureLoader = loadTexture;
    sky1Model->loadObj("SKY1.OBJ");
    sky2Model = new Model(1.0f, Vec3(0.0f, 0.0f, 0.0f));
    sky2Model->textureLoader = loadTexture;
    sky2Model->loadObj("SKY2.OBJ");

    camera =
        new Camera(Vec3(-10.0f, 0.0f, 60.0f), Vec3(-1000.0f, 600.0f, -2000.0f), 10.0f, 100000.0f);

    registerKeyHandler(keyHandlers, new FovyExpander(SDLK_DELETE));
    registerKeyHandler(keyHandlers, new FovyReducer(SDLK_INSERT));
    registerKeyHandler(keyHandlers, new CTRIncreaseExposure(SDLK_w));
    registerKeyHandler(keyHandlers, new CTRDecreaseExposure(SDLK_s));
    registerKeyHandler(keyHandlers, new CTRIncreaseDecay(SDLK_e));
    registerKeyHandler(keyHandlers, new CTRDecreaseDecay(SDLK_d));
    registerKeyHandler(keyHandlers, new CTRIncreaseWeight(SDLK_r));
    registerKeyHandler(keyHandlers, new CTRDecreaseWeight(SDLK_f));
    registerKeyHandler(keyHandlers, new CTRIncreaseDensity(SDLK_t));
    registerKeyHandler(keyHandlers, new CTRDecreaseDensity(SDLK_g));
    registerKeyHandler(keyHandlers, new Pause(SDLK_SPACE));
}

void Engine::createFramebuffer() {
    glGenTextures(1, &fboTexture);
    glBindTexture(GL_TEXTURE_2D, fboTexture);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Not GL_LINEAR_MIPMAP_LINEAR: drawing into level 0 through the framebuffer never
    // regenerates the other levels, so they would only cost the shaft loop a level
    // choice per sample and hand it stale texels when it picks one.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, 1);
    clampToClearColour();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kOcclusionWidth, kOcclusionHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);

    GLuint depthBuffer = 0;
    glGenRenderbuffersEXT(1, &depthBuffer);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depthBuffer);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT, kOcclusionWidth,
                             kOcclusionHeight);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);

    glGenFramebuffersEXT(1, &fbo);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                              fboTexture, 0);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                 depthBuffer);
    if (glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT) {
        fboUsable = true;
    } else {
        fboUsable = false;
        std::printf("GL_FRAMEBUFFER_COMPLETE_EXT failed, CANNOT use FBO\n");
    }
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

void Engine::createCopyTexture() {
    const size_t size = size_t(kWindowWidth) * kWindowHeight * 3;
    unsigned char* zeros = static_cast<unsigned char*>(std::calloc(size, 1));
    if (glActiveTextureARB) glActiveTextureARB(GL_TEXTURE0_ARB);
    glGenTextures(1, &copyTexture);
    glBindTexture(GL_TEXTURE_2D, copyTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kWindowWidth, kWindowHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 zeros);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    clampToClearColour();
    std::free(zeros);
}

void Engine::createShaderProgram() {
    GLhandleARB vertexShader = loadShader("vert_simpleTexture.glsl", GL_VERTEX_SHADER_ARB);
    GLhandleARB fragmentShader = loadShader("frag_simpleTexture.glsl", GL_FRAGMENT_SHADER_ARB);

    shaderProgram = glCreateProgramObjectARB();
    // A shader that could not be loaded is 0: the GL refuses to attach it, and the
    // program lacks that stage (see postProcessUsable below).
    glAttachObjectARB(shaderProgram, vertexShader);
    glAttachObjectARB(shaderProgram, fragmentShader);
    glLinkProgramARB(shaderProgram);
    GLint linked = 0;
    glGetObjectParameterivARB(shaderProgram, GL_OBJECT_LINK_STATUS_ARB, &linked);

    uniformExposure = 0.0034f;
    uniformDecay = 1.0f;
    uniformDensity = 0.84f;
    uniformWeight = 5.65f;

    if (!linked) {
        std::printf("Shader program failed linking.\n");
        printProgramLog(shaderProgram);
        postProcessUsable = false;
        return;
    }
    glUseProgramObjectARB(shaderProgram);

    lightPositionOnScreenLocation = glGetUniformLocationARB(shaderProgram, "lightPositionOnScreen");
    glUniform2fARB(lightPositionOnScreenLocation, lightPositionOnScreen[0],
                   lightPositionOnScreen[1]);
    exposureLocation = glGetUniformLocationARB(shaderProgram, "exposure");
    glUniform1fARB(exposureLocation, uniformExposure);
    decayLocation = glGetUniformLocationARB(shaderProgram, "decay");
    glUniform1fARB(decayLocation, uniformDecay);
    densityLocation = glGetUniformLocationARB(shaderProgram, "density");
    glUniform1fARB(densityLocation, uniformDensity);
    weightLocation = glGetUniformLocationARB(shaderProgram, "weight");
    glUniform1fARB(weightLocation, uniformWeight);
    myTextureLocation = glGetUniformLocationARB(shaderProgram, "myTexture");
    glUniform1iARB(myTextureLocation, 0);

    // A program without its fragment stage links, but would add the occlusion image
    // unshaded; one without its vertex stage would not be placed by our quad.
    postProcessUsable = vertexShader != 0 && fragmentShader != 0 && glActiveTextureARB != nullptr;
}
