#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>

// Where Engine::update gets its time, events and key state. The program uses SDL's;
// tests and tools replace single functions to script a run, e.g. a fixed frame time.
struct InputSource {
    // Milliseconds since SDL was initialised.
    std::function<uint32_t()> getTicks;
    std::function<void()> pumpEvents;
    // Fills *event and returns non-zero while events are queued.
    std::function<int(SDL_Event* event)> pollEvent;
    // An array of SDLK_LAST bytes, non-zero while the key is down; must stay valid
    // until the next call.
    std::function<const uint8_t*()> getKeyState;
};

// SDL's own functions.
InputSource sdlInputSource();

// The source Engine::update reads; starts as sdlInputSource().
extern InputSource inputSource;

// Replaces inputSource for its lifetime and puts the previous one back.
class ScopedInputSource {
  public:
    explicit ScopedInputSource(InputSource replacement) : saved(inputSource) {
        inputSource = std::move(replacement);
    }
    ~ScopedInputSource() { inputSource = std::move(saved); }
    ScopedInputSource(const ScopedInputSource&) = delete;
    ScopedInputSource& operator=(const ScopedInputSource&) = delete;

  private:
    InputSource saved;
};
