#include "app/input_source.h"

InputSource sdlInputSource() {
    InputSource source;
    source.getTicks = [] { return static_cast<uint32_t>(SDL_GetTicks()); };
    source.pumpEvents = [] { SDL_PumpEvents(); };
    source.pollEvent = [](SDL_Event* event) { return SDL_PollEvent(event); };
    source.getKeyState = []() -> const uint8_t* { return SDL_GetKeyState(nullptr); };
    return source;
}

InputSource inputSource = sdlInputSource();
