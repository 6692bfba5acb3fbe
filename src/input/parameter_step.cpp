#include "input/parameter_step.h"

#include "app/frame_state.h"

#include <cstdio>

void stepParameter(float& value, int sign, const char* format) {
    // Scaled by the frame time so a held key moves about 0.1 per second at any frame
    // rate, and not at all while paused.
    const double step = frameTime * static_cast<double>(0.1f) / 1000.0;
    value = static_cast<float>(value + sign * step);
    std::printf(format, static_cast<double>(value));
}
