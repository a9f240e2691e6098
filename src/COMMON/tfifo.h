#pragma once

#include "COMMON/reporters.h"

#include <atomic>
#include <cstdint>
#include <new>

// A ring buffer of fixed-size records with a fixed capacity, for exactly one
// producer thread and one consumer thread. A full buffer is never an error: Push
// drops the record and says so, and the producer goes on.
//
// Only the producer moves the write index and only the consumer the read index;
// the count is the one value both touch. The producer copies its record in before
// it raises the count, and the consumer copies the record out before it lowers it,
// so neither ever sees a slot the other is still using.
template <typename T>
class TFifo {
public:
    // Allocates room for maxItems records; failure is an assertion failure.
    explicit TFifo(int maxItems);
    ~TFifo() { delete[] qarray; }
    TFifo(const TFifo &) = delete;
    TFifo &operator=(const TFifo &) = delete;

    // Producer: copies the record in and returns 1, or returns 0 and drops the
    // record when the buffer is full.
    int Push(const T &record);
    // Consumer: copies the oldest record out and returns 1, or returns 0 when the
    // buffer is empty.
    int Pop(T *out);
    // The number of records held (already out of date for the other thread).
    int Count() const { return count.load(std::memory_order_acquire); }

private:
    T *qarray;
    const int32_t max_items;
    int32_t read_index = 0;   // consumer's
    int32_t write_index = 0;  // producer's
    std::atomic<int32_t> count{0};
};

template <typename T>
TFifo<T>::TFifo(int maxItems) : qarray(nullptr), max_items(maxItems)
{
    ASSERT(maxItems > 0);
    qarray = new (std::nothrow) T[maxItems];
    ASSERT(qarray);
}

template <typename T>
int TFifo<T>::Push(const T &record)
{
    if (count.load(std::memory_order_acquire) == max_items)
        return 0;
    qarray[write_index] = record;
    write_index = write_index + 1 == max_items ? 0 : write_index + 1;
    count.fetch_add(1, std::memory_order_release);
    return 1;
}

template <typename T>
int TFifo<T>::Pop(T *out)
{
    if (count.load(std::memory_order_acquire) == 0)
        return 0;
    *out = qarray[read_index];
    read_index = read_index + 1 == max_items ? 0 : read_index + 1;
    count.fetch_sub(1, std::memory_order_release);
    return 1;
}
