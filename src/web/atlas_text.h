#pragma once

#include <cstdint>

// The 8 x 13 bitmap font of the desktop's overlay (GLUT's), drawn as textured quads from
// a texture of its glyphs, for a GL without glBitmap: white, each glyph's pixels where
// GLUT's would be. Expects the overlay's state: a projection of one unit per window pixel
// with integer raster positions, no blending, the alpha test on (it cuts the glyphs' empty
// texels out) and texturing off, which it leaves off. Needs a current GL context; the
// glyph texture is made at the first call.
void drawAtlasText(const char* text, int32_t x, int32_t y);
