#pragma once

// Moves a post-process parameter by frameTime x 0.1 / 1000 (sign +1 or -1), then
// prints `format` with the new value. The eight parameter handlers share this.
void stepParameter(float& value, int sign, const char* format);
