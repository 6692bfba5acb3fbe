// The page draws the overlay's text from a table of GLUT's 8 x 13 glyphs: the table must
// hold what GLUT draws, and the page's drawing of it the same pixels as GLUT's.
#include "app/overlay_text.h"
#include "gl/gl_api.h"
#include "support/gl_test_context.h"
#include "web/atlas_text.h"
#include "web/glyphs_8x13.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Draws text into a GL window, reads the pixels back and compares them as lit or unlit. The first
// test turns each glyph GLUT draws into rows of bits, checks them against kGlyphRows and, on a
// difference, writes a replacement header beside the running program. The second draws the same
// strings through drawTextAt and drawAtlasText and compares the two windows. Each drawing begins
// with overlayState, which resets the matrices and clears what was drawn before.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// The overlay's state: one unit per pixel with the origin at the window's centre, the
// raster positions between the near and far planes, nothing blended or tested but alpha.
void overlayState() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-kWidth / 2, kWidth / 2, -kHeight / 2, kHeight / 2, 0.1, 600.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // At z 0 the text would lie in front of the near plane, and GL draws no bitmap from a raster
    // position that is clipped; 500 ahead is between 0.1 and 600.
    glTranslatef(0.0f, 0.0f, -500.0f);
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::vector<unsigned char> window() {
    // Four bytes a pixel make each row a multiple of four, so GL's default pack alignment adds no
    // padding and the index in lit holds.
    std::vector<unsigned char> rgba(size_t(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// Judges by the red byte alone; y counts upwards from the window's bottom row, as glReadPixels
// returns them.
bool lit(const std::vector<unsigned char>& rgba, int x, int y) {
    return rgba[(size_t(y) * kWidth + x) * 4] > 127;
}

// Row 0 is the lowest of the cell and bit 0 its leftmost column; sixteen bits bound the width a
// cell may have.
struct Glyph {
    uint16_t rows[kGlyphCellHeight] = {};
    int outside = 0; // pixels GLUT drew beyond the cell
    float advance = 0;
};

// One glyph as GLUT draws it from the window's centre.
Glyph glutGlyph(int code) {
    overlayState();
    glRasterPos2i(0, 0);
    const char text[2] = {char(code), 0};
    drawTextAt(text, 0, 0);
    GLfloat raster[4];
    // Each bitmap moves the raster position on as it is drawn, so its distance from the centre is
    // the advance: a position of 520 afterwards means 520 - 512 = 8.
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    const std::vector<unsigned char> rgba = window();
    Glyph glyph;
    glyph.advance = raster[0] - kWidth / 2;
    // Looks 40 pixels to each side of the start, well past the cell, so that strays are counted
    // and not lost.
    for (int y = kHeight / 2 - 40; y < kHeight / 2 + 40; ++y)
        for (int x = kWidth / 2 - 40; x < kWidth / 2 + 40; ++x) {
            if (!lit(rgba, x, y)) continue;
            const int column = x - kWidth / 2 - kGlyphCellLeft;
            const int row = y - kHeight / 2 - kGlyphCellBottom;
            if (column < 0 || column >= kGlyphCellWidth || row < 0 || row >= kGlyphCellHeight)
                ++glyph.outside;
            else
                glyph.rows[row] |= uint16_t(1u << column);
        }
    return glyph;
}

// The constants are copied from the header in use and only the rows come from the glyphs, so
// pixels outside the cell would be missing from the new table.
std::string tableHeader(const std::vector<Glyph>& glyphs) {
    std::ostringstream out;
    out << "#pragma once\n\n#include <cstdint>\n\n"
           "// GLUT's 8 x 13 bitmap font (GLUT_BITMAP_8_BY_13) as the desktop's GL draws it,\n"
           "// for the page's overlay (atlas_text.cpp). Written by tests/web/glyph_table_test.cpp\n"
           "// from the glyphs GLUT draws, which the test checks this table against.\n"
           "constexpr int kFirstGlyph = "
        << kFirstGlyph << ";\nconstexpr int kLastGlyph = " << kLastGlyph
        << ";\n// The raster position moves this far right after each glyph.\n"
           "constexpr int kGlyphAdvance = "
        << kGlyphAdvance
        << ";\n// Each glyph's cell, in pixels from the raster position: kGlyphRows[glyph][row] "
           "has\n"
           "// bit c set where the pixel at column kGlyphCellLeft + c of row kGlyphCellBottom +\n"
           "// row (upwards) is drawn.\n"
           "constexpr int kGlyphCellLeft = "
        << kGlyphCellLeft << ";\nconstexpr int kGlyphCellBottom = " << kGlyphCellBottom
        << ";\nconstexpr int kGlyphCellWidth = " << kGlyphCellWidth
        << ";\nconstexpr int kGlyphCellHeight = " << kGlyphCellHeight
        << ";\n\n// clang-format off\nconstexpr uint16_t kGlyphRows[" << glyphs.size() << "]["
        << kGlyphCellHeight << "] = {\n";
    for (size_t g = 0; g < glyphs.size(); ++g) {
        out << "    {";
        for (int row = 0; row < kGlyphCellHeight; ++row) {
            // "0x" with four digits and the terminator takes seven bytes.
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%04x", glyphs[g].rows[row]);
            out << hex << (row + 1 < kGlyphCellHeight ? ", " : "");
        }
        const int code = kFirstGlyph + int(g);
        // A backslash ending a // comment would join the next line to it and swallow the next
        // glyph's row, so that one is written as a word.
        out << "}, // " << code << (code == '\\' ? " backslash" : std::string(" ") + char(code))
            << "\n";
    }
    out << "};\n// clang-format on\n";
    return out.str();
}

TEST(GlyphTable, HoldsTheGlyphsGlutDraws) {
    // An ASSERT in a helper returns from the helper only; this wrapper ends the test too when
    // there is no context.
    ASSERT_NO_FATAL_FAILURE(requireGlContext());
    unbindArrayBuffer();
    std::vector<Glyph> glyphs;
    // Ascending order matters: glyphs[g] is compared with kGlyphRows[g], both counted from
    // kFirstGlyph.
    for (int code = kFirstGlyph; code <= kLastGlyph; ++code) {
        glyphs.push_back(glutGlyph(code));
        EXPECT_EQ(glyphs.back().outside, 0) << "glyph " << code << " reaches beyond its cell";
        EXPECT_EQ(glyphs.back().advance, float(kGlyphAdvance)) << "glyph " << code;
    }
    bool same = true;
    for (size_t g = 0; g < glyphs.size(); ++g)
        for (int row = 0; row < kGlyphCellHeight; ++row)
            same = same && glyphs[g].rows[row] == kGlyphRows[g][row];
    if (!same) {
        char exe[4096] = {};
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        // readlink writes no terminator, so its count gives the length. If it fails the name is
        // empty, rfind gives npos, npos + 1 wraps to 0, and the header goes to the working
        // directory.
        std::string written = std::string(exe, n > 0 ? size_t(n) : 0);
        written = written.substr(0, written.rfind('/') + 1) + "glyphs_8x13.h";
        std::ofstream(written) << tableHeader(glyphs);
        ADD_FAILURE() << "src/web/glyphs_8x13.h differs from the glyphs GLUT draws; the table "
                         "they make is in "
                      << written;
    }
}

TEST(GlyphTable, PageTextDrawsTheSamePixelsAsGlut) {
    ASSERT_NO_FATAL_FAILURE(requireGlContext());
    unbindArrayBuffer();
    std::string all;
    for (int code = kFirstGlyph; code <= kLastGlyph; ++code)
        all += char(code);
    // Every glyph, and the overlay's three lines where the frame draws them.
    auto draw = [&](void (*text)(const char*, int32_t, int32_t)) {
        overlayState();
        text(all.substr(0, 60).c_str(), -500, 300);
        // substr throws if the table has fewer than 60 glyphs. The lines are 20 units apart, so
        // rows 13 pixels high do not overlap.
        text(all.substr(60).c_str(), -500, 280);
        text("fps: 23", 262, -324);
        text("polygones rendered: 123456", 262, -344);
        text("textures switches: 42", 262, -364);
        return window();
    };
    const std::vector<unsigned char> glut = draw(drawTextAt);
    const std::vector<unsigned char> page = draw(drawAtlasText);
    size_t differing = 0, drawn = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            drawn += lit(glut, x, y);
            differing += lit(glut, x, y) != lit(page, x, y);
        }
    // Two blank windows would also agree, so a least number of lit pixels is required.
    EXPECT_GT(drawn, 1000u);
    EXPECT_EQ(differing, 0u);
    // overlayState turned texturing off and drawAtlasText drew last, so this checks that it leaves
    // texturing off.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

} // namespace
