/*
 * Cuts a line to the note's column limit, keeping both ends, and sizes the box from the text it is
 * given.
 */
#include "app/screenshot_note.h"

namespace {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 13;
constexpr int kGlyphDescent = 3;
constexpr int kLeft = -504;
constexpr int kBottom = -376;

} // namespace

std::string screenshotNoteText(const std::string& line) {
    if (line.size() <= kScreenshotNoteColumns) return line;
    // At 92 columns the dots leave 89: 29 from the start, 60 from the end.
    const size_t head = (kScreenshotNoteColumns - 3) / 3;
    const size_t tail = kScreenshotNoteColumns - 3 - head;
    return line.substr(0, head) + "..." + line.substr(line.size() - tail);
}

ScreenshotNoteBox screenshotNoteBox(const std::string& text) {
    const int width = 2 * kScreenshotNotePadding + int(text.size()) * kGlyphWidth;
    const int height = 2 * kScreenshotNotePadding + kGlyphHeight;
    // The baseline sits at -376 + 8 + 3 = -365, leaving the descent above the padding.
    return {kLeft, kBottom, kLeft + width, kBottom + height,
            kBottom + kScreenshotNotePadding + kGlyphDescent};
}
