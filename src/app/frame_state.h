#pragma once

#include <cstdint>

// Process-wide frame state, shared by the frame update, the rendering, the camera and
// the key handlers. All zero at process start.

// Milliseconds between the previous update and this one; 0 while paused. The
// program's only clock: animation, key steps and camera moves scale by it. In 64 bits,
// as the clock is: a first frame may stand for a start-up of weeks (quorvel-capture
// --start-ms), past what 32 bits hold.
extern int64_t frameTime;
// The input source's clock read at the previous update.
extern uint64_t lastTicks;
// Updates counted, and unpaused milliseconds summed, since the last fps computation.
extern int32_t fpsFrames;
extern float fpsMillis;
// The last computed frame rate, shown by the overlay.
extern float fps;
// Non-zero while paused; toggled by the space key.
extern int32_t paused;
// Pointer position of the last mouse-motion event, in window pixels.
extern int32_t lastMouseX;
extern int32_t lastMouseY;
