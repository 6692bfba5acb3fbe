// The overlay's text on the desktop: GLUT's 8 x 13 bitmap font at the raster position.
// The page draws the same glyphs from a texture (src/web/atlas_text.cpp).
#include "app/overlay_text.h"

#include "gl/glut_init.h"

void drawTextAt(const char* text, int32_t x, int32_t y) {
    ensureGlutInitialised();
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glColor4fv(white);
    glRasterPos2i(x, y);
    for (const char* c = text; *c; ++c)
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, static_cast<unsigned char>(*c));
}
