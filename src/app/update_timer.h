#pragma once

// Measures frameTime from the input source's ticks (0 while paused, without letting
// the paused time pile up) and refreshes fps once more than 300 ms have been summed.
void updateTimer();
