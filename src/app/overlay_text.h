#pragma once

#include <cstdint>

// The overlay's three lines, allocated once for the whole run. A frame rate of more
// than four digits shows as 9999; any other text that does not fit its buffer is cut
// at the buffer's end.
extern char fpsText[10];
extern char polygonsText[30];
extern char switchesText[30];

// Writes the three lines of a frame into the buffers above.
void formatOverlayText(float framesPerSecond, int32_t polygons, int32_t switches);

// Draws `text` in white in the 8 x 13 bitmap font from raster position (262, y).
void drawText(const char* text, int32_t y);
// The same from raster position (x, y): the first glyph's origin, on its baseline, in
// the units of the current projection (the overlay's are window pixels).
void drawTextAt(const char* text, int32_t x, int32_t y);

// The rectangle from (left, bottom) to (right, top) in the current colour, as glRecti
// draws it (which the page's GL lacks).
void fillRectangle(int left, int bottom, int right, int top);
