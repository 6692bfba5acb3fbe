// Preloaded into a program that a frame-loop benchmark launches. It gives the program
// a clock of its own and notes when each buffer swap returns; the program itself knows
// nothing of it, so any build can be timed unchanged.
//
//   QUORVEL_SWAP_FD        the file descriptor the times go to (required)
//   QUORVEL_SWAP_FRAMES    swaps to time (default 100); after the last one the times
//                          are written and the process ends with status 0
//   QUORVEL_CLOCK_START_MS what SDL_GetTicks says before the first swap: the first
//                          frame's update then moves the animation that far at once
//   QUORVEL_CLOCK_STEP_MS  how much later it says after each swap, so that every build
//                          draws the very same frames (default 33); 0: the real clock,
//                          moved on by the start
//
// What is written: one line per swap with the monotonic time of its return, the
// processor time of all the process's threads by then and that of the thread that
// swaps (the program's own, which also sends the driver its triangles), in nanoseconds.
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static long envNumber(const char* name, long fallback) {
    const char* text = getenv(name);
    return text && *text ? strtol(text, NULL, 10) : fallback;
}

static long long* swapTimes; // wall, processor, own thread's processor, for each swap
static long swapsDone;

Uint32 SDL_GetTicks(void) {
    const long start = envNumber("QUORVEL_CLOCK_START_MS", 0);
    const long step = envNumber("QUORVEL_CLOCK_STEP_MS", 33);
    if (step > 0) return (Uint32)(start + swapsDone * step);
    Uint32 (*ticks)(void) = (Uint32(*)(void))dlsym(RTLD_NEXT, "SDL_GetTicks");
    return (Uint32)(start + (ticks ? ticks() : 0));
}

void SDL_GL_SwapBuffers(void) {
    void (*swap)(void) = (void (*)(void))dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
    const long frames = envNumber("QUORVEL_SWAP_FRAMES", 100);
    if (!swap || frames < 1) _exit(3);
    if (!swapTimes && !(swapTimes = malloc(3 * sizeof *swapTimes * (size_t)frames))) _exit(4);
    swap();
    struct timespec now, used, own;
    clock_gettime(CLOCK_MONOTONIC, &now);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &own);
    long long* times = swapTimes + 3 * swapsDone;
    times[0] = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
    times[1] = (long long)used.tv_sec * 1000000000LL + used.tv_nsec;
    times[2] = (long long)own.tv_sec * 1000000000LL + own.tv_nsec;
    ++swapsDone;
    if (swapsDone < frames) return;
    FILE* out = fdopen((int)envNumber("QUORVEL_SWAP_FD", -1), "w");
    if (!out) _exit(5);
    for (long i = 0; i < swapsDone; ++i)
        fprintf(out, "%lld %lld %lld\n", swapTimes[3 * i], swapTimes[3 * i + 1],
                swapTimes[3 * i + 2]);
    fclose(out);
    _exit(0);
}
