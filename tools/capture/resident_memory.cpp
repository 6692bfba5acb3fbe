/*
 * Reads the process's memory use from the kernel's page counts and from malloc's own counters.
 */
#include "resident_memory.h"

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

long residentKilobytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    long size = 0, resident = 0;
    int read = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    if (read != 2) return -1;
    // statm counts pages: 100 pages of 4096 bytes give 400.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long heapInUseKilobytes() {
    struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks / 1024);
}
