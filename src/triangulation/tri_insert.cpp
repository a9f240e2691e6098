// Triangulate and its first half: the points, inserted in order of y into an enclosing
// base triangle, each by emptying the cavity of triangles whose circumcircles hold it and
// filling it with a fan.

#include "triangulation/triangle.h"

#include "COMMON/reporters.h"
#include "triangulation/tri_local.h"
#include "triangulation/tri_memory.h"

#include <algorithm>

int CTriangle::Triangulate()
{
    if (!m_points || m_inputFailed || m_pointCount == 0)
        return 0;
    m_stamp = 1;
    m_duplicates = 0;
    m_inputCount = m_pointCount;
    int n = m_pointCount;
    int *order = static_cast<int *>(tri_memory::Reallocate(nullptr, sizeof(int) * size_t(n)));
    if (!order)
        return 0;
    for (int i = 0; i < n; ++i)
        order[i] = i;
    // Any order of equal y serves: each new point is then at least as high as every
    // point before it, so its cavity reaches the apex list.
    std::sort(order, order + n, [this](int a, int b) { return m_points[a].y < m_points[b].y; });
    bool inserted = CreateBaseTriangle() && InsertPoints(order, n);
    tri_memory::Release(order);
    LeaveApexList();
    if (!inserted)
        return 0;
    CoverHull();
    if ((m_options & kCheckDelaunay) && !TestIntegrityD())
        return 0;
    if (m_duplicates)
        EdgeRename();
    SortEdges();
    if (!DoEdges()) {
        // The mesh is consistent but lacks edges: a result the caller must not use.
        DebugLog("Error Edge Stripping ");
        return 0;
    }
    if (m_options & kCheckConsistency)
        return TestIntegrityC();
    return 1;
}

// The base points come from the grid's limits, not from the input: far enough out that
// every point the grid accepts lies well inside, and that the circumcircles of the
// input's hull triangles (however flat) leave them out, so the hull is covered. The
// predicates stay exact that far (see kGridBaseReach).
bool CTriangle::CreateBaseTriangle()
{
    constexpr int64_t kReach = kGridBaseReach / 2;
    const t_grid_point kCorners[3] = {{-2 * kReach, -kReach}, {2 * kReach, -kReach}, {0, 2 * kReach}};
    int base = m_pointCount;
    for (t_grid_point corner : kCorners) {
        if (AllocGridPoint(corner, 0.0) < 0)
            m_inputFailed = true;
    }
    // Nothing is built on coordinates the grid cannot hold.
    if (m_inputFailed || m_offGrid)
        return false;
    m_topBase = base + 2;
    m_tris[-1].next = -1;
    m_tris[-1].prev = -1;
    m_trackApex = true;
    int t = AllocTriangle(base, base + 1, base + 2);
    if (t < 0)
        return false;
    for (int i = 0; i < 3; ++i)
        m_points[base + i].tri = t;
    return true;
}

bool CTriangle::InsertPoints(const int *order, int n)
{
    for (int k = 0; k < n; ++k) {
        int p = order[k];
        ++m_stamp;
        int t = SeekFirstTriangle(p);
        if (t < 0) {
            // No circumcircle holds p strictly: it coincides with a vertex already in.
            int q = SeekFirstPoint(p);
            if (q < 0)
                return false;
            m_points[p].link = q;
            m_duplicates = 1;
            continue;
        }
        m_points[p].link = p;
        int records = ShapeTriangleMain(p, t);
        if (records < 0 || !PointShape(p, records, 0, kNoPart))
            return false;
    }
    return true;
}

int CTriangle::SeekFirstTriangle(int p) const
{
    for (int t = m_tris[-1].next; t >= 0; t = m_tris[t].next)
        if (TriTest(t, p))
            return t;
    return -1;
}

int CTriangle::SeekFirstPoint(int p) const
{
    double best = 2e21;
    int nearest = -1;
    for (int t = m_tris[-1].next; t >= 0; t = m_tris[t].next) {
        for (int v : m_tris[t].v) {
            double dx = m_points[v].x - m_points[p].x;
            double dy = m_points[v].y - m_points[p].y;
            double d = dx * dx + dy * dy;
            if (d < best) {
                best = d;
                nearest = v;
            }
        }
    }
    return nearest;
}

// Collects the cavity of p, starting from t (whose circumcircle holds p): every
// triangle reached through neighbours whose circumcircle strictly holds p is freed, and
// the sides around them become boundary records (start point, triangle beyond, side
// state) in the shape scratch, counter-clockwise around p. Returns the record count,
// -1 when memory ran out.
int CTriangle::ShapeTriangleMain(int p, int t)
{
    int records = 0;
    int depth = 0;  // frames of two words: triangle, side it was entered by * 4 + step
    auto visitSide = [&](int from, int side) -> bool {
        int beyond = m_tris[from].n[side];
        // A freed neighbour has already been emptied into this cavity.
        if (beyond >= 0 && (m_tris[beyond].visit == m_stamp || m_tris[beyond].visit == -1))
            return true;
        if (beyond >= 0 && TriTest(beyond, p)) {
            m_tris[beyond].visit = m_stamp;
            if (2 * depth + 2 > m_stackCapacity && !ReserveStack(2 * depth + 2))
                return false;
            int entered = 0;
            while (m_tris[beyond].n[entered] != from)
                ++entered;
            m_stack[2 * depth] = beyond;
            m_stack[2 * depth + 1] = entered * 4 + 1;
            ++depth;
            return true;
        }
        if (records == m_shapeCapacity && !ReserveShape(records + 1))
            return false;
        m_shape[records++] = t_shape{m_tris[from].v[side], beyond, SideState(from, side), -1, -1};
        return true;
    };

    m_tris[t].visit = m_stamp;
    for (int side = 0; side < 3; ++side) {
        if (!visitSide(t, side))
            return -1;
        while (depth > 0) {
            int u = m_stack[2 * depth - 2];
            int code = m_stack[2 * depth - 1];
            int step = code & 3;
            if (step > 2) {
                --depth;
                FreeTriangle(u);
                continue;
            }
            m_stack[2 * depth - 1] = code + 1;
            // The two other sides, counter-clockwise from the one it was entered by.
            if (!visitSide(u, ((code >> 2) + step) % 3))
                return -1;
        }
    }
    FreeTriangle(t);
    return records;
}

// Fills the cavity of p with a fan of triangles, one per boundary record.
bool CTriangle::PointShape(int p, int records, int32_t tag, int32_t part)
{
    int first = -1;
    int previous = -1;
    for (int k = 0; k < records; ++k) {
        const t_shape &record = m_shape[k];
        int nextPoint = m_shape[k + 1 < records ? k + 1 : 0].point;
        int t = AllocTriangleEx(p, record.point, nextPoint, tag, part);
        if (t < 0)
            return false;
        SetSideState(t, 1, record.flags & 3);
        Bond(t, 1, record.tri);
        if (previous >= 0) {
            m_tris[t].n[0] = previous;
            m_tris[previous].n[2] = t;
        } else {
            first = t;
        }
        m_points[record.point].tri = t;
        previous = t;
    }
    m_tris[first].n[0] = previous;
    m_tris[previous].n[2] = first;
    m_points[p].tri = first;
    return true;
}
