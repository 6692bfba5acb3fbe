/*
 * Draws a string as one batch of textured quads, four corners for each character the font has. The
 * first call builds a single texture of all the glyphs; later calls reuse it through its name,
 * which stays zero until then. The corner list is also shared between calls and is refilled by
 * each one.
 */
#include "web/atlas_text.h"

#include "gl/gl_api.h"
#include "gl/gl_extensions.h"
#include "web/glyphs_8x13.h"

#include <cstring>
#include <vector>

namespace {

// The glyph texture: one cell a glyph, kGlyphColumns across, white texels with an alpha
// of 255 where the glyph has a pixel and 0 elsewhere.
constexpr int kGlyphColumns = 16;
constexpr int kGlyphCount = kLastGlyph - kFirstGlyph + 1;
// Rounded up so that a partly filled last row still counts: 95 glyphs, say, would need (95 + 15) /
// 16 = 6 rows.
constexpr int kGlyphRowsOfCells = (kGlyphCount + kGlyphColumns - 1) / kGlyphColumns;
constexpr int kTextureWidth = 256;
constexpr int kTextureHeight = 128;
static_assert(kGlyphColumns * kGlyphCellWidth <= kTextureWidth);
static_assert(kGlyphRowsOfCells * kGlyphCellHeight <= kTextureHeight);

GLuint glyphTexture = 0;

void makeGlyphTexture() {
    std::vector<unsigned char> texels(size_t(kTextureWidth) * kTextureHeight * 4, 0);
    for (int glyph = 0; glyph < kGlyphCount; ++glyph) {
        const int left = glyph % kGlyphColumns * kGlyphCellWidth;
        const int bottom = glyph / kGlyphColumns * kGlyphCellHeight;
        for (int row = 0; row < kGlyphCellHeight; ++row)
            for (int column = 0; column < kGlyphCellWidth; ++column) {
                // Bit 0 of a row is its leftmost pixel: a row of 5 sets columns 0 and 2.
                if (!(kGlyphRows[glyph][row] >> column & 1)) continue;
                unsigned char* texel =
                    &texels[(size_t(bottom + row) * kTextureWidth + left + column) * 4];
                std::memset(texel, 255, 4);
            }
    }
    glGenTextures(1, &glyphTexture);
    glBindTexture(GL_TEXTURE_2D, glyphTexture);
    // The default minifying filter wants mipmaps; with none uploaded, the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureWidth, kTextureHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texels.data());
}

// x, y, s, t of the four corners of each glyph's quad; kept for the next text.
std::vector<GLfloat> corners;

void addCorner(float x, float y, float s, float t) {
    corners.insert(corners.end(), {x, y, s, t});
}

} // namespace

void drawAtlasText(const char* text, int32_t x, int32_t y) {
    if (!glyphTexture) makeGlyphTexture();
    corners.clear();
    for (int i = 0; text[i]; ++i) {
        const int code = static_cast<unsigned char>(text[i]);
        // A skipped character still leaves its gap, as the position comes from i and not from the
        // quads added so far.
        if (code < kFirstGlyph || code > kLastGlyph) continue;
        const int glyph = code - kFirstGlyph;
        const float left = float(x + i * kGlyphAdvance + kGlyphCellLeft);
        const float bottom = float(y + kGlyphCellBottom);
        // Glyph 17 sits in column 1 of row 1, so s is one cell width over 256 and t one cell
        // height over 128.
        const float s = float(glyph % kGlyphColumns * kGlyphCellWidth) / kTextureWidth;
        const float t = float(glyph / kGlyphColumns * kGlyphCellHeight) / kTextureHeight;
        const float ds = float(kGlyphCellWidth) / kTextureWidth;
        const float dt = float(kGlyphCellHeight) / kTextureHeight;
        addCorner(left, bottom, s, t);
        addCorner(left + kGlyphCellWidth, bottom, s + ds, t);
        addCorner(left + kGlyphCellWidth, bottom + kGlyphCellHeight, s + ds, t + dt);
        addCorner(left, bottom + kGlyphCellHeight, s, t + dt);
    }
    if (corners.empty()) return;
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, glyphTexture);
    // The corners lie in the program's memory; with a buffer bound, the GL would take their
    // address as an offset into it.
    bindNoArrayBuffer();
    // The quads have no normals, so that array must be off during the draw. The vertex and texture
    // coordinate arrays are not enabled here and have to be on already.
    glDisableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(2, GL_FLOAT, 4 * sizeof(GLfloat), corners.data());
    glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(GLfloat), corners.data() + 2);
    glDrawArrays(GL_QUADS, 0, GLsizei(corners.size() / 4));
    glEnableClientState(GL_NORMAL_ARRAY);
    glDisable(GL_TEXTURE_2D);
}
