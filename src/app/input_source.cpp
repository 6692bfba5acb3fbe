#include "app/input_source.h"

#ifdef __EMSCRIPTEN__
#include "web/web_input.h"

// The browser's events, through emscripten's SDL.
InputSource inputSource = webInputSource();
#else
InputSource sdlInputSource() {
    InputSource source;
    source.getTicks = [] { return static_cast<uint32_t>(SDL_GetTicks()); };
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
        if (events.empty()) return 0;
        *event = events.front();
        events.pop_front();
        return 1;
    };
    s.getKeyState = [this]() -> const uint8_t* { return keys.data(); };
    return s;
}
