#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

// Where Engine::update gets its time, events and key state. The program uses SDL's;
// tests and tools replace single functions to script a run, e.g. a fixed frame time.
struct InputSource {
    // Milliseconds since SDL was initialised, in 64 bits: never wraps.
    std::function<uint64_t()> getTicks;
    std::function<void()> pumpEvents;
    // Fills *event and returns non-zero while events are queued.
    std::function<int(SDL_Event* event)> pollEvent;
    // An array of SDLK_LAST bytes, non-zero while the key is down; must stay valid
    // until the next call.
    std::function<const uint8_t*()> getKeyState;
};

// A clock, an event queue and a key state set by hand, for tests, tools and benchmarks
// that script a run; the source reads them, so this object must outlive it.
struct QueuedInput {
    uint64_t ticks = 0;
    std::deque<SDL_Event> events;
    std::vector<uint8_t> keys = std::vector<uint8_t>(SDLK_LAST, 0);

    InputSource source();
};

// SDL's own functions (the desktop's; the page's are webInputSource, src/web).
InputSource sdlInputSource();

// The source Engine::update reads; starts as sdlInputSource(), or on the page as
// webInputSource().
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
