#include "scripted_input.h"

namespace {

SDL_Event motionEvent(int x, int y, int xrel, int yrel, uint8_t buttons) {
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.state = buttons;
    event.motion.x = static_cast<Uint16>(x);
    event.motion.y = static_cast<Uint16>(y);
    event.motion.xrel = static_cast<Sint16>(xrel);
    event.motion.yrel = static_cast<Sint16>(yrel);
    return event;
}

SDL_Event keyEvent(Uint8 type, int key) {
    SDL_Event event = {};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = static_cast<SDLKey>(key);
    return event;
}

SDL_Event buttonEvent(Uint8 type, Uint8 button, int x, int y) {
    SDL_Event event = {};
    event.type = type;
    event.button.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    return event;
}

} // namespace

ScriptedInput::ScriptedInput(const CaptureScript& script, int frameMs, int64_t startMs)
    : script(script), frameMs(frameMs), startMs(startMs) {
    // The engine remembers the pointer from motion events only; tell it where the
    // scripted pointer starts so that the first drag is measured from there.
    events.push_back(motionEvent(pointerX, pointerY, 0, 0, 0));
}

std::vector<std::string> ScriptedInput::beginFrame(int frame) {
    ticks = static_cast<uint64_t>(startMs + int64_t(frame) * frameMs);
    std::vector<std::string> shots;
    for (; next < script.commands.size() && script.commands[next].frame <= frame; ++next) {
        const ScriptCommand& c = script.commands[next];
        switch (c.kind) {
        // As SDL does: the state array and an event for each change of it.
        case ScriptCommand::Kind::Press:
            keys[c.key] = 1;
            events.push_back(keyEvent(SDL_KEYDOWN, c.key));
            break;
        case ScriptCommand::Kind::Release:
            keys[c.key] = 0;
            events.push_back(keyEvent(SDL_KEYUP, c.key));
            break;
        case ScriptCommand::Kind::Tap:
            // Down and up again before the frame reads the state, which stays as it was.
            events.push_back(keyEvent(SDL_KEYDOWN, c.key));
            events.push_back(keyEvent(SDL_KEYUP, c.key));
            break;
        case ScriptCommand::Kind::Drag:
            pointerX += c.x;
            pointerY += c.y;
            events.push_back(
                motionEvent(pointerX, pointerY, c.x, c.y, SDL_BUTTON(SDL_BUTTON_LEFT)));
            break;
        case ScriptCommand::Kind::Move:
            events.push_back(motionEvent(c.x, c.y, c.x - pointerX, c.y - pointerY, 0));
            pointerX = c.x;
            pointerY = c.y;
            break;
        case ScriptCommand::Kind::Wheel:
            // As SDL 1.2 gives a notch: a press and a release of the wheel's button.
            for (int notch = 0; notch < c.x; ++notch)
                for (Uint8 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
                    events.push_back(buttonEvent(type, Uint8(c.key), pointerX, pointerY));
            break;
        case ScriptCommand::Kind::Shoot:
            shots.push_back(c.file);
            break;
        case ScriptCommand::Kind::Quit: {
            SDL_Event quit = {};
            quit.type = SDL_QUIT;
            events.push_back(quit);
            break;
        }
        }
    }
    return shots;
}
