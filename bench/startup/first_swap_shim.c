// Preloaded into the program a start-up benchmark launches: lets the first buffer swap
// happen, writes the monotonic time of its return in nanoseconds, the resident memory
// and the heap's free bytes that malloc keeps (both in kilobytes) to the file
// descriptor named by QUORVEL_FIRST_SWAP_FD, and ends the process. The program itself
// knows nothing of it.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

void SDL_GL_SwapBuffers(void) {
    void (*swap)(void) = (void (*)(void))dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
    if (swap) swap();
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    long size = 0, resident = -1;
    FILE* statm = fopen("/proc/self/statm", "r");
    if (statm) {
        if (fscanf(statm, "%ld %ld", &size, &resident) != 2) resident = -1;
        fclose(statm);
    }
    struct mallinfo2 heap = mallinfo2();
    const char* fd = getenv("QUORVEL_FIRST_SWAP_FD");
    if (fd)
        dprintf(atoi(fd), "%lld %ld %ld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec,
                resident * (sysconf(_SC_PAGESIZE) / 1024), (long)(heap.fordblks / 1024));
    _exit(swap ? 0 : 3);
}
