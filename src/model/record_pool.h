#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>
#if defined(__linux__)
#include <sys/mman.h>
#endif

// Hands out records of one type from large blocks, so that reading a file does not pay
// one heap allocation per record. Addresses stay valid until the pool is destroyed,
// which destroys every record it made.
template <typename T> class RecordPool {
  public:
    RecordPool() = default;
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;
    ~RecordPool() { clear(); }

    template <typename... Args> T* make(Args&&... args) {
        if (used == capacity) grow();
        T* record = new (blocks.back() + used) T(std::forward<Args>(args)...);
        ++used;
        ++count;
        return record;
    }

    size_t size() const { return count; }

    void clear() {
        for (size_t b = 0; b < blocks.size(); ++b) {
            size_t n = b + 1 == blocks.size() ? used : blockSizes[b];
            for (size_t i = 0; i < n; ++i)
                blocks[b][i].~T();
            std::free(static_cast<void*>(blocks[b]));
        }
        blocks.clear();
        blockSizes.clear();
        used = capacity = count = 0;
    }

  private:
    void grow() {
        // Blocks double up to one huge page, so small models stay small and large ones
        // fault their memory in 2 MiB at a time instead of 4 KiB.
        size_t next = capacity == 0 ? 64 : capacity * 2;
        if (next > maxBlock) next = maxBlock;
        size_t bytes = next * sizeof(T);
        void* block;
        if (next == maxBlock) {
            block = std::aligned_alloc(hugePage, (bytes + hugePage - 1) / hugePage * hugePage);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
            if (block) madvise(block, bytes, MADV_HUGEPAGE);
#endif
        } else {
            block = std::malloc(bytes);
        }
        if (!block) throw std::bad_alloc();
        blocks.push_back(static_cast<T*>(block));
        blockSizes.push_back(next);
        capacity = next;
        used = 0;
    }

    static constexpr size_t hugePage = size_t(2) << 20;
    static constexpr size_t maxBlock = hugePage / sizeof(T) > 64 ? hugePage / sizeof(T) : 64;
    std::vector<T*> blocks;
    std::vector<size_t> blockSizes;
    size_t used = 0;
    size_t capacity = 0;
    size_t count = 0;
};
