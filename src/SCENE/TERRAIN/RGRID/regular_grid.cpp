#include "SCENE/TERRAIN/RGRID/regular_grid.h"

#include <algorithm>
#include <cmath>

namespace {

template <typename T>
void Fill(TArray2D<T> &grid, int n, T value)
{
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            grid(x, y) = value;
}

}  // namespace

CRegularGrid::CRegularGrid() = default;

CRegularGrid::~CRegularGrid()
{
    CRegularGrid::Done();
}

int CRegularGrid::Init(int n, float spacing, const float *origin)
{
    ASSERT(n >= 65 && ((n - 1) & (n - 2)) == 0);
    ASSERT(m_heights.Init(n, n));
    ASSERT(m_roughness.Init(n, n));
    ASSERT(m_lod.Init(n, n));
    ASSERT(m_kept.Init(n, n));
    Fill(m_heights, n, 0.0f);
    Fill<uint8_t>(m_roughness, n, 0);
    Fill<uint8_t>(m_lod, n, 0);
    Fill<uint8_t>(m_kept, n, 0);
    ASSERT(m_nodes.Init(kNodes));
    // Callers compute the bounds before they draw or pick; until then the boxes are
    // empty rather than whatever the heap held.
    for (int i = 0; i < kNodes; ++i)
        m_nodes[i] = {0, 0};
    m_n = n;
    m_spacing = spacing;
    for (int i = 0; i < 3; ++i)
        m_origin[i] = origin[i];
    return 1;
}

void CRegularGrid::Done()
{
    m_heights.Done();
    m_roughness.Done();
    m_lod.Done();
    m_kept.Done();
    m_nodes.Done();
    m_n = 0;
}

int CRegularGrid::MemSize()
{
    int grid = m_n * m_n;
    return static_cast<int>(sizeof(*this)) + grid * static_cast<int>(sizeof(float) + 3 * sizeof(uint8_t)) +
           m_nodes.ByteSize();
}

void CRegularGrid::SetLodThresholds(float distanceFactor, float roughnessFactor)
{
    m_distanceFactor = distanceFactor;
    m_roughnessFactor = roughnessFactor;
    ComputeRoughness();
}

float &CRegularGrid::Height(int x, int y)
{
    return m_heights(x, y);
}

void CRegularGrid::KeepFullDetail(const std::vector<std::array<float, 4>> &rects)
{
    Fill<uint8_t>(m_kept, m_n, 0);
    for (const std::array<float, 4> &rect : rects)
        KeepFinestNodes(rect);
    KeepWhatKeptNodesNeed();
}

// A finest node draws its edge midpoints only where its same-size neighbours are
// refined too, so the nodes round those that meet the rectangle are kept as well.
void CRegularGrid::KeepFinestNodes(const std::array<float, 4> &rect)
{
    constexpr float kRound = 2.0f;  // one finest node, in cells
    // Finest nodes have odd centres and reach one cell each way. Positions far off the
    // grid are held near it before they become whole numbers.
    const float lowest = -kRound - 2.0f, highest = static_cast<float>(m_n) + kRound + 2.0f;
    auto first = [=](float cells) {
        const int x = static_cast<int>(std::ceil(std::clamp(cells, lowest, highest) - kRound - 1.0f));
        return std::max(1, x | 1);
    };
    auto last = [=](float cells) {
        return std::min(m_n - 2, static_cast<int>(std::floor(std::clamp(cells, lowest, highest) + kRound + 1.0f)));
    };
    const int x0 = first((rect[0] - m_origin[0]) / m_spacing), x1 = last((rect[2] - m_origin[0]) / m_spacing);
    const int y0 = first((rect[1] - m_origin[2]) / m_spacing), y1 = last((rect[3] - m_origin[2]) / m_spacing);
    for (int y = y0; y <= y1; y += 2)
        for (int x = x0; x <= x1; x += 2)
            m_kept(x, y) = 1;
}

// A kept node is drawn only when its parent is refined, and the parent's same-size
// neighbours across the two sides the node touches must be refined with it, or
// RestrictLod takes the node back. Those are kept in turn, finest level first, so that
// every level is complete before its parents are looked at.
void CRegularGrid::KeepWhatKeptNodesNeed()
{
    for (int h = 1; 4 * h <= m_n - 1; h *= 2) {
        for (int y = h; y < m_n; y += 2 * h)
            for (int x = h; x < m_n; x += 2 * h) {
                if (!m_kept(x, y))
                    continue;
                // Centres of half size h are odd multiples of h; the parent's centre is
                // an odd multiple of 2h, one h away.
                const int sx = (x / h) % 4 == 1 ? 1 : -1, sy = (y / h) % 4 == 1 ? 1 : -1;
                const int px = x + sx * h, py = y + sy * h;
                m_kept(px, py) = 1;
                const int nx = px - sx * 4 * h, ny = py - sy * 4 * h;
                if (nx >= 0 && nx < m_n)
                    m_kept(nx, py) = 1;
                if (ny >= 0 && ny < m_n)
                    m_kept(px, ny) = 1;
            }
    }
}
