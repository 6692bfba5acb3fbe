#pragma once

#include "model/fast/huge_block.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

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
        T* record = new (blocks.back().records + used) T(std::forward<Args>(args)...);
        ++used;
        ++count;
        return record;
    }

    // Constructs the record from what `build` returns, directly in the pool (the returned
    // value is never materialised elsewhere).
    template <typename Build> T* makeFrom(Build&& build) {
        if (used == capacity) grow();
        T* record = new (blocks.back().records + used) T(build());
        ++used;
        ++count;
        return record;
    }

    // Takes `n` records at once, unbuilt: calls take(records, count) with each run of
    // them in turn, in the order made. The caller builds each in place (placement new)
    // before the pool is used again; the records need no destructor.
    template <typename Take> void claim(size_t n, Take&& take) {
        static_assert(std::is_trivially_destructible_v<T>, "claimed records are never destroyed");
        while (n > 0) {
            if (used == capacity) grow();
            const size_t run = std::min(n, capacity - used);
            take(blocks.back().records + used, run);
            used += run;
            count += run;
            n -= run;
        }
    }

    size_t size() const { return count; }

    // Calls visit(records, n) with each block's records made, in the order they were made.
    template <typename Visit> void forEachBlock(Visit&& visit) {
        for (size_t b = 0; b < blocks.size(); ++b)
            visit(blocks[b].records, b + 1 == blocks.size() ? used : blocks[b].size);
    }

    // Calls `visit` with every record made, in the order they were made.
    template <typename Visit> void forEach(Visit&& visit) {
        for (size_t b = 0; b < blocks.size(); ++b) {
            size_t n = b + 1 == blocks.size() ? used : blocks[b].size;
            for (size_t i = 0; i < n; ++i)
                visit(blocks[b].records[i]);
        }
    }

    void clear() {
        for (size_t b = 0; b < blocks.size(); ++b) {
            size_t n = b + 1 == blocks.size() ? used : blocks[b].size;
            for (size_t i = 0; i < n; ++i)
                blocks[b].records[i].~T();
            if (blocks[b].size * sizeof(T) >= hugeBlockMinimum)
                releaseHugeBlock(blocks[b].records, blocks[b].size * sizeof(T));
            else
                std::free(static_cast<void*>(blocks[b].records));
        }
        blocks.clear();
        used = capacity = count = 0;
    }

  private:
    struct Block {
        T* records;
        size_t size;
    };

    void grow() {
        // Blocks double, so small models stay small. Large blocks are mapped on their
        // own in huge pages: a large model then faults its memory in 2 MiB at a time
        // instead of 4 KiB, and only the part it fills is ever touched.
        size_t next = capacity == 0 ? 64 : capacity * 2;
        if (next > maxBlock) next = maxBlock;
        size_t bytes = next * sizeof(T);
        void* block = bytes >= hugeBlockMinimum ? mapHugeBlock(bytes) : std::malloc(bytes);
        if (!block) throw std::bad_alloc();
        blocks.push_back(Block{static_cast<T*>(block), next});
        capacity = next;
        used = 0;
    }

    // 64 MiB blocks at most: few enough mappings, little unused address space.
    static constexpr size_t maxBlock = (size_t(64) << 20) / sizeof(T) > 64
                                           ? (size_t(64) << 20) / sizeof(T)
                                           : 64;
    std::vector<Block> blocks;
    size_t used = 0;
    size_t capacity = 0;
    size_t count = 0;
};
