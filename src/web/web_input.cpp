/*
 * Supplies the engine with events, key state and time on top of SDL, with keys renumbered to SDL
 * 1.2's. Key state is updated as events are polled, so it is only as current as the last poll.
 * With a fixed frame time set, the clock moves only when beginWebFrame is called, once a frame.
 */
#include "web/web_input.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

struct KeyName {
    SDL_Scancode scancode;
    int32_t sdl12;
};

// Emscripten's SDL gives keys with a character as that character (as SDL 1.2 does) and
// the others as their scancode with bit 10 set; these are the others SDL 1.2 names.
const KeyName kScancodeKeys[] = {
    {SDL_SCANCODE_UP, SDLK_UP},
    {SDL_SCANCODE_DOWN, SDLK_DOWN},
    {SDL_SCANCODE_RIGHT, SDLK_RIGHT},
    {SDL_SCANCODE_LEFT, SDLK_LEFT},
    {SDL_SCANCODE_INSERT, SDLK_INSERT},
    {SDL_SCANCODE_HOME, SDLK_HOME},
    {SDL_SCANCODE_END, SDLK_END},
    {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP},
    {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN},
    {SDL_SCANCODE_F1, SDLK_F1},
    {SDL_SCANCODE_F2, SDLK_F2},
    {SDL_SCANCODE_F3, SDLK_F3},
    {SDL_SCANCODE_F4, SDLK_F4},
    {SDL_SCANCODE_F5, SDLK_F5},
    {SDL_SCANCODE_F6, SDLK_F6},
    {SDL_SCANCODE_F7, SDLK_F7},
    {SDL_SCANCODE_F8, SDLK_F8},
    {SDL_SCANCODE_F9, SDLK_F9},
    {SDL_SCANCODE_F10, SDLK_F10},
    {SDL_SCANCODE_F11, SDLK_F11},
    {SDL_SCANCODE_F12, SDLK_F12},
    {SDL_SCANCODE_F13, SDLK_F13},
    {SDL_SCANCODE_F14, SDLK_F14},
    {SDL_SCANCODE_F15, SDLK_F15},
    {SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCK},
    {SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK},
    {SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLOCK},
    {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT},
    {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT},
    {SDL_SCANCODE_LCTRL, SDLK_LCTRL},
    {SDL_SCANCODE_RCTRL, SDLK_RCTRL},
    {SDL_SCANCODE_LALT, SDLK_LALT},
    {SDL_SCANCODE_RALT, SDLK_RALT},
    {SDL_SCANCODE_APPLICATION, SDLK_MENU},
};
constexpr int32_t kScancodeBit = 1 << 10;

// Indexed by SDL 1.2 number. Characters are below 256 and the table's keys below SDLK_LAST, so
// each translated key fits.
std::vector<uint8_t> keyState(SDLK_LAST, 0);
int fixedFrameMs = 0;
uint32_t frames = 0;

int pollTranslated(SDL_Event* event) {
    // Loops past keys without an SDL 1.2 number, because returning 0 would tell the caller that
    // the queue is empty.
    while (SDL_PollEvent(event)) {
        if (event->type != SDL_KEYDOWN && event->type != SDL_KEYUP) return 1;
        const int32_t key = sdl12Key(event->key.keysym.sym);
        if (key == 0) continue;
        event->key.keysym.sym = key;
        keyState[size_t(key)] = event->type == SDL_KEYDOWN;
        return 1;
    }
    return 0;
}

} // namespace

int32_t sdl12Key(int32_t key) {
    if (key > 0 && key < 256) return key;
    if (!(key & kScancodeBit)) return 0;
    // Clearing the bit gives back the scancode: 1106 is 1024 + 82, the up arrow, which becomes
    // 273.
    const auto found =
        std::find_if(std::begin(kScancodeKeys), std::end(kScancodeKeys),
                     [&](const KeyName& k) { return k.scancode == (key & ~kScancodeBit); });
    return found == std::end(kScancodeKeys) ? 0 : found->sdl12;
}

void setFixedFrameTime(int frameMs) {
    fixedFrameMs = frameMs;
    // Restarts the fixed clock from zero.
    frames = 0;
}

void beginWebFrame() {
    ++frames;
}

InputSource webInputSource() {
    InputSource source;
    source.getTicks = [] {
        // With 20 ms a frame, every call during the third frame returns 60, however long the frame
        // really takes.
        return fixedFrameMs > 0 ? frames * uint32_t(fixedFrameMs) : uint32_t(SDL_GetTicks());
    };
    source.pumpEvents = [] {};
    source.pollEvent = pollTranslated;
    // The vector is never resized, so a pointer the caller keeps stays valid and shows later
    // changes.
    source.getKeyState = []() -> const uint8_t* { return keyState.data(); };
    return source;
}
