#pragma once

// Shared by the triangulation's own files only.

#include "triangulation/triangle.h"

#include <cstdint>
#include <initializer_list>

namespace tri_local {

// The grid value of a stored coordinate: truncated toward zero after multiplying by
// 100000. Coordinates beyond +-21474.83647 (or not numbers) clear `ok` and give 0.
inline int32_t ToGrid(double stored, bool &ok)
{
    double g = stored * 100000.0;
    // Stored values times 100000 land a hair beside the integer; truncation recovers it.
    ok = g > -2147483648.0 && g < 2147483648.0;  // false for NaN as well
    return ok ? static_cast<int32_t>(g) : 0;
}

}  // namespace tri_local

template <typename Visit>
bool CTriangle::TurnAround(int p, Visit visit) const
{
    int start = m_points[p].tri;
    if (start < 0 || start >= m_triCount || VertexIndex(start, p) < 0)
        return false;
    // Counter-clockwise: across the side that ends at p. A full turn of an inner point
    // comes back to the start; a hull point stops at -1 and turns the other way.
    int t = start;
    for (int guard = m_triCount; guard > 0; --guard) {
        int i = VertexIndex(t, p);
        if (i < 0)
            return false;
        if (visit(t, i))
            return true;
        t = m_tris[t].n[Prev(i)];
        if (t == start)
            return false;
        if (t < 0)
            break;
    }
    if (t >= 0)
        return false;
    t = m_tris[start].n[VertexIndex(start, p)];
    for (int guard = m_triCount; t >= 0 && guard > 0; --guard) {
        int i = VertexIndex(t, p);
        if (i < 0 || visit(t, i))
            return i >= 0;
        t = m_tris[t].n[i];
    }
    return false;
}
