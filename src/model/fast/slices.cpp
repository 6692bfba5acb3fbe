/*
 * Cuts a range of items into nearly equal consecutive slices and runs a callback on them in
 * parallel, with the caller working beside the helper threads and joining them before it returns
 * or rethrows.
 */
#include "model/fast/slices.h"

#include <algorithm>
#include <thread>
#include <vector>

size_t sliceCountFor(size_t count, size_t perSlice) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page built without threads has no thread to give.
    (void)count;
    (void)perSlice;
    return 1;
#else
    // hardware_concurrency may return 0, which would put clamp's upper bound below its lower one.
    const size_t processors = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<size_t>(count / std::max<size_t>(perSlice, 1), 1,
                              std::min<size_t>(processors, 8));
#endif
}

void forEachSlice(size_t count, size_t slices,
                  const std::function<void(size_t slice, size_t first, size_t end)>& work) {
    slices = std::max<size_t>(slices, 1);
    auto bound = [&](size_t slice) {
        // The first count % slices slices get one extra item: 10 items in 4 slices give bounds 0,
        // 3, 6, 8, 10.
        return count / slices * slice + std::min(slice, count % slices);
    };
    // The slices no thread could be had for, memory or threads running out, run here.
    std::vector<std::thread> helpers;
    std::vector<char> onCaller(slices, 0);
    for (size_t slice = 1; slice < slices; ++slice) {
        try {
            helpers.emplace_back(work, slice, bound(slice), bound(slice + 1));
        } catch (...) {
            onCaller[slice] = 1;
        }
    }
    auto joinAll = [&] {
        for (std::thread& helper : helpers)
            helper.join();
    };
    try {
        work(0, 0, bound(1));
        for (size_t slice = 1; slice < slices; ++slice)
            if (onCaller[slice]) work(slice, bound(slice), bound(slice + 1));
    } catch (...) {
        // Destroying a joinable std::thread terminates the program, so the helpers are joined
        // before the exception leaves.
        joinAll();
        throw;
    }
    joinAll();
}
