#include "app/input_source.h"

#ifdef __EMSCRIPTEN__
#include "web/web_input.h"

// The browser's events, through emscripten's SDL.
InputSource inputSource = webInputSource();
#else
InputSource sdlInputSource() {
    InputSource source;
    source.getTicks = [] {
        // SDL's count wraps after 49.7 days; the step between two readings, taken in 32
        // bits, does not, so that summing the steps gives a clock that never wraps.
        static uint32_t last = 0;
        static uint64_t total = 0;
        const uint32_t now = SDL_GetTicks();
        total += static_cast<uint32_t>(now - last);
        last = now;
        return total;
    };
    source.pumpEvents = [] { SDL_PumpEvents(); };
    source.pollEvent = [](SDL_Event* event) { return SDL_PollEvent(event); };
    source.getKeyState = []() -> const uint8_t* { return SDL_GetKeyState(nullptr); };
    return source;
}

InputSource inputSource = sdlInputSource();
#endif

InputSource QueuedInput::source() {
    InputSource s;
    s.getTicks = [this] { return ticks; };
    s.pumpEvents = [] {};
    s.pollEvent = [this](SDL_Event* event) {
        // Zero ends a caller's polling loop.
        if (events.empty()) return 0;
        *event = events.front();
        events.pop_front();
        return 1;
    };
    s.getKeyState = [this]() -> const uint8_t* { return keys.data(); };
    return s;
}
