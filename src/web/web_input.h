#pragma once

#include "app/input_source.h"

#include <cstdint>

// The page's input: emscripten's SDL events, their keys numbered as SDL 1.2 numbers them
// (sdl_keys.h), and a key state array kept from those events; the clock is SDL's, or a
// fixed frame time (setFixedFrameTime).
InputSource webInputSource();

// From now on the clock advances by `frameMs` milliseconds a frame, as the capture tool's
// --frame-ms does: frame n (1 for the first) reads n x frameMs. 0 goes back to SDL's clock.
void setFixedFrameTime(int frameMs);
// Called once before each frame's update: advances the fixed clock.
void beginWebFrame();

// The SDL 1.2 number of a key as emscripten's SDL reports it, or 0 for a key that
// number has no name for.
int32_t sdl12Key(int32_t emscriptenKey);
