#include "app/engine.h"

#include <SDL.h>

void Engine::update() {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT) running = 0;
    Uint8* keys = SDL_GetKeyState(nullptr);
    if (keys[SDLK_ESCAPE] || keys[SDLK_q]) running = 0;
}
