// The overlay's text on the page, whose GL has no glBitmap and no GLUT.
#include "app/overlay_text.h"

#include "web/atlas_text.h"

void drawTextAt(const char* text, int32_t x, int32_t y) {
    drawAtlasText(text, x, y);
}
