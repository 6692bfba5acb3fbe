// The floor of start-up: an SDL 1.2 window of the program's size with a GL context,
// which draws nothing and swaps once.
#include <SDL.h>
#include <stdio.h>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO) < 0 || !SDL_SetVideoMode(1024, 768, 32, SDL_OPENGL)) {
        fprintf(stderr, "empty_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SwapBuffers();
    SDL_Quit();
    return 0;
}
