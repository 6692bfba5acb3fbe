#include "app/update_timer.h"

#include "app/frame_state.h"
#include "app/input_source.h"

#include <cstdint>

void updateTimer() {
    const uint64_t ticks = inputSource.getTicks();
    frameTime = paused ? 0 : static_cast<int64_t>(ticks - lastTicks);
    lastTicks = ticks;
    // A pause of any length only adds frames; the count stops short of overflowing.
    if (fpsFrames < INT32_MAX) fpsFrames += 1;
    fpsMillis = fpsMillis + static_cast<float>(frameTime);
    if (fpsMillis > 300.0f) {
        // In 64 bits: after a long pause the frames counted exceed what 32 bits hold
        // once multiplied by 1000.
        fps = static_cast<float>(static_cast<int64_t>(fpsFrames) * 1000) / fpsMillis;
        fpsFrames = 0;
        fpsMillis = 0.0f;
    }
}
