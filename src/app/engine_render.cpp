#include "app/engine.h"

#include "app/fog_reach.h"
#include "app/frame_state.h"
#include "app/light_source.h"
#include "app/overlay_text.h"
#include "app/render_sizes.h"
#include "app/screenshot_note.h"
#include "app/shaft_program.h"
#include "bsp/box.h"
#include "bsp/model_draw.h"
#include "camera/camera.h"
#include "camera/frustum.h"
#include "camera/look_at.h"
#include "gl/gl_extensions.h"
#include "model/model.h"
#include "shot/screenshot.h"

#include <algorithm>
#include <cmath>

void Engine::render() {
    beginFrame();
    renderOcclusionPass();
    renderScenePass();
    renderPostProcess();
    renderOverlay();
    if (screenshotRequested) {
        screenshotRequested = false;
        screenshotNote = screenshotNoteText(saveScreenshot());
        screenshotNoteUntil = lastTicks + kScreenshotNoteMillis;
    }
    renderScreenshotNote();
}

void Engine::beginFrame() {
    polygonsRendered = 0;
    textureSwitches = 0;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(camera->fovy, camera->aspect, camera->zNear, camera->zFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    GLfloat view[16];
    lookAtRotation(camera->eye, camera->center, camera->up, view);
    glMultMatrixf(view);
    glTranslatef(-camera->eye.x, -camera->eye.y, -camera->eye.z);
}

namespace {

// Ends drawing into an offscreen target: back to the window's framebuffer, or, where
// the target is the back buffer itself, its lower-left `width` x `height` copied into
// `copy`.
void leaveTarget(bool framebuffer, GLuint copy, int width, int height) {
    if (framebuffer) {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        return;
    }
    glBindTexture(GL_TEXTURE_2D, copy);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
}

// Where the craft's point `p` lands as drawStructureAndCraft places it: rolled by its
// angle about its own z axis, turned half round about y, moved to its position.
Vec3 placedOnCraft(const Model& craft, const Vec3& p) {
    const double a = radians(craft.angle);
    const double x = p.x * std::cos(a) - p.y * std::sin(a);
    const double y = p.x * std::sin(a) + p.y * std::cos(a);
    return {float(craft.position.x - x), float(craft.position.y + y), craft.position.z - p.z};
}

// The structure untransformed (its tree's boxes are in world coordinates) and the
// ground under a model of one's own, then the craft at its position, turned about y
// and rolled about its own z axis.
void drawStructureAndCraft(const Engine& engine) {
    const Vec3& eye = engine.camera->eye;
    glPushMatrix();
    enableFogIfReached(engine.tensoBounds, eye);
    engine.tensoModel->draw();
    glPopMatrix();
    if (engine.groundModel) {
        glPushMatrix();
        enableFogIfReached(engine.groundBounds, eye);
        engine.groundModel->draw();
        glPopMatrix();
    }
    Model& ikal = *engine.ikalModel;
    glPushMatrix();
    glTranslatef(ikal.position.x, ikal.position.y, ikal.position.z);
    glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
    glRotatef(ikal.angle, 0.0f, 0.0f, 1.0f);
    enableFogIfReached({placedOnCraft(ikal, engine.ikalBounds.centre), engine.ikalBounds.radius},
                       eye);
    ikal.draw();
    glPopMatrix();
}

} // namespace

void Engine::renderOcclusionPass() {
    drawOcclusionImage();
    // Here rather than after the scene pass, so that the driver shades the shafts while
    // the scene's triangles are being sent.
    if (shaftsShown()) drawShaftImage();
}

void Engine::drawOcclusionImage() {
    if (fboUsable) glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // The light is placed in the image itself, which is then drawn inset in its target.
    glViewport(0, 0, kOcclusionWidth, kOcclusionHeight);
    projectLight();
    glViewport(kOcclusionInset, kOcclusionInset, kOcclusionWidth, kOcclusionHeight);
    glDisable(GL_TEXTURE_2D);

    // The start-up leaves the light-shaft program current, which would shade the first
    // frame's sphere (and have the driver compile the program for this target).
    if (glUseProgramObjectARB) glUseProgramObjectARB(0);
    // A sphere wholly outside the view would draw nothing.
    if (lightSphereInView()) {
        glPushMatrix();
        const Vec3 lightAt(light->position[0], light->position[1], light->position[2]);
        glTranslatef(lightAt.x, lightAt.y, lightAt.z);
        const float scale = light->drawnRadius / LightSource::radius;
        if (light->drawnRadius != LightSource::radius) glScalef(scale, scale, scale);
        enableFogIfReached({lightAt + lightBounds.centre * scale, lightBounds.radius * scale},
                           camera->eye);
        light->draw();
        glPopMatrix();
    }

    // Texturing stays on for the black occluders so that the alpha test still cuts
    // their transparent texels out.
    glEnable(GL_TEXTURE_2D);
    setDrawColour({0.0f, 0.0f, 0.0f, 1.0f});
    drawStructureAndCraft(*this);
    glEnable(GL_FOG);

    // Without the framebuffer the image lands in the copy's lower-left quarter; the rest
    // keeps the clear colour.
    leaveTarget(fboUsable, copyTexture, kWindowWidth, kWindowHeight);
}

void Engine::renderScenePass() {
    glViewport(0, 0, kWindowWidth, kWindowHeight);
    glEnable(GL_TEXTURE_2D);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setDrawColour({1.0f, 1.0f, 1.0f, 1.0f});
    drawStructureAndCraft(*this);
    glPushMatrix();
    // Turned half round about x: the sky's centre (x, y, z) lands at (x, -y, -z).
    glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
    const Vec3& c = sky1Bounds.centre;
    enableFogIfReached({Vec3(c.x, -c.y, -c.z), sky1Bounds.radius}, camera->eye);
    sky1Model->draw();
    glPopMatrix();
    glEnable(GL_FOG);
}

bool Engine::shaftsFadedOut() const {
    const float beside[2] = {std::max(std::fabs(lightPositionOnScreen[0] - 0.5f) - 0.5f, 0.0f),
                             std::max(std::fabs(lightPositionOnScreen[1] - 0.5f) - 0.5f, 0.0f)};
    return beside[0] * beside[0] + beside[1] * beside[1] >= kShaftFadeEnd * kShaftFadeEnd;
}

Engine::ImageInTexture Engine::occlusionImageInTexture() const {
    const float width = float(fboUsable ? kOcclusionTextureWidth : kWindowWidth);
    const float height = float(fboUsable ? kOcclusionTextureHeight : kWindowHeight);
    return {kOcclusionInset / width, kOcclusionInset / height, kOcclusionWidth / width,
            kOcclusionHeight / height};
}

bool Engine::shaftsShown() const {
    return postProcessUsable && !lightBehindEye && !shaftsFadedOut();
}

void Engine::renderPostProcess() {
    if (!shaftsShown()) return;
    if (shaftTexture)
        magnifyShaftImage();
    else
        drawLightShafts();
}

namespace {

// Half the window, in the window projection's units.
constexpr float kHalfWidth = kWindowWidth / 2.0f;
constexpr float kHalfHeight = kWindowHeight / 2.0f;

// A projection of one unit per window pixel with the origin at the window's centre,
// seeing from zNear to zFar in front of the eye; the modelview matrix is left current,
// at identity.
void projectOntoWindow(double zNear, double zFar) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-kHalfWidth, kHalfWidth, -kHalfHeight, kHalfHeight, zNear, zFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

} // namespace

void Engine::drawLightShafts() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    drawShaftQuad();
}

void Engine::drawShaftImage() {
    if (!shaftTexture) return;
    // The matrices of the scene pass are kept for it.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    if (shaftFbo) glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, shaftFbo);
    glViewport(0, 0, kOcclusionWidth, kOcclusionHeight);
    glDisable(GL_BLEND);
    drawShaftQuad();
    glEnable(GL_BLEND);
    // Without the framebuffer, from the back buffer's corner, which the scene pass clears.
    leaveTarget(shaftFbo != 0, shaftTexture, kOcclusionWidth, kOcclusionHeight);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void Engine::magnifyShaftImage() {
    projectOntoWindow(0.0, 50000.0);
    // The texels as they are, added over the whole window: fog would tint them, and
    // their alpha of 1 passes the alpha test anyway.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBindTexture(GL_TEXTURE_2D, shaftTexture);
    bindNoArrayBuffer();
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-kHalfWidth, -kHalfHeight);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(kHalfWidth, -kHalfHeight);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(kHalfWidth, kHalfHeight);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-kHalfWidth, kHalfHeight);
    glEnd();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_FOG);
    glEnable(GL_DEPTH_TEST);
}

void Engine::drawShaftQuad() {
    projectOntoWindow(0.0, 50000.0);
    // The quad lies on the near plane over the whole window, in front of all that is
    // drawn: without a depth test it gives the same pixels, and the depth buffer
    // needs no clearing for it.
    glDisable(GL_DEPTH_TEST);

    glActiveTextureARB(GL_TEXTURE0_ARB);
    glBindTexture(GL_TEXTURE_2D, fboUsable ? fboTexture : copyTexture);
    // The quad and the light are given in the coordinates of the texture, so that a
    // program reads the image without knowing where in its texture it lies.
    const ImageInTexture image = occlusionImageInTexture();

    glUseProgramObjectARB(shaderProgram);
    glUniform2fARB(lightPositionOnScreenLocation, image.x + lightPositionOnScreen[0] * image.width,
                   image.y + lightPositionOnScreen[1] * image.height);
    uploadShaftParameters();
    glUniform1iARB(myTextureLocation, 0);

    glEnable(GL_TEXTURE_2D);
    // x, y, then s, t: the position in the texture, and p, q: in the image, 0 to 1. From
    // an array in memory, since the page's GL has no glTexCoord4f.
    const float right = image.x + image.width, top = image.y + image.height;
    const GLfloat corners[4][6] = {{-kHalfWidth, -kHalfHeight, image.x, image.y, 0.0f, 0.0f},
                                   {kHalfWidth, -kHalfHeight, right, image.y, 1.0f, 0.0f},
                                   {kHalfWidth, kHalfHeight, right, top, 1.0f, 1.0f},
                                   {-kHalfWidth, kHalfHeight, image.x, top, 0.0f, 1.0f}};
    bindNoArrayBuffer();
    glDisableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof corners[0], &corners[0][0]);
    glTexCoordPointer(4, GL_FLOAT, sizeof corners[0], &corners[0][2]);
    glDrawArrays(GL_QUADS, 0, 4);
    glEnableClientState(GL_NORMAL_ARRAY);
    glUseProgramObjectARB(0);
    glEnable(GL_DEPTH_TEST);
}

void Engine::renderOverlay() {
    projectOntoWindow(0.1, 600.0);
    // Between the near and far planes, where the raster positions are kept.
    glTranslatef(0.0f, 0.0f, -500.0f);

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);

    formatOverlayText(fps, polygonsRendered, textureSwitches);
    drawText(fpsText, -324);
    drawText(polygonsText, -344);
    drawText(switchesText, -364);
    if (helpPanelShown) renderHelpPanel();

    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void Engine::renderScreenshotNote() {
    if (screenshotNote.empty()) return;
    if (int32_t(lastTicks - screenshotNoteUntil) >= 0) {
        screenshotNote.clear();
        return;
    }
    projectOntoWindow(0.1, 600.0);
    glTranslatef(0.0f, 0.0f, -500.0f);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    const ScreenshotNoteBox box = screenshotNoteBox(screenshotNote);
    // Dark under the text, as the F1 panel is, above the alpha test's 0.5.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, 0.75f);
    fillRectangle(box.left, box.bottom, box.right, box.top);
    glDisable(GL_BLEND);
    drawTextAt(screenshotNote.c_str(), box.left + kScreenshotNotePadding, box.baseline);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

bool Engine::lightSphereInView() const {
    // The box is half as large again as the sphere's, so that the frustum's planes need
    // not match the projection to the last bit.
    const float reach = 1.5f * light->drawnRadius;
    const Vec3 centre(light->position[0], light->position[1], light->position[2]);
    const Vec3 corner(reach, reach, reach);
    const Box box(centre - corner, centre + corner);
    return camera->frustum->classifyBox(box.corners) != OUTSIDE;
}

void Engine::projectLight() {
    // The matrices as the GL holds them, which is where it draws the light. It keeps
    // them in single precision: read as floats, they widen to the doubles glGetDoublev
    // would give (which the page's GL lacks). The viewport is the occlusion image's,
    // which the frame sets before it asks.
    GLfloat modelviewFloats[16];
    GLfloat projectionFloats[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelviewFloats);
    glGetFloatv(GL_PROJECTION_MATRIX, projectionFloats);
    GLdouble modelview[16];
    GLdouble projection[16];
    for (int i = 0; i < 16; ++i) {
        modelview[i] = modelviewFloats[i];
        projection[i] = projectionFloats[i];
    }
    const GLint viewport[4] = {0, 0, kOcclusionWidth, kOcclusionHeight};
    GLdouble x = 0.0, y = 0.0, z = 0.0;
    if (!gluProject(light->position[0], light->position[1], light->position[2], modelview,
                    projection, viewport, &x, &y, &z)) {
        x = 0.0;
        y = 0.0;
        z = 0.0;
    }
    // The eye looks down its -z axis. A window depth beyond 1 would also be true of a
    // light beyond the far plane, still in front of the eye and still lighting the fog.
    const double eyeZ = modelview[2] * light->position[0] + modelview[6] * light->position[1] +
                        modelview[10] * light->position[2] + modelview[14];
    lightBehindEye = eyeZ >= 0.0;
    // The viewport is the occlusion image's.
    lightPositionOnScreen[0] = static_cast<float>(x / kOcclusionWidth);
    lightPositionOnScreen[1] = static_cast<float>(y / kOcclusionHeight);
}
