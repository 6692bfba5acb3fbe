#pragma once

#include <cstdint>
#include <string>

// What F12 printed (where the file went, or why it did not), shown over the frames that
// follow for a moment: from the frame after the one saved, so that no screenshot holds
// it.

// How long the note stays, in milliseconds of the input source's clock.
constexpr uint32_t kScreenshotNoteMillis = 4000;

// The note's dark box in the overlay's units (one a pixel, origin at the window's
// centre, y up): the lower-left corner, clear of the frame-rate lines at the lower right
// and of the F1 panel above.
struct ScreenshotNoteBox {
    int left, bottom, right, top;
    // The baseline of the text, which starts at left + kScreenshotNotePadding.
    int baseline;
};
constexpr int kScreenshotNotePadding = 8;
// The widest note, in characters of the 8 x 13 font.
constexpr size_t kScreenshotNoteColumns = 92;

// `line` as the note shows it: whole when it fits in kScreenshotNoteColumns, else its
// beginning and its end (the file's name) with "..." between.
std::string screenshotNoteText(const std::string& line);

// The box of the note that shows `text` (a screenshotNoteText).
ScreenshotNoteBox screenshotNoteBox(const std::string& text);
