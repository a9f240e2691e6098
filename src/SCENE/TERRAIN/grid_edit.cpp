/*
 * Copies the editor's changed vertex heights into the regular grid.
 */
#include "SCENE/TERRAIN/grid_block.h"

#include "SCENE/TERRAIN/RGRID/regular_grid.h"

#include <algorithm>

int CGridBlock::WriteHeights(const int start[2], const int size[2])
{
    if (!m_rgrid)
        return 1;
    // Clamped to the grid: start (-2, 5) and size (10, 3) on N 65 give columns 0..7 and rows 5..7.
    const int c0 = std::max(start[0], 0), c1 = std::min(start[0] + size[0], m_n);
    const int r0 = std::max(start[1], 0), r1 = std::min(start[1] + size[1], m_n);
    for (int c = c0; c < c1; ++c)
        for (int r = r0; r < r1; ++r)
            m_rgrid->Height(c, r) = Vertex(r, c).y;
    m_rgrid->RefreshRect(start, size);
    return 1;
}
