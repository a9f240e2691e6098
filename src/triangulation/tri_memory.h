#pragma once

#include <climits>
#include <cstddef>

// Every block the triangulation allocates (its record arrays and the outputs it hands
// to callers) goes through one replaceable allocator, so that out-of-memory paths can
// be driven by tests. Failure is reported by a null result, never by an exception.

namespace tri_memory {

// realloc's contract: a new block for a null one, null when memory runs out.
using ReallocHook = void *(*)(void *block, size_t bytes);

// Installs the allocator for every later allocation; nullptr restores std::realloc.
// Returns the one installed before. Blocks are always freed with std::free.
ReallocHook SetReallocHook(ReallocHook hook);

void *Reallocate(void *block, size_t bytes);
void Release(void *block);

// Re-sizes an array to exactly `count` records, keeping what fits. False (records and
// capacity unchanged) when memory ran out.
template <typename T>
bool ResizeRecords(T *&records, int &capacity, int count)
{
    void *block = Reallocate(records, static_cast<size_t>(count) * sizeof(T));
    if (!block)
        return false;
    records = static_cast<T *>(block);
    capacity = count;
    return true;
}

// Makes room for at least `needed` records, growing to (capacity + 1) * 2 records at a
// time and keeping the contents. False (records and capacity unchanged) when memory
// ran out or the count would not fit an int.
template <typename T>
bool GrowRecords(T *&records, int &capacity, int needed)
{
    if (needed <= capacity)
        return true;
    long long grown = capacity;
    while (grown < needed)
        grown = (grown + 1) * 2;
    if (grown > INT_MAX / 2)
        return false;
    return ResizeRecords(records, capacity, static_cast<int>(grown));
}

}  // namespace tri_memory
