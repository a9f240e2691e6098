/*
 * Keeps each quadtree node's height bounds up to date. Depth-5 nodes scan their own samples
 * through GetMinMax. Each shallower node takes the lowest minimum and highest maximum of its four
 * children's stored records. UpdateAllBounds rebuilds the whole tree from the root; the rectangle
 * form revisits only the nodes that meet the changed cells.
 */
#include "SCENE/TERRAIN/RGRID/regular_grid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kBoundLimit = 32767.0f;

// Rounded outwards and saturated, so that no sample pokes out of its node's box and
// heights beyond the record's range still give a usable box.
int16_t StoredBound(float value)
{
    return static_cast<int16_t>(std::clamp(value, -kBoundLimit, kBoundLimit));
}

}  // namespace

void CRegularGrid::GetMinMax(int x, int y, int h, float *min, float *max)
{
    if (h <= 0)
        return;
    if (h == 1) {
        for (int v = y - 1; v <= y + 1; ++v)
            for (int u = x - 1; u <= x + 1; ++u) {
                const float height = m_heights(u, v);
                if (height < *min)
                    *min = height;
                if (height > *max)
                    *max = height;
            }
        return;
    }
    // Above size 1 the square splits into four children that share border rows, so every sample is
    // read. For n = 129, a depth-5 node of h 2 becomes four 3 x 3 scans.
    const int k = h / 2;
    for (const auto &step : kChildStep)
        GetMinMax(x + step[0] * k, y + step[1] * k, k, min, max);
}

void CRegularGrid::UpdateBounds(int x, int y, int h, int index, int depth)
{
    UpdateBounds(x, y, h, index, nullptr, nullptr, depth);
}

void CRegularGrid::UpdateBounds(int x, int y, int h, int index, const int rectMin[2], const int rectMax[2],
                                int depth)
{
    // Without a rectangle (the subtree form) every node is visited.
    if (rectMin &&
        (x + h < rectMin[0] || x - h > rectMax[0] || y + h < rectMin[1] || y - h > rectMax[1]))
        return;
    t_rgrid_node &node = m_nodes[index];
    if (depth == kMaxDepth) {
        float min = 1.0e9f, max = -1.0e9f;
        GetMinMax(x, y, h, &min, &max);
        // Heights from 3.2 to 7.5 store as 3 and 8.
        node.min = StoredBound(std::floor(min));
        node.max = StoredBound(std::ceil(max));
        return;
    }
    const int k = h / 2;
    // Starting from the opposite limits lets any child record replace these values. Children
    // skipped by the rectangle still contribute their unchanged stored records.
    int16_t min = static_cast<int16_t>(kBoundLimit), max = static_cast<int16_t>(-kBoundLimit);
    for (int child = 0; child < 4; ++child) {
        const int entry = ChildEntry(index, depth, child);
        UpdateBounds(x + kChildStep[child][0] * k, y + kChildStep[child][1] * k, k, entry, rectMin, rectMax,
                     depth + 1);
        min = std::min(min, m_nodes[entry].min);
        max = std::max(max, m_nodes[entry].max);
    }
    node.min = min;
    node.max = max;
}

void CRegularGrid::UpdateAllBounds()
{
    const int c = (m_n - 1) / 2;
    UpdateBounds(c, c, c, 0, 0);
}
