#pragma once

#include <cstddef>
#include <memory>
#include <new>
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
            ::operator delete(static_cast<void*>(blocks[b]));
        }
        blocks.clear();
        blockSizes.clear();
        used = capacity = count = 0;
    }

  private:
    void grow() {
        // Blocks double up to a cap, so small models stay small and large ones
        // need only a few hundred blocks.
        size_t next = capacity == 0 ? 64 : capacity * 2;
        if (next > maxBlock) next = maxBlock;
        blocks.push_back(static_cast<T*>(::operator new(next * sizeof(T))));
        blockSizes.push_back(next);
        capacity = next;
        used = 0;
    }

    static constexpr size_t maxBlock = 16384;
    std::vector<T*> blocks;
    std::vector<size_t> blockSizes;
    size_t used = 0;
    size_t capacity = 0;
    size_t count = 0;
};
