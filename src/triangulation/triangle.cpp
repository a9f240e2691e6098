/*
 * Keeps the engine's storage and small building blocks. Init sizes the point, grid, triangle,
 * shape and edge arrays, Reset empties them for a new run, and Done frees them. Each point is held
 * twice, as doubles in m_points and as integers in the parallel m_grid, and every orientation and
 * in-circle decision reads only the grid copy. Triangles sit one record into m_triStorage, so
 * m_tris[-1] is a sentinel heading the apex list. Freed triangles are chained through next for
 * reuse.
 */
#include "triangulation/triangle.h"

#include "COMMON/reporters.h"
#include "triangulation/tri_local.h"
#include "triangulation/tri_memory.h"

#include <climits>
#include <cmath>

// Each record is exactly its fields with no padding: three doubles and two 32-bit words make the
// 32-byte point.
static_assert(sizeof(CTriangle::t_point) == 32, "point record is 32 bytes");
static_assert(sizeof(CTriangle::t_tri) == 44, "triangle record is eleven words");
static_assert(sizeof(CTriangle::t_edge) == 16, "edge record is 16 bytes");
static_assert(sizeof(CTriangle::t_shape) == 20, "shape record is five words");

namespace {

// AddPoint rounds to whole grid steps. For example, x = 1.234567 at scale 1 gives floor(123456.7 +
// 0.5) = 123457, stored as 1.23457.
constexpr double kGridSteps = 100000.0;
constexpr double kGridStep = 0.00001;

// Room for the three base points is added to every point capacity.
constexpr int kBasePoints = 3;

}  // namespace

CTriangle::CTriangle() = default;

CTriangle::~CTriangle()
{
    Done();
}

int CTriangle::Init(int points, int edges)
{
    Done();
    // The limit keeps points + 3 and 3 * points within int.
    if (points < 0 || edges < 0 || points > INT_MAX / 8 || edges > INT_MAX / 8)
        return 0;
    int pointRoom = points + kBasePoints;
    int triRoom = 3 * points;
    int edgeRoom = 2 * edges;
    // The grid's capacity is not kept apart: it starts equal to the points' and always grows
    // first, so m_pointCapacity bounds both arrays.
    int gridCapacity = 0;
    bool ok = tri_memory::ResizeRecords(m_points, m_pointCapacity, pointRoom) &&
              tri_memory::ResizeRecords(m_grid, gridCapacity, pointRoom);
    // The sentinel record sits in front of the triangles.
    int storage = 0;
    ok = ok && tri_memory::ResizeRecords(m_triStorage, storage, triRoom + 1);
    ok = ok && tri_memory::ResizeRecords(m_shape, m_shapeCapacity, triRoom);
    ok = ok && tri_memory::ResizeRecords(m_edges, m_edgeCapacity, edgeRoom);
    if (!ok) {
        Done();
        return 0;
    }
    // Index -1 is the sentinel, so the usable capacity is one less than the records held.
    m_tris = m_triStorage + 1;
    m_triCapacity = storage - 1;
    Reset();
    return 1;
}

void CTriangle::Reset()
{
    m_pointCount = 0;
    m_triCount = 0;
    m_edgeCount = 0;
    m_freeTri = -1;
    m_topBase = -1;
    m_duplicates = 0;
    m_edgeCountAtStart = 0;
    m_regionCount = 0;
    m_inputCount = 0;
    m_options = kDefaultOptions;
    m_scale = 1.0;
    m_invScale = 1.0;
    m_trackApex = false;
    m_inputFailed = false;
    m_offGrid = false;
    // After Done there is no sentinel to clear.
    if (m_tris) {
        m_tris[-1].next = -1;
        m_tris[-1].prev = -1;
    }
}

void CTriangle::Done()
{
    tri_memory::Release(m_points);
    tri_memory::Release(m_grid);
    tri_memory::Release(m_triStorage);
    tri_memory::Release(m_shape);
    tri_memory::Release(m_edges);
    tri_memory::Release(m_stack);
    m_points = nullptr;
    m_grid = nullptr;
    m_triStorage = nullptr;
    m_tris = nullptr;
    m_shape = nullptr;
    m_edges = nullptr;
    m_stack = nullptr;
    m_pointCapacity = 0;
    m_triCapacity = 0;
    m_shapeCapacity = 0;
    m_edgeCapacity = 0;
    m_stackCapacity = 0;
    Reset();
}

int CTriangle::Settings(int flags, double, double)
{
    m_options = flags;
    return 1;
}

void CTriangle::SetScale(double scale)
{
    m_scale = scale;
    m_invScale = 1.0 / scale;
}

void CTriangle::AddPoint(double x, double y, double w)
{
    // A point is appended even when it leaves the grid, so the caller's point numbers stay in
    // step; Triangulate reports the flag instead.
    double gx = std::floor(x * m_scale * kGridSteps + 0.5);
    double gy = std::floor(y * m_scale * kGridSteps + 0.5);
    if (AllocPoint(gx * kGridStep, gy * kGridStep, w) < 0)
        m_inputFailed = true;
}

void CTriangle::AddEdge(int a, int b, int group)
{
    // Edges may only name points already added; a bad one is remembered, not returned.
    if (a < 0 || b < 0 || a >= m_pointCount || b >= m_pointCount ||
        AllocEdge(a, b, group) < 0)
        m_inputFailed = true;
}

int CTriangle::InPointOrient(int a, int b, int c)
{
    // A point whose AddPoint ran out of memory has no place; Triangulate reports it.
    for (int p : {a, b, c})
        if (p < 0 || p >= m_pointCount)
            return 0;
    return PointOrientZero(a, b, c);
}

void CTriangle::InPointGet(int i, double *xy)
{
    ASSERT(i >= 0 && i < m_pointCount);
    xy[0] = m_points[i].x * m_invScale;
    xy[1] = m_points[i].y * m_invScale;
}

void CTriangle::InPointGet(int i, float *xy)
{
    ASSERT(i >= 0 && i < m_pointCount);
    xy[0] = static_cast<float>(m_points[i].x * m_invScale);
    xy[1] = static_cast<float>(m_points[i].y * m_invScale);
}

// ---- storage ----

int CTriangle::AllocPoint(double x, double y, double w)
{
    bool xOnGrid = false, yOnGrid = false;
    t_grid_point g{tri_local::ToGrid(x, xOnGrid), tri_local::ToGrid(y, yOnGrid)};
    // The record is still stored; only the flag marks the coordinate as unusable for exact
    // decisions.
    if (!xOnGrid || !yOnGrid)
        m_offGrid = true;
    return AllocRecord(x, y, g, w);
}

int CTriangle::AllocGridPoint(t_grid_point g, double w)
{
    // Deriving the doubles from the grid value keeps both copies of the point in exact agreement.
    return AllocRecord(double(g.x) * kGridStep, double(g.y) * kGridStep, g, w);
}

int CTriangle::AllocRecord(double x, double y, t_grid_point g, double w)
{
    if (m_pointCount == m_pointCapacity) {
        // The grid array grows first, so it is never shorter than the point array.
        int gridCapacity = m_pointCapacity;
        if (!tri_memory::GrowRecords(m_grid, gridCapacity, m_pointCount + 1) ||
            !tri_memory::ResizeRecords(m_points, m_pointCapacity, gridCapacity))
            return -1;
    }
    int p = m_pointCount++;
    // No triangle yet (-1), and link starts as the point's own index.
    m_points[p] = t_point{x, y, w, -1, p};
    m_grid[p] = g;
    return p;
}

int CTriangle::AllocEdge(int a, int b, int group)
{
    if (!tri_memory::GrowRecords(m_edges, m_edgeCapacity, m_edgeCount + 1))
        return -1;
    int e = m_edgeCount++;
    m_edges[e] = t_edge{a, b, group, -1};
    return e;
}

int CTriangle::AllocTriangle(int v0, int v1, int v2)
{
    return AllocTriangleEx(v0, v1, v2, 0, kNoPart);
}

int CTriangle::AllocTriangleEx(int v0, int v1, int v2, int32_t tag, int32_t part)
{
    // A freed triangle is reused before the array grows, so indices stay below m_triCount.
    int t = m_freeTri;
    if (t >= 0) {
        m_freeTri = m_tris[t].next;
    } else {
        if (m_triCount == m_triCapacity) {
            int storage = m_triCapacity + 1;
            // Grow by the engine's rule, counted in triangles; the sentinel rides along.
            int capacity = m_triCapacity;
            // Capacity doubles after adding one: 0 becomes 2 triangles, held in 3 records with the
            // sentinel.
            long long wanted = (static_cast<long long>(capacity) + 1) * 2;
            if (wanted > INT_MAX / 2)
                return -1;
            if (!tri_memory::ResizeRecords(m_triStorage, storage, static_cast<int>(wanted) + 1))
                return -1;
            m_tris = m_triStorage + 1;
            m_triCapacity = storage - 1;
        }
        t = m_triCount++;
    }
    // Only the inside-tag bits of tag survive, so all three side states start free; prev -2 means
    // off every list.
    m_tris[t] = t_tri{{v0, v1, v2}, {-1, -1, -1}, tag & kInsideTag, part, -2, -1, 0};
    if (m_trackApex && (v0 == m_topBase || v1 == m_topBase || v2 == m_topBase)) {
        // The apex list keeps its newest triangle first.
        t_tri &head = m_tris[-1];
        m_tris[t].prev = -1;
        m_tris[t].next = head.next;
        if (head.next >= 0)
            m_tris[head.next].prev = t;
        else
            head.prev = t;
        head.next = t;
    }
    return t;
}

void CTriangle::FreeTriangle(int t)
{
    t_tri &tri = m_tris[t];
    // Only a listed triangle is unlinked; at either end the sentinel's link takes the neighbour's
    // place.
    if (tri.prev != -2) {
        t_tri &sentinel = m_tris[-1];
        (tri.prev >= 0 ? m_tris[tri.prev].next : sentinel.next) = tri.next;
        (tri.next >= 0 ? m_tris[tri.next].prev : sentinel.prev) = tri.prev;
    }
    tri.prev = -2;
    // visit -1 marks the record free for LiveTriangle and the output loops, and next becomes the
    // free-list link.
    tri.visit = -1;
    tri.next = m_freeTri;
    m_freeTri = t;
}

void CTriangle::LeaveApexList()
{
    for (int t = m_tris[-1].next; t >= 0;) {
        int next = m_tris[t].next;
        // The next links are left as they are; prev -2 alone marks each triangle off the list.
        m_tris[t].prev = -2;
        t = next;
    }
    m_tris[-1].next = -1;
    m_tris[-1].prev = -1;
    m_trackApex = false;
}

bool CTriangle::AssureMainShape()
{
    if (m_triCount <= m_shapeCapacity)
        return true;
    // The new array is not filled from the old one; the old one is released only after allocation
    // succeeds, so a failure keeps it.
    int wanted = m_triCount > INT_MAX / 2 ? INT_MAX : 2 * m_triCount;
    t_shape *fresh = static_cast<t_shape *>(tri_memory::Reallocate(nullptr, sizeof(t_shape) *
                                                                                static_cast<size_t>(wanted)));
    if (!fresh)
        return false;
    tri_memory::Release(m_shape);
    m_shape = fresh;
    m_shapeCapacity = wanted;
    return true;
}

bool CTriangle::ReserveShape(int n)
{
    return tri_memory::GrowRecords(m_shape, m_shapeCapacity, n);
}

bool CTriangle::ReserveStack(int n)
{
    return tri_memory::GrowRecords(m_stack, m_stackCapacity, n);
}

// ---- predicates and navigation ----

int CTriangle::PointOrient(int a, int b, int c) const
{
    // Collinear and right-hand points both give 0 here.
    return GridOrient(m_grid[a], m_grid[b], m_grid[c]) > 0;
}

int CTriangle::PointOrientZero(int a, int b, int c) const
{
    return GridOrient(m_grid[a], m_grid[b], m_grid[c]);
}

int CTriangle::TriTest(int t, int p) const
{
    const t_tri &tri = m_tris[t];
    return GridInCircle(m_grid[tri.v[0]], m_grid[tri.v[1]], m_grid[tri.v[2]], m_grid[p]) > 0;
}

void CTriangle::SetSideState(int t, int side, int state)
{
    // Side k uses bits 2k and 2k+1. Side 2 and state 2 clear bits 4-5, then set bit 5.
    int shift = 2 * side;
    m_tris[t].flags = (m_tris[t].flags & ~(3 << shift)) | (state << shift);
}

int CTriangle::VertexIndex(int t, int p) const
{
    const t_tri &tri = m_tris[t];
    return tri.v[0] == p ? 0 : tri.v[1] == p ? 1 : tri.v[2] == p ? 2 : -1;
}

void CTriangle::Bond(int t, int side, int outer)
{
    m_tris[t].n[side] = outer;
    if (outer < 0)
        return;
    // In outer the shared side runs the other way: it starts at t's side end.
    int j = VertexIndex(outer, m_tris[t].v[Next(side)]);
    if (j >= 0)
        m_tris[outer].n[j] = t;
}

bool CTriangle::FindSide(int a, int b, int &t, int &side) const
{
    return TurnAround(a, [&](int tri, int i) {
        // Side i of a triangle runs from vertex i, which is a here, to vertex Next(i), which must
        // be b.
        if (m_tris[tri].v[Next(i)] != b)
            return false;
        t = tri;
        side = i;
        return true;
    });
}

bool CTriangle::LiveTriangle(int t) const
{
    return t >= 0 && t < m_triCount && m_tris[t].visit != -1;
}
