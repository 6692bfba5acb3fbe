#include "app/overlay_text.h"

#include "gl/gl_api.h"
#include "gl/gl_extensions.h"

#include <cstdio>

char fpsText[10];
char polygonsText[30];
char switchesText[30];

void formatOverlayText(float framesPerSecond, int32_t polygons, int32_t switches) {
    // The line holds four digits: a rate that would print with more shows as 9999
    // rather than as its first four digits.
    const float shown = framesPerSecond >= 9999.5f ? 9999.0f : framesPerSecond;
    std::snprintf(fpsText, sizeof fpsText, "fps: %.0f", shown);
    std::snprintf(polygonsText, sizeof polygonsText, "polygones rendered: %d", polygons);
    std::snprintf(switchesText, sizeof switchesText, "textures switches: %d", switches);
}

void drawText(const char* text, int32_t y) {
    drawTextAt(text, 262, y);
}

void fillRectangle(int left, int bottom, int right, int top) {
    bindNoArrayBuffer();
    glBegin(GL_QUADS);
    glVertex2i(left, bottom);
    glVertex2i(right, bottom);
    glVertex2i(right, top);
    glVertex2i(left, top);
    glEnd();
}
