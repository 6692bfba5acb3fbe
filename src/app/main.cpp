/*
 * Parses the command line, answers help or version without starting the engine, and otherwise
 * repeats update, render and swap until running is 0.
 */
#include "app/engine.h"
#include "app/init.h"
#include "cli/command_line.h"
#include "cli/option_scan.h"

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
    if (line.help || line.version) {
        if (line.help)
            printHelp(stdout);
        else
            printVersion(stdout);
        return finishOutput(stdout, "quorvel") ? 0 : 1;
    }
    Engine* engine = startProgram(line.modelPath, line.up);
    if (!engine) return 1;
    // Tested only between frames, so a quit during update() still renders and swaps that frame.
    while (engine->running) {
        engine->update();
        engine->render();
        SDL_GL_SwapBuffers();
    }
    std::printf("Ending bsp.\n");
    return 0;
}
