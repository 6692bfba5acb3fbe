#include "allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

// Per thread, so that the driver's worker threads do not count against the drawing.
thread_local bool counting = false;
thread_local size_t allocations = 0;

} // namespace

void startCountingAllocations() {
    allocations = 0;
    counting = true;
}

size_t stopCountingAllocations() {
    counting = false;
    return allocations;
}

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
