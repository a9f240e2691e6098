#pragma once

#include "COMMON/root_object.h"
#include "SCENE/EGRID/region.h"

#include <algorithm>
#include <cstddef>

// How ApplyRegion combines a region's weight r, scaled by the strength t, with a
// covered value v.
enum {
    REGION_ADD = 1,             // v + t r
    REGION_SUBTRACT = 2,        // v - t r
    REGION_SCALE = 3,           // t r v
    REGION_SCALE_NEGATED = 4,   // -(t r v)
    REGION_FLOOR = 5,           // max(v, t r)
    REGION_CEILING = 6,         // min(v, t r)
    REGION_MEAN = 7,            // the centre only: sum of r v over the covered cells / their count
    REGION_SMOOTH_LIGHT = 8,    // SmoothCell on every covered cell, factor 0.05
    REGION_SMOOTH = 9,          // ... factor 0.3
    REGION_SMOOTH_FULL = 10,    // ... factor 1.0
};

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

    // Writes the value into every cell.
    virtual void Fill(T value)
    {
        for (int v = 0; v < m_sizeY; ++v)
            for (int u = 0; u < m_sizeX; ++u)
                Value(u, v) = value;
    }

    // Combines the region, its square starting at (x - w/2, y - h/2) with integer
    // halves, with the cells it covers inside the grid (REGION_* modes); any other mode
    // changes nothing. Nothing outside the grid is read or written.
    virtual void ApplyRegion(int x, int y, int mode, CRegion *region, float strength)
    {
        const int left = x - (region->SizeX() >> 1);
        const int top = y - (region->SizeY() >> 1);
        const int u0 = std::max(left, 0);
        const int v0 = std::max(top, 0);
        const int u1 = std::min(left + region->SizeX(), m_sizeX);
        const int v1 = std::min(top + region->SizeY(), m_sizeY);
        if (u0 >= u1 || v0 >= v1)
            return;
        if (mode == REGION_MEAN) {
            if (!Contains(x, y))
                return;
            T sum = 0;
            for (int v = v0; v < v1; ++v)
                for (int u = u0; u < u1; ++u)
                    sum += region->Value(u - left, v - top) * Value(u, v);
            Value(x, y) = sum / static_cast<T>((u1 - u0) * (v1 - v0));
            return;
        }
        const float smoothing = mode == REGION_SMOOTH_LIGHT ? 0.05f
                                : mode == REGION_SMOOTH     ? 0.3f
                                : mode == REGION_SMOOTH_FULL ? 1.0f
                                                             : 0.0f;
        for (int v = v0; v < v1; ++v) {
            for (int u = u0; u < u1; ++u) {
                const T weight = strength * region->Value(u - left, v - top);
                T &cell = Value(u, v);
                switch (mode) {
                case REGION_ADD: cell = cell + weight; break;
                case REGION_SUBTRACT: cell = cell - weight; break;
                case REGION_SCALE: cell = weight * cell; break;
                case REGION_SCALE_NEGATED: cell = -(weight * cell); break;
                case REGION_FLOOR: cell = std::max(cell, weight); break;
                case REGION_CEILING: cell = std::min(cell, weight); break;
                case REGION_SMOOTH_LIGHT:
                case REGION_SMOOTH:
                case REGION_SMOOTH_FULL: SmoothCell(u, v, 0, smoothing); break;
                default: return;
                }
            }
        }
    }

    // ApplyRegion in REGION_MEAN at every cell from topLeft to bottomRight inclusive,
    // clipped to the grid.
    virtual void ApplyRegionRect(CRegion *region, const int topLeft[2], const int bottomRight[2])
    {
        const int u0 = std::max(topLeft[0], 0);
        const int v0 = std::max(topLeft[1], 0);
        const int u1 = std::min(bottomRight[0], m_sizeX - 1);
        const int v1 = std::min(bottomRight[1], m_sizeY - 1);
        for (int v = v0; v <= v1; ++v)
            for (int u = u0; u <= u1; ++u)
                ApplyRegion(u, v, REGION_MEAN, region, 1.0f);
    }

    // v(x, y) becomes (1 - f) v + f S / k, S being v plus each 4-neighbour whose index
    // lies strictly between 0 and the grid size on its axis (row 0 and column 0 are
    // never neighbours) and k one more than their number. A cell outside the grid is
    // left alone. The third argument is not read.
    virtual void SmoothCell(int x, int y, int, float factor)
    {
        if (!Contains(x, y))
            return;
        T sum = Value(x, y);
        int count = 1;
        const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto &n : neighbours) {
            if (n[0] > 0 && n[0] < m_sizeX && n[1] > 0 && n[1] < m_sizeY) {
                sum += Value(n[0], n[1]);
                ++count;
            }
        }
        Value(x, y) = (1 - factor) * Value(x, y) + factor * sum / static_cast<T>(count);
    }

protected:
    bool Contains(int u, int v) const { return u >= 0 && v >= 0 && u < m_sizeX && v < m_sizeY; }

    unsigned char *m_base = nullptr;
    int m_stepX = 0;
    int m_stepY = 0;
    int m_sizeX = 0;
    int m_sizeY = 0;
};
