// Preloaded into the program a start-up benchmark launches: lets the first buffer swap
// happen, writes the monotonic time of its return in nanoseconds to the file
// descriptor named by QUORVEL_FIRST_SWAP_FD, and ends the process. The program itself
// knows nothing of it.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

void SDL_GL_SwapBuffers(void) {
    void (*swap)(void) = (void (*)(void))dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
    if (swap) swap();
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* fd = getenv("QUORVEL_FIRST_SWAP_FD");
    if (fd) dprintf(atoi(fd), "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    _exit(swap ? 0 : 3);
}
