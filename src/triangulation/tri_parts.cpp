// Rewrites of part numbers and point weights, and the numbering of constraint regions.

#include "triangulation/triangle.h"

#include "triangulation/tri_local.h"

#include <algorithm>

// Keeps only the inside tag in each live triangle's flags, then splits tagged triangles by part:
// with limit 3, part 2 becomes low and part 5 becomes high; untagged ones get part 0.
void CTriangle::PartId(int limit, int low, int high)
{
    for (int t = 0; t < m_triCount; ++t) {
        t_tri &tri = m_tris[t];
        if (tri.visit == -1)
            continue;
        tri.flags &= kInsideTag;
        tri.part = !tri.flags ? 0 : (tri.part < limit ? low : high);
    }
}

// Gives part2 to each live triangle of another part that borders both part1 and part2, and to
// every other-part triangle connected to it; the visit stamp keeps each from being pushed twice.
void CTriangle::CapHoles(int part1, int part2)
{
    if (!AssureMainShape())
        return;
    ++m_stamp;
    auto other = [&](int t) {
        return t >= 0 && m_tris[t].visit != -1 && m_tris[t].part != part1 &&
               m_tris[t].part != part2;
    };
    int top = 0;
    auto take = [&](int t) {
        m_tris[t].part = part2;
        m_tris[t].visit = m_stamp;
        m_shape[top++].tri = t;
    };
    for (int t = 0; t < m_triCount; ++t) {
        if (!other(t))
            continue;
        bool touches1 = false, touches2 = false;
        for (int u : m_tris[t].n) {
            touches1 = touches1 || (u >= 0 && m_tris[u].part == part1);
            touches2 = touches2 || (u >= 0 && m_tris[u].part == part2);
        }
        // A triangle turned to part2 earlier in this scan already counts as part2 here, so later
        // seeds depend on index order.
        if (!touches1 || !touches2)
            continue;
        m_tris[t].part = part2;
        m_tris[t].visit = m_stamp;
        for (int u : m_tris[t].n)
            if (other(u) && m_tris[u].visit != m_stamp)
                take(u);
    }
    while (top > 0) {
        int t = m_shape[--top].tri;
        for (int u : m_tris[t].n)
            if (other(u) && m_tris[u].visit != m_stamp)
                take(u);
    }
}

// w1 wins: a point on triangles both below and at or above limit ends with w1 in either scan
// order, because w2 never overwrites w1.
void CTriangle::WeightId(int limit, double w1, double w2)
{
    for (int t = 0; t < m_triCount; ++t) {
        const t_tri &tri = m_tris[t];
        if (tri.visit == -1)
            continue;
        for (int v : tri.v) {
            if (tri.part < limit)
                m_points[v].w = w1;
            else if (m_points[v].w != w1)
                m_points[v].w = w2;
        }
    }
}

void CTriangle::InGroupWeightAll(int part, double w)
{
    InGroupWeight(part, w, true);
}

void CTriangle::InGroupWeightPart(int part, double w)
{
    InGroupWeight(part, w, false);
}

void CTriangle::InGroupWeight(int part, double w, bool all)
{
    ClearLinks();
    for (int t = 0; t < m_triCount; ++t) {
        t_tri &tri = m_tris[t];
        if (tri.visit == -1)
            continue;
        // Only points of inside-tagged triangles get a link mark and are weighed below.
        tri.flags &= kInsideTag;
        if (tri.flags)
            for (int v : tri.v)
                m_points[v].link = 1;
    }
    for (int p = 0; p < m_pointCount; ++p) {
        if (!m_points[p].link)
            continue;
        // Stops at the first triangle that settles the answer.
        bool settled = TurnAround(p, [&](int t, int) { return (m_tris[t].part == part) != all; });
        if (settled != all)
            m_points[p].w = w;
    }
}

int CTriangle::PrepareOutput()
{
    for (int t = 0; t < m_triCount; ++t)
        if (m_tris[t].visit != -1)
            m_tris[t].visit = 0;
    m_regionCount = 0;
    // Each unreached triangle with a side marked kLeftOfConstraint seeds the next region, numbered
    // from 1; triangles reached by an earlier seed keep that number.
    for (int t = 0; t < m_triCount; ++t) {
        if (m_tris[t].visit != 0)
            continue;
        bool bordersRegion = false;
        for (int k = 0; k < 3; ++k)
            bordersRegion = bordersRegion || SideState(t, k) == kLeftOfConstraint;
        if (bordersRegion)
            AssignTriGroup(t, ++m_regionCount);
    }
    // Region numbers now sit in the visit words: later passes stamp above them.
    m_stamp = std::max(m_stamp, m_regionCount);
    return 1;
}

// Depth-first from t across sides not marked kLeftOfConstraint, storing region in visit and the
// parent triangle in prev (-1 at t). Returns the count reached, 0 if t is not live, not at visit
// 0, or scratch is unavailable.
int CTriangle::AssignTriGroup(int t, int region)
{
    if (!LiveTriangle(t) || m_tris[t].visit != 0 || !AssureMainShape())
        return 0;
    int top = 0;
    int reached = 0;
    m_tris[t].visit = region;
    m_tris[t].prev = -1;
    m_shape[top++].tri = t;
    while (top > 0) {
        int u = m_shape[--top].tri;
        ++reached;
        for (int k = 0; k < 3; ++k) {
            int beyond = m_tris[u].n[k];
            if (SideState(u, k) == kLeftOfConstraint || beyond < 0 || m_tris[beyond].visit != 0)
                continue;
            m_tris[beyond].visit = region;
            m_tris[beyond].prev = u;
            m_shape[top++].tri = beyond;
        }
    }
    return reached;
}
