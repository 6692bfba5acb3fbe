#include "app/update_timer.h"

#include "app/frame_state.h"
#include "app/input_source.h"

void updateTimer() {
    const uint32_t ticks = inputSource.getTicks();
    frameTime = paused ? 0 : static_cast<int32_t>(ticks - lastTicks);
    lastTicks = ticks;
    fpsFrames += 1;
    fpsMillis = fpsMillis + static_cast<float>(frameTime);
    if (fpsMillis > 300.0f) {
        fps = static_cast<float>(fpsFrames * 1000) / fpsMillis;
        fpsFrames = 0;
        fpsMillis = 0.0f;
    }
}
