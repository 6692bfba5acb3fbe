#pragma once

#include "frame_statistics.h"

#include <cstdint>
#include <string>
#include <vector>

// --check: every frame of a run measured as frame_check measures a PNG, and its change
// from the frame before. A frame fails when frame_check would fail it, or, in a run of
// frames one second apart (the spacing the cut limits hold for), when its change is a
// cut (cutBetween).
class FrameChecker {
  public:
    // frameMs: the run's frame time.
    explicit FrameChecker(int frameMs) : judgesCuts(frameMs == kCutSpacingMs) {}

    // rgb: the finished frame, 1024 x 768 pixels of three bytes. A frame's cut is judged
    // once the frame after it is known. Prints a line for each of the first failures.
    void add(int frame, const std::vector<unsigned char>& rgb);
    // Judges the last frame, which has none after it, and prints one line: the frames
    // checked and the worst of each measure, with their frames.
    void finish();
    bool passed() const { return failures == 0; }

  private:
    struct Worst {
        double value = -1.0;
        int frame = 0;
        void take(double v, int f) {
            if (v > value) {
                value = v;
                frame = f;
            }
        }
    };
    void fail(int frame, const std::string& why);
    // Judges the change of the frame before the last one added, now that the changes
    // either side of it are known (-1 where there is no frame).
    void judgeChange(int frame, double before, double change, double after);

    bool judgesCuts;
    std::vector<unsigned char> previous;
    int frames = 0;
    int failures = 0;
    int lastFrame = 0;
    // The changes of the last two frames added, -1 before there were any.
    double lastChange = -1.0, changeBeforeLast = -1.0;
    Worst nearBlack, flatColour, change, rise;
};
