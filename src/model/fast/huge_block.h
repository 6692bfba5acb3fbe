#pragma once

#include <cstddef>
#include <new>
#include <vector>

// Blocks of this size and larger are worth mapping in huge pages.
constexpr size_t hugeBlockMinimum = size_t(2) << 20;

// Maps `bytes` of zeroed memory aligned to 2 MiB and asks for huge pages, so that filling
// it faults 2 MiB at a time; pages are only taken when first written. Null on failure.
void* mapHugeBlock(size_t bytes);
// Unmaps a block from mapHugeBlock, given the same size.
void releaseHugeBlock(void* block, size_t bytes);

// Asks for huge pages in the whole 2 MiB pages inside [begin, begin + bytes); memory from
// the C library's allocator otherwise faults in 4 KiB at a time.
void adviseHugePages(void* begin, size_t bytes);

// Bytes of memory that allocations may still take: the physical memory, and no more than
// the address space left under the process's limit when it has one.
size_t spareMemory();

// reserve for the record arrays that loading fills with millions of pointers: large
// storage is advised into huge pages.
template <typename T> void reserveRecords(std::vector<T*>& records, size_t count) {
    if (count <= records.capacity()) return;
    records.reserve(count);
    if (count * sizeof(T*) >= 2 * hugeBlockMinimum)
        adviseHugePages(records.data(), count * sizeof(T*));
}

// reserveRecords for a guess at the final size: a guess that does not fit leaves the
// array as it is, to grow as it fills.
template <typename T> void reserveRecordsIfPossible(std::vector<T*>& records, size_t count) {
    try {
        reserveRecords(records, count);
    } catch (const std::bad_alloc&) {
    }
}

// push_back for those arrays: when one is full it doubles through reserveRecords.
template <typename T> inline void appendRecord(std::vector<T*>& records, T* record) {
    if (records.size() == records.capacity())
        reserveRecords(records, records.capacity() < 64 ? 64 : 2 * records.capacity());
    records.push_back(record);
}
