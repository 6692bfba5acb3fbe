#pragma once

#include <cstddef>
#include <functional>

// How many consecutive slices a pass over `count` items is cut into: one for fewer
// than `perSlice` items each, so that a small model runs on its caller alone, and at
// most as many as there are processors (eight at most).
size_t sliceCountFor(size_t count, size_t perSlice = 65536);

// Calls work(slice, first, end) for each of `slices` consecutive slices of [0, count),
// the first on the caller and each other on a thread of its own, and returns when all
// are done. A slice whose thread cannot be had runs on the caller. The slices write to
// places of their own: a result gathered slice by slice, in order, is the one a single
// pass in order finds.
void forEachSlice(size_t count, size_t slices,
                  const std::function<void(size_t slice, size_t first, size_t end)>& work);
