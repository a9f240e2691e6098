#pragma once

#include "COMMON/root_object.h"

#include <cstddef>

// A view of a two-dimensional array of T in someone else's memory, with byte steps
// between columns and between rows, so that it can run over one member of interleaved
// records (the terrain's vertex heights). It owns nothing.
template <typename T>
class CScalarGrid : public CRootObject {
public:
    // Sample (u, v) lies at base + u * stepX + v * stepY. Returns 1.
    virtual int Init(void *base, int stepX, int stepY, int sx, int sy)
    {
        m_base = static_cast<unsigned char *>(base);
        m_stepX = stepX;
        m_stepY = stepY;
        m_sizeX = sx;
        m_sizeY = sy;
        return 1;
    }

    int SizeX() const { return m_sizeX; }
    int SizeY() const { return m_sizeY; }
    // Unchecked.
    T &Value(int u, int v) const
    {
        return *reinterpret_cast<T *>(m_base + static_cast<std::ptrdiff_t>(u) * m_stepX + static_cast<std::ptrdiff_t>(v) * m_stepY);
    }

protected:
    unsigned char *m_base = nullptr;
    int m_stepX = 0;
    int m_stepY = 0;
    int m_sizeX = 0;
    int m_sizeY = 0;
};
