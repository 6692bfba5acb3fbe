#include "app/engine.h"
#include "app/init.h"
#include "cli/command_line.h"

#include <cstdio>

int main(int argc, char** argv) {
    openMissingStandardStreams();
    CommandLine line;
    std::string error;
    if (!parseCommandLine(argc, argv, line, error)) {
        std::fprintf(stderr, "quorvel: %s\n", error.c_str());
        printUsage(stderr);
        return 2;
    }
    if (line.help) {
        printHelp(stdout);
        return 0;
    }
    if (line.version) {
        printVersion(stdout);
        return 0;
    }
    Engine* engine = startProgram(line.modelPath);
    if (!engine) return 1;
    while (engine->running) {
        engine->update();
        engine->render();
        SDL_GL_SwapBuffers();
    }
    std::printf("Ending bsp.\n");
    return 0;
}
