#include "SCENE/TERRAIN/RGRID/regular_grid.h"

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
    Fill(m_heights, n, 0.0f);
    Fill<uint8_t>(m_roughness, n, 0);
    Fill<uint8_t>(m_lod, n, 0);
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
    m_nodes.Done();
    m_n = 0;
}

int CRegularGrid::MemSize()
{
    int grid = m_n * m_n;
    return static_cast<int>(sizeof(*this)) + grid * static_cast<int>(sizeof(float) + 2 * sizeof(uint8_t)) +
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
