#include "app/init.h"

#include "app/display_connection.h"
#include "app/engine.h"
#include "app/fog_reach.h"
#include "app/render_sizes.h"
#include "app/shaft_program.h"
#include "gl/gl_api.h"
#include "model/fast/line_reader.h"
#include "model/model.h"
#include "view/own_model.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>

SDL_Surface* videoSurface = nullptr;

void openMissingStandardStreams() {
    // open() takes the lowest free number, so going up from 0 fills each gap in turn.
    for (int fd = 0; fd < 3; ++fd)
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF)
            open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
}

void initSDL() {
    std::printf("Initiating SDL......");
    // Without a display SDL would fall back to a text-mode driver that takes over the
    // terminal and cannot give a GL context; ask for X11 unless the user chose.
    setenv("SDL_VIDEODRIVER", "x11", 0);
    // Held until SDL has the connections it keeps, so that the display sees no client
    // leave before then (see display_connection.h).
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (std::strcmp(driver, "x11") == 0) holdDisplayConnection();
    // A failed initialisation need not end the start-up: the video mode call initialises
    // the video itself, and has made the window after SDL_Init failed on an X server
    // that had only just started. What failed is said once the window's fate is known.
    std::string initFailure, queryFailure;
    if (SDL_Init(SDL_INIT_VIDEO) < 0) initFailure = SDL_GetError();
    SDL_WM_SetCaption("Quorvel", "Quorvel");
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (!info) queryFailure = SDL_GetError();
    Uint32 flags = SDL_OPENGL | SDL_HWPALETTE;
    if (info && info->hw_available) flags |= SDL_HWSURFACE;
    if (info && info->blit_hw) flags |= SDL_HWACCEL;
    videoSurface = SDL_SetVideoMode(kWindowWidth, kWindowHeight, 32, flags);
    releaseDisplayConnection();
    if (!videoSurface) {
        std::string reason = SDL_GetError();
        if (reason.empty()) reason = !initFailure.empty() ? initFailure : queryFailure;
        const char* display = std::getenv("DISPLAY");
        const std::string where = display && *display
                                      ? std::string("on display \"") + display + "\""
                                      : std::string("(DISPLAY is not set)");
        std::printf("failed.\n");
        std::fflush(stdout);
        std::fprintf(stderr, "Video mode set failed: no window %s: %s\n", where.c_str(),
                     reason.c_str());
        return;
    }
    // Set before the window existed, the caption is lost when SDL_Init had failed.
    SDL_WM_SetCaption("Quorvel", "Quorvel");
    if (!initFailure.empty())
        std::fprintf(stderr, "Video initialization failed: %s\n", initFailure.c_str());
    if (!queryFailure.empty())
        std::fprintf(stderr, "Video query failed: %s\n", queryFailure.c_str());
    SDL_EnableKeyRepeat(20, 20);
    std::printf("OK.\n");
}

void initGL() {
    std::printf("Initiating openGL...");
    glClearColor(kClearColour[0], kClearColour[1], kClearColour[2], kClearColour[3]);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, kClearColour);
    glFogf(GL_FOG_DENSITY, 0.2f);
    glHint(GL_FOG_HINT, GL_FASTEST);
    glFogf(GL_FOG_START, kFogStart);
    glFogf(GL_FOG_END, kFogEnd);
    glEnable(GL_FOG);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    std::printf("OK.\n");
}

Model* readModelToShow(const std::string& path, UpAxis up) {
    std::string reason;
    Model* model = readOwnModel(path, reason, up);
    if (readingCancelled) {
        delete model;
        return nullptr;
    }
    if (!model) {
        std::fflush(stdout);
        std::fprintf(stderr, "Cannot show the model '%s': %s.\n", path.c_str(), reason.c_str());
    }
    return model;
}

Engine* startProgram(const std::string& modelPath, UpAxis up) {
    std::printf("Starting bsp.\n");
    Model* ownModel = nullptr;
    if (!modelPath.empty()) {
        ownModel = readModelToShow(modelPath, up);
        if (!ownModel) return nullptr;
    }
    initSDL();
    // Everything after this point draws through the GL context of the window.
    if (!videoSurface) {
        std::fflush(stdout);
        SDL_Quit();
        delete ownModel;
        return nullptr;
    }
    std::atexit(SDL_Quit);
    initGL();
    return new Engine(ownModel);
}
