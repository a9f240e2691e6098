/*
 * Helpers for triangulation tests. Lookups over the live triangles of a CTriangleProbe, an integer
 * Delaunay check, and a walk along constrained sides all work in grid coordinates, alongside
 * integer segment and polygon tests. CDebugCapture sends platform debug text into a string, and
 * CFailingAllocator installs a realloc hook that starts returning null after a set number of
 * calls. Each guard saves the earlier sink or hook in its constructor and puts it back in its
 * destructor. Their state is kept in file-level globals shared by all instances.
 */
#include "tri_probe.h"

#include "platform/win/debug_output.h"
#include "triangulation/tri_memory.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

using int128 = __int128;

// The first pass returns p when p itself is a corner of a live triangle. Only then does it look
// for a live corner with the same grid point, such as a point merged into another, so an exact
// match wins over an earlier duplicate. It returns -1 when neither is found.
int CTriangleProbe::VertexOf(int p) const
{
    for (int t : LiveTriangles())
        for (int v : m_tris[t].v)
            if (v == p)
                return p;
    for (int t : LiveTriangles())
        for (int v : m_tris[t].v)
            if (m_grid[v] == m_grid[p])
                return v;
    return -1;
}

// Side k runs from v[k] to v[k + 1], so only the direction a to b matches. The first match is
// returned, and side is left untouched when the result is -1.
int CTriangleProbe::TriangleWithSide(int a, int b, int &side) const
{
    for (int t : LiveTriangles())
        for (int k = 0; k < 3; ++k)
            if (m_tris[t].v[k] == a && m_tris[t].v[(k + 1) % 3] == b) {
                side = k;
                return t;
            }
    return -1;
}

// Each triangle is stored with its corners sorted, so two triangulations that list corners in
// different rotations still compare equal.
std::set<std::vector<int>> CTriangleProbe::TriangleSet() const
{
    std::set<std::vector<int>> set;
    for (int t : LiveTriangles()) {
        std::vector<int> v(m_tris[t].v, m_tris[t].v + 3);
        std::sort(v.begin(), v.end());
        set.insert(v);
    }
    return set;
}

// For each side with a neighbour n, far is the corner of n that is not in t. A positive
// determinant counts the side. Each shared side is checked once from each of its two triangles.
int CountNonDelaunaySides(const CTriangleProbe &tri)
{
    int faults = 0;
    for (int t : tri.LiveTriangles()) {
        for (int k = 0; k < 3; ++k) {
            int n = tri.m_tris[t].n[k];
            if (n < 0)
                continue;
            int far = -1;
            for (int v : tri.m_tris[n].v)
                if (v != tri.m_tris[t].v[0] && v != tri.m_tris[t].v[1] && v != tri.m_tris[t].v[2])
                    far = v;
            // Sides towards the base points are not the input's triangulation (and their
            // far grid values would overflow this check's 128 bits).
            if (tri.IsBasePoint(far) || tri.IsBasePoint(tri.m_tris[t].v[0]) || tri.IsBasePoint(tri.m_tris[t].v[1]) ||
                tri.IsBasePoint(tri.m_tris[t].v[2]))
                continue;
            // Each row holds dx, dy and dx² + dy² of one corner of t, taken relative to far.
            int128 m[3][3];
            for (int i = 0; i < 3; ++i) {
                int128 dx = int128(tri.m_grid[tri.m_tris[t].v[i]].x) - tri.m_grid[far].x;
                int128 dy = int128(tri.m_grid[tri.m_tris[t].v[i]].y) - tri.m_grid[far].y;
                m[i][0] = dx;
                m[i][1] = dy;
                m[i][2] = dx * dx + dy * dy;
            }
            int128 det = m[0][0] * (m[1][1] * m[2][2] - m[2][1] * m[1][2]) -
                         m[1][0] * (m[0][1] * m[2][2] - m[2][1] * m[0][2]) +
                         m[2][0] * (m[0][1] * m[1][2] - m[1][1] * m[0][2]);
            faults += det > 0;
        }
    }
    return faults;
}

// Walks from a's vertex to b's vertex, one constrained side at a time. Each step may only go to a
// vertex within tolerance of the line a-b and strictly between u and the end. The walk returns an
// empty string on success, or a description of the first fault. If a and b share one vertex, there
// is nothing to walk.
std::string CheckConstraintChain(const CTriangleProbe &tri, int a, int b, double tolerance)
{
    std::ostringstream fault;
    int from = tri.VertexOf(a), to = tri.VertexOf(b);
    if (from < 0 || to < 0)
        return "edge end is no vertex";
    if (from == to)
        return "";
    t_grid_point ga = tri.m_grid[from], gb = tri.m_grid[to];
    double ex = double(gb.x) - ga.x, ey = double(gb.y) - ga.y;
    double length = std::sqrt(ex * ex + ey * ey);
    // along gives the distance of p's projection from ga along a-b, and off gives p's
    // perpendicular distance from that line, both in grid units.
    auto along = [&](int p) {
        return ((tri.m_grid[p].x - double(ga.x)) * ex + (tri.m_grid[p].y - double(ga.y)) * ey) /
               length;
    };
    auto off = [&](int p) {
        return std::fabs((tri.m_grid[p].y - double(ga.y)) * ex - (tri.m_grid[p].x - double(ga.x)) * ey) /
               length;
    };
    int u = from;
    for (int guard = 0; u != to; ++guard) {
        // A chain can visit each point at most once, so more steps than m_pointCount points means
        // it loops.
        if (guard > tri.m_pointCount)
            return "chain does not end";
        int best = -1, bestTri = -1, bestSide = -1;
        for (int t : tri.LiveTriangles()) {
            for (int k = 0; k < 3; ++k) {
                if (tri.m_tris[t].v[k] != u || tri.SideState(t, k) == 0)
                    continue;
                int x = tri.m_tris[t].v[(k + 1) % 3];
                // The end vertex is accepted however far it is from the line.
                if (x != to && (off(x) > tolerance || along(x) <= along(u) || along(x) >= length))
                    continue;
                // The end vertex wins outright, and otherwise the candidate closest to the line
                // wins.
                if (best < 0 || x == to || (best != to && off(x) < off(best))) {
                    best = x;
                    bestTri = t;
                    bestSide = k;
                }
            }
        }
        if (best < 0) {
            fault << "no constraint side leaves vertex " << u << " towards " << to;
            return fault.str();
        }
        int rightSide = -1;
        int right = tri.TriangleWithSide(best, u, rightSide);
        // Requires state 1 on u to best and state 2 on the reverse side, best to u, found in the
        // neighbouring triangle.
        if (tri.SideState(bestTri, bestSide) != 1 || right < 0 || tri.SideState(right, rightSide) != 2) {
            fault << "side " << u << "-" << best << " has states " << tri.SideState(bestTri, bestSide)
                  << "/" << (right < 0 ? -1 : tri.SideState(right, rightSide));
            return fault.str();
        }
        u = best;
    }
    return "";
}

namespace {

int Orient(t_grid_point a, t_grid_point b, t_grid_point c)
{
    return GridOrient(a, b, c);
}

}  // namespace

bool SegmentMeetsTriangle(t_grid_point p, t_grid_point q, t_grid_point a, t_grid_point b,
                          t_grid_point c)
{
    // Separated when the triangle lies on one closed side of the segment's line, or both
    // segment ends on the outer closed side of one triangle side.
    int oa = Orient(p, q, a), ob = Orient(p, q, b), oc = Orient(p, q, c);
    if ((oa >= 0 && ob >= 0 && oc >= 0) || (oa <= 0 && ob <= 0 && oc <= 0))
        return false;
    t_grid_point corner[3] = {a, b, c};
    for (int k = 0; k < 3; ++k) {
        t_grid_point s = corner[k], e = corner[(k + 1) % 3];
        // Orient <= 0 is the outer side only when a, b and c run counter-clockwise. Ends that lie
        // exactly on a side also count as outside.
        if (Orient(s, e, p) <= 0 && Orient(s, e, q) <= 0)
            return false;
    }
    return true;
}

bool CentroidInPolygon(t_grid_point a, t_grid_point b, t_grid_point c,
                       const std::vector<t_grid_point> &polygon)
{
    // Three times the centroid against three times the polygon: all integers.
    int128 px = int128(a.x) + b.x + c.x, py = int128(a.y) + b.y + c.y;
    bool inside = false;
    // j starts at the last point, so the first edge closes the ring back to point 0.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        int128 xi = int128(polygon[i].x) * 3, yi = int128(polygon[i].y) * 3;
        int128 xj = int128(polygon[j].x) * 3, yj = int128(polygon[j].y) * 3;
        // Edges that do not cross the horizontal line are skipped. The strict y > py counts a
        // vertex lying on the line for only one of its two edges.
        if ((yi > py) == (yj > py))
            continue;
        // Crossing of the edge with the horizontal line through p, right of p?
        int128 lhs = (px - xi) * (yj - yi);
        int128 rhs = (xj - xi) * (py - yi);
        // The crossing lies right of p when (px - xi)(yj - yi) < (xj - xi)(py - yi). Dividing by
        // yj - yi would flip the inequality when yj < yi, so the comparison flips in that case
        // instead.
        if (yj > yi ? lhs < rhs : lhs > rhs)
            inside = !inside;
    }
    return inside;
}

namespace {

std::string g_captured;
platform::DebugSink g_previousSink = nullptr;

void Capture(const char *text)
{
    g_captured += text;
}

int g_allowed = 0;
tri_memory::ReallocHook g_previousHook = nullptr;

// With g_allowed at 2, the first two reallocations go through to std::realloc and every later one
// returns null.
void *FailAfter(void *block, size_t bytes)
{
    if (g_allowed <= 0)
        return nullptr;
    --g_allowed;
    return std::realloc(block, bytes);
}

}  // namespace

CDebugCapture::CDebugCapture()
{
    g_captured.clear();
    // The text is cleared before the sink is swapped, and the old sink is kept for the destructor.
    g_previousSink = platform::SetDebugSink(Capture);
}

CDebugCapture::~CDebugCapture()
{
    platform::SetDebugSink(g_previousSink);
}

const std::string &CDebugCapture::Text() const
{
    return g_captured;
}

void CDebugCapture::Clear()
{
    g_captured.clear();
}

CFailingAllocator::CFailingAllocator(int allowed)
{
    // The count is set before the hook goes in, so the first realloc through the hook already sees
    // it.
    g_allowed = allowed;
    g_previousHook = tri_memory::SetReallocHook(FailAfter);
}

CFailingAllocator::~CFailingAllocator()
{
    tri_memory::SetReallocHook(g_previousHook);
}
