#include "app/engine.h"
#include "app/init.h"

#include <cstdio>

int main(int, char**) {
    Engine* engine = startProgram();
    if (!engine) return 1;
    while (engine->running) {
        engine->update();
        engine->render();
        SDL_GL_SwapBuffers();
    }
    std::printf("Ending bsp.\n");
    return 0;
}
