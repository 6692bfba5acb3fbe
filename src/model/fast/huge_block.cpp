/*
 * Estimates the memory left and provides zeroed blocks backed by huge pages where Linux grants
 * them. Elsewhere calloc and free do the work and the advice does nothing. A block's size is not
 * stored, so the caller has to pass the same one on release.
 */
#include "model/fast/huge_block.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#if defined(__linux__)
#include <sys/mman.h>
#include <sys/resource.h>
#endif

size_t spareMemory() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    // An unknown physical size counts as unlimited, leaving only the process limit to lower it.
    size_t spare = pages > 0 && pageSize > 0 ? size_t(pages) * size_t(pageSize) : SIZE_MAX;
#if defined(__linux__)
    struct rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        // The first number of statm is the address space in use, in pages.
        unsigned long long used = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            // With no readable figure the whole limit counts as left.
            if (std::fscanf(statm, "%llu", &used) != 1) used = 0;
            std::fclose(statm);
        }
        unsigned long long usedBytes = used * (unsigned long long)(pageSize > 0 ? pageSize : 4096);
        // Usage above the limit gives 0 instead of wrapping round.
        size_t left = limit.rlim_cur > usedBytes ? size_t(limit.rlim_cur - usedBytes) : 0;
        if (left < spare) spare = left;
    }
#endif
    return spare;
}

#if defined(__linux__)

namespace {

constexpr size_t hugePage = size_t(2) << 20;

size_t roundUp(size_t bytes) {
    // 3 MiB becomes 4 MiB; an exact multiple stays as it is.
    return (bytes + hugePage - 1) / hugePage * hugePage;
}

} // namespace

void* mapHugeBlock(size_t bytes) {
    size_t size = roundUp(bytes);
    // Mapped one huge page larger, then cut to the aligned part.
    void* mapped =
        mmap(nullptr, size + hugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    // For a 4 MiB block mapped at 5 MiB, the mapping ends at 11 MiB: the block is 6 to 10, and the
    // pieces 5 to 6 and 10 to 11 are unmapped.
    uintptr_t aligned = (start + hugePage - 1) / hugePage * hugePage;
    if (aligned > start) munmap(mapped, aligned - start);
    uintptr_t tail = aligned + size;
    uintptr_t mappedEnd = start + size + hugePage;
    if (mappedEnd > tail) munmap(reinterpret_cast<void*>(tail), mappedEnd - tail);
    void* block = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
    // Only a hint: the result is ignored, as the block works with ordinary pages too.
    madvise(block, size, MADV_HUGEPAGE);
#endif
    return block;
}

void releaseHugeBlock(void* block, size_t bytes) {
    // Rounded as in mapHugeBlock, so the whole block is unmapped.
    if (block) munmap(block, roundUp(bytes));
}

void adviseHugePages(void* begin, size_t bytes) {
#if defined(MADV_HUGEPAGE)
    uintptr_t start = reinterpret_cast<uintptr_t>(begin);
    // Rounds inwards, so neighbouring memory is left out: 3 to 9 MiB advises 4 to 8, and a range
    // without a whole huge page advises nothing.
    uintptr_t first = (start + hugePage - 1) / hugePage * hugePage;
    uintptr_t last = (start + bytes) / hugePage * hugePage;
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)bytes;
#endif
}

#else

void* mapHugeBlock(size_t bytes) {
    return std::calloc(1, bytes);
}

void releaseHugeBlock(void* block, size_t) {
    std::free(block);
}

void adviseHugePages(void*, size_t) {}

#endif
