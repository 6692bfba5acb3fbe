/*
 * Enters the scene folder, points descriptor 1 at /dev/null and starts the program, keeping a
 * duplicate of the old descriptor to put back.
 */
#include "bench_start.h"

#include "app/engine.h"
#include "app/init.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

BenchStart::BenchStart(const char* benchmark, const char* sceneDirectory) {
    if (chdir(sceneDirectory) != 0) {
        std::fprintf(stderr, "%s: cannot enter %s\n", benchmark, sceneDirectory);
        return;
    }
    // Text still buffered belongs to the old destination, so it is flushed before descriptor 1
    // changes.
    std::fflush(stdout);
    savedOutput = dup(1);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, 1);
    close(nowhere);
    engine = startProgram("", UpAxis::PlusY);
    if (!engine) std::fprintf(stderr, "%s: no window; run it under an X display\n", benchmark);
}

BenchStart::~BenchStart() {
    restoreOutput();
}

void BenchStart::restoreOutput() {
    if (savedOutput < 0) return;
    std::fflush(stdout);
    dup2(savedOutput, 1);
    close(savedOutput);
    savedOutput = -1;
}
