#include "model/fast/huge_block.h"

#include <cstdint>
#include <cstdlib>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr size_t hugePage = size_t(2) << 20;

size_t roundUp(size_t bytes) {
    return (bytes + hugePage - 1) / hugePage * hugePage;
}

} // namespace

#if defined(__linux__)

void* mapHugeBlock(size_t bytes) {
    size_t size = roundUp(bytes);
    // Mapped one huge page larger, then cut to the aligned part.
    void* mapped =
        mmap(nullptr, size + hugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    uintptr_t aligned = (start + hugePage - 1) / hugePage * hugePage;
    if (aligned > start) munmap(mapped, aligned - start);
    uintptr_t tail = aligned + size;
    uintptr_t mappedEnd = start + size + hugePage;
    if (mappedEnd > tail) munmap(reinterpret_cast<void*>(tail), mappedEnd - tail);
    void* block = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
    madvise(block, size, MADV_HUGEPAGE);
#endif
    return block;
}

void releaseHugeBlock(void* block, size_t bytes) {
    if (block) munmap(block, roundUp(bytes));
}

void adviseHugePages(void* begin, size_t bytes) {
#if defined(MADV_HUGEPAGE)
    uintptr_t start = reinterpret_cast<uintptr_t>(begin);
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
