/*
 * Computes a roughness byte per quadtree node, which UpdateLod multiplies by m_roughnessFactor to
 * widen that node's refinement distance. Levels run bottom-up from h = 1, doubling. Each node can
 * therefore take the maximum of its four children's stored values and of the children of the
 * same-size neighbours touching it, all of which are already final. ComputeRoughness covers the
 * whole grid. RefreshRect recomputes only nodes whose span reaches a changed rectangle, then
 * updates bounds from the root.
 */
#include "SCENE/TERRAIN/RGRID/regular_grid.h"

#include "COMMON/fpu_precision.h"

#include <algorithm>
#include <cmath>

namespace {

// Floor and ceiling of a / b for b > 0, whatever the sign of a.
int FloorDiv(int a, int b)
{
    // Integer division truncates toward zero, so negative a is handled separately: FloorDiv(-3, 2)
    // = -((3 + 1) / 2) = -2, which is floor(-1.5).
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int CeilDiv(int a, int b)
{
    // CeilDiv(3, 2) = -FloorDiv(-3, 2) = 2.
    return -FloorDiv(-a, b);
}

// Roughness values beyond 255 saturate; a NaN from broken heights counts as smooth.
uint8_t StoredRoughness(float d2)
{
    if (d2 >= 255.0f)
        return 255;
    // Rounding up keeps any positive error nonzero: 0.2 is stored as 1.
    return d2 > 0.0f ? static_cast<uint8_t>(std::ceil(d2)) : 0;
}

}  // namespace

void CRegularGrid::ComputeNodeRoughness(int x, int y, int h)
{
    auto H = [this](int u, int v) { return m_heights(u, v); };
    // The first four entries compare each edge midpoint with the average of its edge's two
    // corners; the last two compare the centre with the averages of both diagonals.
    const float errors[6] = {
        std::fabs(H(x - h, y) - (H(x - h, y + h) + H(x - h, y - h)) / 2),
        std::fabs(H(x, y - h) - (H(x + h, y - h) + H(x - h, y - h)) / 2),
        std::fabs(H(x + h, y) - (H(x + h, y + h) + H(x + h, y - h)) / 2),
        std::fabs(H(x, y + h) - (H(x - h, y + h) + H(x + h, y + h)) / 2),
        std::fabs(H(x, y) - (H(x - h, y + h) + H(x + h, y - h)) / 2),
        std::fabs(H(x, y) - (H(x + h, y + h) + H(x - h, y - h)) / 2),
    };
    // The worst error is scaled by the node edge 2h and rounded up: with h = 2 and a worst error
    // of 5, 5 / 4 = 1.25 gives 2.
    float d2 = std::ceil(*std::max_element(errors, errors + 6) / static_cast<float>(2 * h));

    if (h > 1) {
        const int k = h / 2;
        auto R = [this](int u, int v) { return static_cast<float>(m_roughness(u, v)); };
        d2 = std::max({d2, R(x - k, y + k), R(x - k, y - k), R(x + k, y - k), R(x + k, y + k)});
        // The children of the same-size neighbours that touch this node: a node must be
        // refined whenever they are, so that neighbours differ by one level at most.
        float touching = 0;
        // A neighbour counts only when its child centres lie inside the grid; a node on the border
        // has none on that side.
        if (x - 3 * k > 0)
            touching = std::max({touching, R(x - 3 * k, y + k), R(x - 3 * k, y - k)});
        if (y - 3 * k > 0)
            touching = std::max({touching, R(x + k, y - 3 * k), R(x - k, y - 3 * k)});
        if (x + 3 * k < m_n)
            touching = std::max({touching, R(x + 3 * k, y + k), R(x + 3 * k, y - k)});
        if (y + 3 * k < m_n)
            touching = std::max({touching, R(x + k, y + 3 * k), R(x - k, y + 3 * k)});
        // K scales the neighbours' roughness by the distance factor; a factor of 3 gives 3 / 4.
        const float K = m_distanceFactor / (2 * (m_distanceFactor - 1));
        d2 = std::max(d2, K * touching);
    }
    m_roughness(x, y) = StoredRoughness(d2);
}

void CRegularGrid::ComputeRoughness()
{
    PushFPUPrecision();
    SetFPUPrecisionBits();
    // Nodes at level h sit at h, 3h, 5h and so on. For m_n = 9, h takes the values 1, 2 and 4, and
    // level 4 holds only the centre node.
    for (int h = 1; 2 * h < m_n; h *= 2)
        ComputeRoughnessRect(h, h, m_n - h, m_n - h, h);
    PopFPUPrecision();
}

void CRegularGrid::ComputeRoughnessRect(int x0, int y0, int w, int hgt, int h)
{
    for (int x = x0; x < x0 + w; x += 2 * h)
        for (int y = y0; y < y0 + hgt; y += 2 * h)
            ComputeNodeRoughness(x, y, h);
}

void CRegularGrid::ComputeRoughnessLevel(int x, int y, int h, int depth, int targetDepth, int a, int b, int c)
{
    if (h < 1)
        return;
    if (depth == targetDepth) {
        ComputeNodeRoughness(x, y, h);
        return;
    }
    const int k = h / 2;
    for (const auto &step : kChildStep)
        ComputeRoughnessLevel(x + step[0] * k, y + step[1] * k, k, depth + 1, targetDepth, a, b, c);
}

void CRegularGrid::RefreshRect(const int pos[2], const int size[2])
{
    int rectMin[2], rectMax[2];
    for (int i = 0; i < 2; ++i) {
        rectMin[i] = std::clamp(pos[i], 1, m_n - 2);
        rectMax[i] = std::clamp(pos[i] + size[i] - 1, 1, m_n - 2);
    }
    for (int h = 1; 2 * h < m_n; h *= 2) {
        int from[2], to[2];
        for (int i = 0; i < 2; ++i) {
            // Centres are h plus multiples of 2h. With h = 2 and rectMin = 7, FloorDiv(5, 4) = 1
            // gives 6, whose span 4..8 holds 7. With rectMax = 7, CeilDiv gives 10, the next
            // centre past the rectangle. Both ends are then kept within [h, m_n - h].
            from[i] = std::max(FloorDiv(rectMin[i] - h, 2 * h) * 2 * h + h, h);
            to[i] = std::min(CeilDiv(rectMax[i] - h, 2 * h) * 2 * h + h, m_n - h);
        }
        // The width is to - from + 1 so that the centre at to is included.
        ComputeRoughnessRect(from[0], from[1], to[0] - from[0] + 1, to[1] - from[1] + 1, h);
    }
    const int c = (m_n - 1) / 2;
    UpdateBounds(c, c, c, 0, rectMin, rectMax, 0);
}
