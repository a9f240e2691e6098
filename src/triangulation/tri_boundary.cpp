// Boundaries of parts: closed walks along the sides that separate the triangles of a
// part (or of two parts together) from the rest, the region kept on the left.

#include "triangulation/triangle.h"

#include "triangulation/tri_local.h"
#include "triangulation/tri_memory.h"

namespace {

constexpr int kPartStampStep = 16;  // the low three bits of a visit word: sides walked
constexpr int kAllSidesWalked = 7;

}  // namespace

int CTriangle::GetGroupShape(int part, void **pts, int &npts, int **lines, int &nlines, int fmt)
{
    return GetPartShape(t_region{part, part}, false, 0.0, pts, npts, lines, nlines, fmt, 1);
}

int CTriangle::GetGroupShapeL(int part, void **pts, int &npts, int **lines, int &nlines, int fmt,
                              double tol)
{
    return GetPartShape(t_region{part, part}, true, tol, pts, npts, lines, nlines, fmt, 1);
}

int CTriangle::GetInterGroupShape(int part1, int part2, void **pts, int &npts, int **lines,
                                  int &nlines, int fmt)
{
    return GetPartShape(t_region{part1, part2}, false, 0.0, pts, npts, lines, nlines, fmt, 0);
}

bool CTriangle::InRegion(int t, t_region region) const
{
    return t >= 0 && m_tris[t].visit != -1 &&
           (m_tris[t].part == region.part1 || m_tris[t].part == region.part2);
}

// Walks the boundary loops that start from triangles of region.part1 and writes them as
// points and lines. With merge, a boundary point closer than tol to the line it follows
// extends that line, and the points are numbered in index order instead of the order
// they were met. `empty` is the result when there is no boundary.
int CTriangle::GetPartShape(t_region region, bool merge, double tol, void **pts, int &npts,
                            int **lines, int &nlines, int fmt, int empty)
{
    *pts = nullptr;
    *lines = nullptr;
    npts = 0;
    nlines = 0;
    // List the triangles of the first part that face another region (a missing neighbour
    // is a boundary side as well, but does not list a triangle), and count every side a
    // walk may take.
    m_stamp = (m_stamp | (kPartStampStep - 1)) + 1;
    int capacity = 0;
    for (int t = 0; t < m_triCount; ++t) {
        if (!InRegion(t, region))
            continue;
        int walked = 0;
        bool facesOther = false;
        for (int k = 0; k < 3; ++k) {
            int beyond = m_tris[t].n[k];
            bool boundary = !InRegion(beyond, region);
            capacity += boundary;
            facesOther = facesOther || (boundary && beyond >= 0);
            if (!boundary || beyond < 0)
                walked |= 1 << k;
        }
        if (facesOther && m_tris[t].part == region.part1)
            m_tris[t].visit = m_stamp | walked;
    }
    if (capacity == 0)
        return empty;
    int *found = static_cast<int *>(tri_memory::Reallocate(nullptr, 2 * sizeof(int) * size_t(capacity)));
    if (!found)
        return 0;
    ClearLinks();
    int count = 0;
    int numbered = 0;
    bool complete = true;
    for (int t = 0; t < m_triCount && complete; ++t) {
        while ((m_tris[t].visit & ~(kPartStampStep - 1)) == m_stamp &&
               (m_tris[t].visit & kAllSidesWalked) != kAllSidesWalked) {
            int k = 0;
            while (m_tris[t].visit & (1 << k))
                ++k;
            if (!WalkBoundaryLoop(region, t, k, merge, tol, found, count, numbered)) {
                complete = false;
                break;
            }
        }
    }
    if (complete && merge) {
        ClearLinks();
        for (int k = 0; k < count; ++k)
            m_points[found[2 * k]].link = 1;
        numbered = NumberFlaggedPoints();
    }
    if (!complete || count == 0) {
        tri_memory::Release(found);
        return complete ? empty : 0;
    }
    for (int k = 0; k < 2 * count; ++k)
        found[k] = m_points[found[k]].link - 1;
    if (!WritePoints(pts, numbered, fmt)) {
        tri_memory::Release(found);
        return 0;
    }
    *lines = found;
    npts = numbered;
    nlines = count;
    return 1;
}

// One closed walk from side k of the listed triangle t; lines are appended to `found` as
// point index pairs. False when the walk does not close.
bool CTriangle::WalkBoundaryLoop(t_region region, int t, int k, bool merge, double tol,
                                 int *found, int &count, int &numbered)
{
    int loopStart = count;
    int start = m_tris[t].v[k];
    int previous = -1;
    auto addLine = [&](int from, int to) {
        if (merge && count > loopStart) {
            const t_point &a = m_points[found[2 * count - 2]];
            const t_point &b = m_points[found[2 * count - 1]];
            const t_point &d = m_points[to];
            double ex = b.x - a.x, ey = b.y - a.y;
            double cross = ex * (d.y - a.y) - ey * (d.x - a.x);
            if (cross * cross < tol * tol * (ex * ex + ey * ey)) {
                found[2 * count - 1] = to;
                return;
            }
        }
        found[2 * count] = from;
        found[2 * count + 1] = to;
        ++count;
    };
    int cur = t, at = k;
    for (int guard = 6 * m_triCount + 6, steps = 0; guard > 0; --guard, ++steps) {
        int c = m_tris[cur].v[at];
        // Turn clockwise around c through the region to the side that leaves it.
        for (int turn = m_triCount; InRegion(m_tris[cur].n[at], region); --turn) {
            if (turn == 0)
                return false;
            cur = m_tris[cur].n[at];
            at = VertexIndex(cur, c);
        }
        if (steps > 0 && cur == t && at == k) {
            addLine(previous, start);
            // The loop is a cycle: its start may lie on the line through its neighbours
            // too, and then goes like any other point.
            if (merge && count - loopStart >= 3) {
                const t_point &a = m_points[found[2 * count - 2]];
                const t_point &b = m_points[found[2 * loopStart + 1]];
                const t_point &s = m_points[start];
                double ex = b.x - a.x, ey = b.y - a.y;
                double cross = ex * (s.y - a.y) - ey * (s.x - a.x);
                if (cross * cross < tol * tol * (ex * ex + ey * ey)) {
                    found[2 * loopStart] = found[2 * count - 2];
                    --count;
                }
            }
            return true;
        }
        if ((m_tris[cur].visit & ~(kPartStampStep - 1)) == m_stamp)
            m_tris[cur].visit |= 1 << at;
        if (!merge && m_points[c].link == 0)
            m_points[c].link = ++numbered;
        if (previous >= 0)
            addLine(previous, c);
        previous = c;
        at = Next(at);
    }
    return false;
}
