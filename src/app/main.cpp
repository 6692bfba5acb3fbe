#include "app/engine.h"
#include "app/init.h"

#include <cstdio>
#include <cstdlib>

int main(int, char**) {
    std::printf("Starting bsp.\n");
    initSDL();
    // Everything after this point draws through the GL context of the window.
    if (!videoSurface) {
        std::fflush(stdout);
        SDL_Quit();
        return 1;
    }
    std::atexit(SDL_Quit);
    initGL();
    Engine* engine = new Engine();
    while (engine->running) {
        engine->update();
        engine->render();
        SDL_GL_SwapBuffers();
    }
    std::printf("Ending bsp.\n");
    return 0;
}
