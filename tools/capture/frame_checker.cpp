/*
 * Judges a run frame by frame while keeping just one earlier picture. Darkness and flat colour are
 * judged on arrival, but a change is judged one add later, because a cut shows only against the
 * changes on both sides. finish settles the change still pending, so frames must be added in order
 * and finish called after the last.
 */
#include "frame_checker.h"

#include "app/render_sizes.h"

#include <algorithm>
#include <cstdio>

namespace {

// Beyond these the summary line says how many failed in all.
constexpr int kFailuresPrinted = 10;

} // namespace

void FrameChecker::fail(int frame, const std::string& why) {
    if (++failures <= kFailuresPrinted)
        std::printf("quorvel-capture: frame %d FAILS: %s\n", frame, why.c_str());
}

void FrameChecker::add(int frame, const std::vector<unsigned char>& rgb) {
    ++frames;
    const FrameStatistics s = measureFrame(rgb.data(), kWindowWidth, kWindowHeight);
    nearBlack.take(s.nearBlack, frame);
    flatColour.take(s.flatColour, frame);
    if (!framePasses(s)) {
        char why[128];
        std::snprintf(why, sizeof why, "%.1f%% near-black, %.1f%% in one colour (%d,%d,%d)",
                      s.nearBlack * 100.0, s.flatColour * 100.0, s.flatRed, s.flatGreen,
                      s.flatBlue);
        fail(frame, why);
    }
    // -1 marks the first frame, which has nothing to differ from; real changes are never negative.
    const double changed =
        previous.empty() ? -1.0
                         : frameChange(previous.data(), rgb.data(), kWindowWidth, kWindowHeight);
    // Adding frame 3 judges frame 2, with -1 as the change before it. Adding frame 2 judges
    // nothing, since lastChange is still -1.
    if (lastChange >= 0.0) judgeChange(lastFrame, changeBeforeLast, lastChange, changed);
    changeBeforeLast = lastChange;
    lastChange = changed;
    lastFrame = frame;
    previous = rgb;
}

void FrameChecker::judgeChange(int frame, double before, double changed, double after) {
    // Both measures are recorded even when cuts are not judged, so the summary can report them.
    change.take(changed, frame);
    const double risen = changeRise(before, changed, after);
    rise.take(risen, frame);
    if (judgesCuts && cutBetween(before, changed, after)) {
        char why[128];
        std::snprintf(why, sizeof why,
                      "changed by %.2f from the frame before, %.2f more than the frames either "
                      "side: a cut",
                      changed, risen);
        fail(frame, why);
    }
}

void FrameChecker::finish() {
    if (lastChange >= 0.0) judgeChange(lastFrame, changeBeforeLast, lastChange, -1.0);
    // Clears the pending change so that it cannot be judged twice.
    lastChange = -1.0;
    char cuts[160];
    if (judgesCuts)
        std::snprintf(cuts, sizeof cuts, "a cut beyond %.2f or a rise beyond %.2f", kMostChange,
                      kMostRise);
    else
        std::snprintf(cuts, sizeof cuts, "cuts not judged: the limits hold for frames %d ms apart",
                      kCutSpacingMs);
    // A measure that was never raised still holds -1, as change does after a single frame; max
    // shows it as 0.
    std::printf("quorvel-capture: checked %d frames, %d fail: near-black at most %.1f%% (frame "
                "%d), one colour at most %.1f%% (frame %d), change from the frame before at most "
                "%.2f (frame %d), its rise over the frames either side at most %.2f (frame %d); "
                "%s\n",
                frames, failures, std::max(0.0, nearBlack.value) * 100.0, nearBlack.frame,
                std::max(0.0, flatColour.value) * 100.0, flatColour.frame,
                std::max(0.0, change.value), change.frame, std::max(0.0, rise.value), rise.frame,
                cuts);
}
