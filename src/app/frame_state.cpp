/*
 * Holds the single definition of each frame variable that other files share.
 */
#include "app/frame_state.h"

int64_t frameTime = 0;
uint64_t lastTicks = 0;
int32_t fpsFrames = 0;
float fpsMillis = 0.0f;
float fps = 0.0f;
int32_t paused = 0;
int32_t lastMouseX = 0;
int32_t lastMouseY = 0;
