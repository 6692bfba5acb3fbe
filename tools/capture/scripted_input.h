#pragma once

#include "app/input_source.h"
#include "capture_script.h"

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// Plays a capture script to Engine::update: a clock that advances by a fixed frame
// time, the script's keys as the key state, and its pointer moves and quit as events.
// Nothing of the real window's input reaches the engine.
class ScriptedInput : private QueuedInput {
  public:
    // startMs: the clock before the first frame.
    ScriptedInput(const CaptureScript& script, int frameMs, int64_t startMs);

    // Applies the commands of `frame` (1 for the first) and sets the clock to
    // startMs + frame x frameMs. Returns the files to shoot after this frame's render.
    std::vector<std::string> beginFrame(int frame);

    // An input source reading this object, which must outlive it.
    using QueuedInput::source;

  private:
    const CaptureScript& script;
    const int frameMs;
    const int64_t startMs;
    size_t next = 0;
    int pointerX = kScriptPointerStartX;
    int pointerY = kScriptPointerStartY;
};
