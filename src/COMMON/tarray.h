#pragma once

#include "COMMON/reporters.h"

#include <cstddef>
#include <new>

// A counted heap array. Item access is checked in every build. Init does not clear
// the items (records of plain data hold whatever the heap gave).
template <typename T>
class TArray {
public:
    TArray() = default;
    virtual ~TArray() { TArray::Done(); }
    TArray(const TArray &) = delete;
    TArray &operator=(const TArray &) = delete;

    // Allocates n items in place of the old ones and returns 1; returns 0 and keeps
    // the old items when the allocation fails (or n is negative).
    virtual int Init(int n);
    // Frees the items; safe to repeat.
    virtual void Done();
    // n times the item size.
    virtual int ByteSize() const { return n * static_cast<int>(sizeof(T)); }

    T &operator[](int i)
    {
        ASSERT(i >= 0 && i < n);
        ASSERT(data);
        return data[i];
    }
    const T &operator[](int i) const { return const_cast<TArray &>(*this)[i]; }

    T *Data() const { return data; }
    int Num() const { return n; }

private:
    T *data = nullptr;
    int n = 0;
};

// A two-dimensional counted heap array of u x v items. Item (u, v) is stored at
// u + this->u * v: the first index runs fastest, so the device's state stacks,
// indexed (state, depth), keep each depth's row of states together.
template <typename T>
class TArray2D {
public:
    TArray2D() = default;
    ~TArray2D() { Done(); }
    TArray2D(const TArray2D &) = delete;
    TArray2D &operator=(const TArray2D &) = delete;

    // As TArray::Init, for u x v items.
    int Init(int u, int v);
    // Frees the items; safe to repeat.
    void Done();

    T &operator()(int u, int v)
    {
        ASSERT(u >= 0 && u < this->u);
        ASSERT(v >= 0 && v < this->v);
        return data[u + static_cast<size_t>(this->u) * v];
    }
    const T &operator()(int u, int v) const { return const_cast<TArray2D &>(*this)(u, v); }

private:
    T *data = nullptr;
    int u = 0;
    int v = 0;
};

template <typename T>
int TArray<T>::Init(int n)
{
    if (n < 0)
        return 0;
    T *fresh = new (std::nothrow) T[n];
    if (!fresh)
        return 0;
    Done();
    data = fresh;
    this->n = n;
    return 1;
}

template <typename T>
void TArray<T>::Done()
{
    delete[] data;
    data = nullptr;
    n = 0;
}

template <typename T>
int TArray2D<T>::Init(int u, int v)
{
    if (u < 0 || v < 0)
        return 0;
    T *fresh = new (std::nothrow) T[static_cast<size_t>(u) * static_cast<size_t>(v)];
    if (!fresh)
        return 0;
    Done();
    data = fresh;
    this->u = u;
    this->v = v;
    return 1;
}

template <typename T>
void TArray2D<T>::Done()
{
    delete[] data;
    data = nullptr;
    u = 0;
    v = 0;
}
