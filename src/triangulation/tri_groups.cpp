// Option 0x100: each run of edges with one non-zero group floods the region on the left
// of its edges, bounded by the group's own edges only. Positive groups tag the region
// inside, negative ones clear the tag; the smallest |group| wins the part number.

#include "triangulation/triangle.h"

#include "triangulation/tri_local.h"

#include <climits>
#include <cmath>

namespace {

constexpr int kGroupStampStep = 8;  // the low three bits of a visit word: blocked sides
// How far (grid steps) the pieces of an edge may stray from it: crossings snap by up to
// two steps, and a rerouted piece may carry that on.
constexpr double kChainSlack = 4.0;
constexpr double kNoAdvance = 1e30;

}  // namespace

bool CTriangle::FloodGroups()
{
    int n = m_edgeCountAtStart;
    m_edgeCount = n;
    for (int i = 0; i < n; ++i) {
        if (m_edges[i].a < 0)
            m_edges[i].a = ~m_edges[i].a;
        if (m_edges[i].b < 0)
            m_edges[i].b = ~m_edges[i].b;
    }
    if (!AssureMainShape())
        return false;
    for (int i = 0; i < n;) {
        int group = m_edges[i].group;
        int end = i;
        while (end < n && m_edges[end].group == group)
            ++end;
        if (group != 0) {
            m_stamp = (m_stamp | (kGroupStampStep - 1)) + 1;
            int stackTop = 0;
            for (int k = i; k < end; ++k)
                CollectEdgeSides(m_edges[k].a, m_edges[k].b, stackTop);
            GrowEdgePriorityExt(group, stackTop);
        }
        i = end;
    }
    return true;
}

// Follows the constraint sides that make up edge a-b (pieces split off at vertices and
// crossings included) and puts the triangle on the left of each on the stack, its visit
// word recording that side as blocked. The pieces' vertices lie within a few grid steps
// of a-b and may fall a little behind one another: at every vertex the constraint side
// is taken, among those ending that near a-b and not beyond b, that turns least away from
// the direction of a-b.
void CTriangle::CollectEdgeSides(int a, int b, int &stackTop)
{
    double ax = m_grid[a].x, ay = m_grid[a].y;
    double ex = m_grid[b].x - ax, ey = m_grid[b].y - ay;
    // Distances along and across a-b, in grid steps times |b - a|.
    auto along = [&](int p) { return (m_grid[p].x - ax) * ex + (m_grid[p].y - ay) * ey; };
    auto across = [&](int p) { return (m_grid[p].y - ay) * ex - (m_grid[p].x - ax) * ey; };
    double slack = kChainSlack * std::sqrt(ex * ex + ey * ey);
    int u = a, previous = -1;
    for (int guard = m_pointCount; u != b && guard > 0; --guard) {
        int bestTri = -1, bestSide = -1;
        double bestTurn = 0.0;
        TurnAround(u, [&](int t, int i) {
            if (SideState(t, i) == kFreeSide)
                return false;
            int x = m_tris[t].v[Next(i)];
            if (x != b && (x == previous || std::fabs(across(x)) > slack ||
                           along(x) <= along(u) - slack || along(x) >= along(b) + slack))
                return false;
            // The slope against a-b; a step that does not advance turns furthest.
            double advance = along(x) - along(u);
            double turn = std::fabs(across(x) - across(u));
            turn = advance > 0.0 ? turn / advance : kNoAdvance + turn;
            if (bestTri < 0 || x == b || turn < bestTurn) {
                bestTri = t;
                bestSide = i;
                bestTurn = turn;
            }
            return x == b;
        });
        if (bestTri < 0)
            return;
        t_tri &tri = m_tris[bestTri];
        if ((tri.visit & ~(kGroupStampStep - 1)) != m_stamp) {
            tri.visit = m_stamp;
            m_shape[stackTop++].tri = bestTri;
        }
        tri.visit |= 1 << bestSide;
        previous = u;
        u = tri.v[Next(bestSide)];
    }
}

void CTriangle::GrowEdgePriorityExt(int group, int &stackTop)
{
    int32_t part = group == INT_MIN ? INT_MAX : (group < 0 ? -group : group);
    while (stackTop > 0) {
        t_tri &tri = m_tris[m_shape[--stackTop].tri];
        if (group > 0)
            tri.flags |= kInsideTag;
        else
            tri.flags &= ~kInsideTag;
        if (part < tri.part)
            tri.part = part;
        for (int k = 0; k < 3; ++k) {
            int beyond = tri.n[k];
            if ((tri.visit & (1 << k)) || beyond < 0)
                continue;
            t_tri &next = m_tris[beyond];
            if ((next.visit & ~(kGroupStampStep - 1)) == m_stamp)
                continue;
            next.visit = m_stamp;
            m_shape[stackTop++].tri = beyond;
        }
    }
}
