/*
 * Holds an n x n vertex array, where n - 1 must be a power of two, together with a frame (origin,
 * two axes, two spacings), three device bitmaps and a CRegularGrid built from the vertex heights.
 * CreateFlat fills a flat block centred on the origin, loads default bitmaps and builds the
 * regular grid. InitVertices fills only the vertex array, from an elevation grid placed along
 * given axes. GetHeight interpolates the vertices directly. Hit tests and LOD refresh go to the
 * regular grid and do nothing (0) without one. Release frees the bitmaps and both arrays.
 */
#include "SCENE/TERRAIN/grid_block.h"

#include "SCENE/TERRAIN/grid_block_local.h"

#include "COMMON/reporters.h"
#include "COMMON/vector3.h"
#include "DEVICE/rend_device.h"
#include "OS/app_services.h"
#include "SCENE/TERRAIN/RGRID/regular_grid.h"
#include "SCENE/TERRAIN/elevation_grid.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr int kQuadNodeBytes = 24;  // the size the memory log reports for a quadtree node

// log2(n - 1) when n - 1 is a power of two, else -1.
int SideExponent(int n)
{
    // n - 1 is a power of two exactly when (n - 1) & (n - 2) is zero: n = 17 gives 16 & 15 = 0 and
    // k = 4; n = 10 gives 9 & 8 = 8 and -1.
    if (n < 2 || ((n - 1) & (n - 2)) != 0)
        return -1;
    int k = 0;
    while ((1 << k) < n - 1)
        ++k;
    return k;
}

}  // namespace

CGridBlock::CGridBlock(CRendDevice *device) : m_device(device) {}

CGridBlock::~CGridBlock()
{
    Release();
}

void CGridBlock::Release()
{
    // Each bitmap pointer is nulled after release, so a later Release or the destructor skips it.
    for (t_bitmap **texture : {&m_skin1, &m_detail, &m_skin0}) {
        if (*texture)
            m_device->ReleaseBitmap(*texture);
        *texture = nullptr;
    }
    m_vertices.reset();
    m_rgrid.reset();
}

bool CGridBlock::AllocateVertices(int n)
{
    // On refusal, the old array and sizes stay as they were.
    const int k = SideExponent(n);
    if (k < 0)
        return false;
    m_vertices.reset();
    m_vertices.reset(new (std::nothrow) t_grid_vertex[static_cast<size_t>(n) * n]);
    ASSERT(m_vertices);
    m_n = n;
    m_k = k;
    return true;
}

int CGridBlock::CreateFlat(float spacing, int n, int, float height)
{
    Release();
    ASSERT(AllocateVertices(n));
    // d is half the extent, negated, so the block is centred: n = 5 with spacing 2 gives d = -4
    // and coordinates from -4 to 4.
    const float d = spacing * static_cast<float>(n - 1) * -0.5f;
    m_frame = {{d, 0.0f, d}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, spacing, spacing};
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m_vertices[i * n + j] = {d + spacing * j, height, d + spacing * i, {0.0f, 0.0f}};
    // Each scale is one over the extent, so crossing the block spans 1: n = 5 with spacing 2 gives
    // 1/8.
    m_skinScale[0] = 1.0f / (static_cast<float>(n - 1) * m_frame.spacingU);
    m_skinScale[1] = 1.0f / (static_cast<float>(n - 1) * m_frame.spacingV);
    LogMemory();
    m_detail = m_device->GetBitmap(kDetailTexture, 0);
    m_skin0 = m_device->GetBitmap(kDefaultSkin0, kDefaultSkinFlags);
    m_skin1 = m_device->GetBitmap(kDefaultSkin1, kDefaultSkinFlags);
    return BuildRegularGrid();
}

void CGridBlock::LogMemory()
{
    DebugLog("sizeof(t_quad_node) = %d\n", kQuadNodeBytes);
    DebugLog("Mem occupied by grid_block %d kB\n", MemSize() / 1024);
}

int CGridBlock::BuildRegularGrid()
{
    m_rgrid.reset();
    m_rgrid.reset(new (std::nothrow) CRegularGrid);
    ASSERT(m_rgrid);
    // Vertex(row i, column j) goes to Height(j, i), so grid x follows columns, as GetHeight reads
    // them.
    m_rgrid->Init(m_n, m_frame.spacingU, m_frame.origin);
    for (int i = 0; i < m_n; ++i)
        for (int j = 0; j < m_n; ++j)
            m_rgrid->Height(j, i) = Vertex(i, j).y;
    SetDetailLevel();
    // Bounds are computed once every height is in, then the kept full-detail rectangles are
    // applied.
    m_rgrid->UpdateAllBounds();
    m_rgrid->KeepFullDetail(m_fullDetail);
    return 1;
}

void CGridBlock::KeepFullDetail(std::vector<std::array<float, 4>> rects)
{
    // The rectangles are stored so that each later BuildRegularGrid reapplies them.
    m_fullDetail = std::move(rects);
    if (m_rgrid)
        m_rgrid->KeepFullDetail(m_fullDetail);
}

void CGridBlock::RefreshLod()
{
    if (m_rgrid)
        m_rgrid->ComputeRoughness();
}

int CGridBlock::MemSize()
{
    return m_vertices ? kBlockBytes + m_n * m_n * static_cast<int>(sizeof(t_grid_vertex)) : kBlockBytes;
}

int CGridBlock::GetSide()
{
    return m_n;
}

float *CGridBlock::GetFrame(float *frame)
{
    // Copies the first nine floats of m_frame, which are the origin and the two axis vectors as
    // CreateFlat lays them out, but not the spacings.
    std::memcpy(frame, &m_frame, 9 * sizeof(float));
    return frame;
}

int CGridBlock::LevelSide(int level)
{
    return 1 << level;
}

int CGridBlock::QuadIndex(int level, int row, int column)
{
    // (4^level - 1) / 3 counts the nodes of all coarser levels (1 + 4 + ...). Level 2, row 1,
    // column 2 gives 5 + 4 + 2 = 11.
    return ((1 << (2 * level)) - 1) / 3 + row * LevelSide(level) + column;
}

void CGridBlock::SetMarker(const int *a, const int *b)
{
    m_markerFlag = 1;
    m_markerA[0] = a[0];
    m_markerA[1] = a[1];
    m_markerB[0] = b[0];
    m_markerB[1] = b[1];
}

void CGridBlock::ClearMarker()
{
    m_markerFlag = 0;
}

float CGridBlock::GetSizeX()
{
    return static_cast<float>(m_n - 1) * m_frame.spacingU;
}

float CGridBlock::GetSizeZ()
{
    return static_cast<float>(m_n - 1) * m_frame.spacingV;
}

float CGridBlock::GetSpacingX()
{
    return m_frame.spacingU;
}

float CGridBlock::GetSpacingZ()
{
    return m_frame.spacingV;
}

float CGridBlock::GetHeight(float x, float z)
{
    if (!m_vertices)
        return 0.0f;
    // From the stored origin, so that heights agree with the ground drawn and hit even
    // for a terrain that is not centred.
    const float fx = (x - m_frame.origin[0]) / m_frame.spacingU;
    const float fz = (z - m_frame.origin[2]) / m_frame.spacingV;
    // The negated test also sends a NaN coordinate to 0.
    if (!(fx >= 0.0f && fz >= 0.0f && fx < static_cast<float>(m_n - 1) && fz < static_cast<float>(m_n - 1)))
        return 0.0f;
    const int c = static_cast<int>(std::floor(fx));
    const int r = static_cast<int>(std::floor(fz));
    const float dx = fx - static_cast<float>(c);
    const float dz = fz - static_cast<float>(r);
    const float a = Vertex(r, c).y;
    const float b = Vertex(r, c + 1).y;
    const float d = Vertex(r + 1, c + 1).y;
    const float e = Vertex(r + 1, c).y;
    // The cell is split along its diagonal from (c + 1, r) to (c, r + 1). With dx = dz = 0.25 the
    // point lies in the lower triangle: a + 0.25(b - a) + 0.25(e - a).
    if (dz <= 1.0f - dx)
        return a + dx * (b - a) + dz * (e - a);
    return d + (1.0f - dx) * (e - d) + (1.0f - dz) * (b - d);
}

void CGridBlock::SetSkinScale(float repeats)
{
    // The scale is repeats per block extent: 4 repeats over 64 units gives 1/16.
    m_detailScale[0] = repeats / GetSizeX();
    m_detailScale[1] = repeats / GetSizeZ();
}

int CGridBlock::HitTest(const float start[3], const float end[3], int mode, float hit[3])
{
    return m_rgrid ? m_rgrid->HitTest(start, end, mode, hit) : 0;
}

int CGridBlock::HitTest(const float start[3], const float end[3], int mode)
{
    return m_rgrid ? m_rgrid->HitTest(start, end, mode) : 0;
}

t_bitmap *CGridBlock::GetSkinTexture(int index)
{
    // Any index other than 1 gives skin 0.
    return index == 1 ? m_skin1 : m_skin0;
}

void CGridBlock::SetDetailLevel()
{
    if (!m_rgrid)
        return;
    // An application detail level above 2 raises the second threshold from 10 to 16.
    m_rgrid->SetLodThresholds(8.0f, g_AppServices->GetDetailLevel() > 2 ? 16.0f : 10.0f);
}

int CGridBlock::InitVertices(CElevationGrid *grid, const float origin[3], const float u[3], const float v[3],
                             float su, float sv)
{
    const int side = grid->SizeX();
    // Only square grids are accepted, since the vertex array has one side.
    ASSERT(grid->SizeY() == side);
    m_vertices.reset();
    ASSERT(AllocateVertices(side));
    float n[3];
    // Heights are applied along the normalised cross product of the frame axes, not along world y.
    Cross3(n, v, u);
    NormaliseIfLongEnough(n);
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            const float h = grid->GetValue(j, i);
            float *position = &m_vertices[i * side + j].x;
            for (int axis = 0; axis < 3; ++axis)
                position[axis] = origin[axis] + su * j * u[axis] + sv * i * v[axis] + h * n[axis];
        }
    return 1;
}
