#include "app/init.h"

#include "app/engine.h"
#include "gl/gl_api.h"
#include "gl/glut_init.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

SDL_Surface* videoSurface = nullptr;

void initSDL() {
    std::printf("Initiating SDL......");
    // Without a display SDL would fall back to a text-mode driver that takes over the
    // terminal and cannot give a GL context; ask for X11 unless the user chose.
    setenv("SDL_VIDEODRIVER", "x11", 0);
    // freeglut's set-up runs on a thread of its own while the window and its context
    // are made, each on its own display connection.
    XInitThreads();
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        std::fprintf(stderr, "Video initialization failed: %s\n", SDL_GetError());
    else
        beginGlutInitialisation();
    SDL_WM_SetCaption("Quorvel", "Quorvel");
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (!info) std::fprintf(stderr, "Video query failed: %s\n", SDL_GetError());
    Uint32 flags = SDL_OPENGL | SDL_HWPALETTE;
    if (info && info->hw_available) flags |= SDL_HWSURFACE;
    if (info && info->blit_hw) flags |= SDL_HWACCEL;
    videoSurface = SDL_SetVideoMode(1024, 768, 32, flags);
    SDL_EnableKeyRepeat(20, 20);
    if (!videoSurface) std::fprintf(stderr, "Video mode set failed: %s\n", SDL_GetError());
    std::printf("OK.\n");
}

void initGL() {
    std::printf("Initiating openGL...");
    glClearColor(0.2f, 0.2f, 0.28f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    const GLfloat fogColour[4] = {0.2f, 0.2f, 0.28f, 1.0f};
    glFogfv(GL_FOG_COLOR, fogColour);
    glFogf(GL_FOG_DENSITY, 0.2f);
    glHint(GL_FOG_HINT, GL_FASTEST);
    glFogf(GL_FOG_START, 7000.0f);
    glFogf(GL_FOG_END, 10000.0f);
    glEnable(GL_FOG);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    std::printf("OK.\n");
}

Engine* startProgram() {
    std::printf("Starting bsp.\n");
    initSDL();
    // Everything after this point draws through the GL context of the window.
    if (!videoSurface) {
        awaitGlutInitialisation();
        std::fflush(stdout);
        SDL_Quit();
        return nullptr;
    }
    std::atexit(SDL_Quit);
    initGL();
    return new Engine();
}
