/*
 * Flips the shared paused flag; any non-zero value becomes 0.
 */
#include "input/pause.h"

#include "app/frame_state.h"

void Pause::keyPressed() {
    paused = paused == 0 ? 1 : 0;
}
