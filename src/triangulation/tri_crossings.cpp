// Option 0x01: a constraint piece that runs through a vertex, or across a constraint
// already inserted, is split there; the crossing becomes a vertex of both constraints.

#include "triangulation/triangle.h"

#include "triangulation/tri_local.h"

bool CTriangle::PushPiece(int a, int b)
{
    return AllocEdge(a, b, m_edges[m_edgeCount - 1].group) >= 0;
}

// The piece on top, a to b, becomes v to b with a to v above it (done first).
bool CTriangle::DivideEdge(int v)
{
    t_edge &top = m_edges[m_edgeCount - 1];
    if (v == top.a || v == top.b)
        return true;
    int a = top.a;
    top.a = v;
    return PushPiece(a, v);
}

// The piece a-b is about to cross the constraint side `side` of t (from c to d, with e
// the far vertex of t and f that of the triangle beyond). The exact crossing, rounded
// to the grid, becomes a vertex of both constraints, or the vertex it snaps to does.
bool CTriangle::SolveIntersection(int a, int b, int t, int side)
{
    int c = m_tris[t].v[side], d = m_tris[t].v[Next(side)], e = m_tris[t].v[Prev(side)];
    int beyond = m_tris[t].n[side];
    if (beyond < 0)
        return false;
    int f = m_tris[beyond].v[Prev(VertexIndex(beyond, d))];
    t_grid_point x;
    if (!GridIntersection(m_grid[a], m_grid[b], m_grid[c], m_grid[d], x))
        return false;
    // The crossed constraint keeps its direction through the new vertex.
    bool forward = SideState(t, side) == kLeftOfConstraint;
    int from = forward ? c : d, to = forward ? d : c;

    if (GridOrient(m_grid[c], m_grid[f], x) > 0 && GridOrient(m_grid[f], m_grid[d], x) > 0 &&
        GridOrient(m_grid[d], m_grid[e], x) > 0 && GridOrient(m_grid[e], m_grid[c], x) > 0) {
        int p = AllocGridPoint(x, 0.0);
        return p >= 0 && QuarterTriangles(t, side, p) >= 0 && DivideEdge(p);
    }
    for (int v : {e, f, c, d}) {
        if (!GridSnaps(x, m_grid[v]))
            continue;
        if (!DivideEdge(v))
            return false;
        return v == c || v == d || RerouteConstraint(from, to, v);
    }
    // Rounding put the crossing outside the two triangles: it goes where it falls.
    int where = -1;
    int u = LocateGridPoint(t, x, where);
    if (u < 0)
        return false;
    int v = where >= 3 ? m_tris[u].v[where - 3] : AllocGridPoint(x, 0.0);
    if (v < 0)
        return false;
    if (where == -1 && SplitTriangle(u, v) < 0)
        return false;
    if (where >= 0 && where < 3 && QuarterTriangles(u, where, v) < 0)
        return false;
    return DivideEdge(v) && RerouteConstraint(from, to, v);
}

// The constraint from-to leaves its side and runs through v instead: its two pieces are
// pushed above the current one, so they are inserted before it goes on.
bool CTriangle::RerouteConstraint(int from, int to, int v)
{
    int t, side;
    if (FindSide(from, to, t, side))
        SetSideState(t, side, kFreeSide);
    if (FindSide(to, from, t, side))
        SetSideState(t, side, kFreeSide);
    return PushPiece(v, to) && PushPiece(from, v);
}

// Splits side `side` of t and the triangle beyond it into four around p, a point on the
// side or inside the quadrilateral of the two. The halves of the side keep its states,
// the outer sides their neighbours and states. Returns the first new triangle, -1 when
// storage ran out.
int CTriangle::QuarterTriangles(int t, int side, int p)
{
    int beyond = m_tris[t].n[side];
    if (beyond < 0)
        return -1;
    int j = VertexIndex(beyond, m_tris[t].v[Next(side)]);
    int c = m_tris[t].v[side], d = m_tris[t].v[Next(side)], e = m_tris[t].v[Prev(side)];
    int f = m_tris[beyond].v[Prev(j)];
    // Outer sides, counter-clockwise from c: c-f, f-d, d-e, e-c.
    int outer[4] = {m_tris[beyond].n[Next(j)], m_tris[beyond].n[Prev(j)],
                    m_tris[t].n[Next(side)], m_tris[t].n[Prev(side)]};
    int outerState[4] = {SideState(beyond, Next(j)), SideState(beyond, Prev(j)),
                         SideState(t, Next(side)), SideState(t, Prev(side))};
    int stateT = SideState(t, side), stateBeyond = SideState(beyond, j);
    int32_t tagT = m_tris[t].flags, partT = m_tris[t].part;
    int32_t tagB = m_tris[beyond].flags, partB = m_tris[beyond].part;
    FreeTriangle(t);
    FreeTriangle(beyond);
    int corner[4] = {c, f, d, e};
    int made[4];
    for (int k = 0; k < 4; ++k) {
        bool onBeyond = k < 2;
        made[k] = AllocTriangleEx(p, corner[k], corner[(k + 1) % 4], onBeyond ? tagB : tagT,
                                  onBeyond ? partB : partT);
        if (made[k] < 0)
            return -1;
    }
    // Inner sides: p-c and p-d are the halves of the split side, each keeping the state
    // of the triangle it was a side of; p-f and p-e are free.
    int firstSideState[4] = {stateBeyond, kFreeSide, stateT, kFreeSide};
    int lastSideState[4] = {kFreeSide, stateBeyond, kFreeSide, stateT};
    for (int k = 0; k < 4; ++k) {
        m_tris[made[k]].n[0] = made[(k + 3) % 4];
        m_tris[made[k]].n[2] = made[(k + 1) % 4];
        SetSideState(made[k], 0, firstSideState[k]);
        SetSideState(made[k], 2, lastSideState[k]);
        SetSideState(made[k], 1, outerState[k]);
        Bond(made[k], 1, outer[k]);
        m_points[corner[k]].tri = made[k];
    }
    m_points[p].tri = made[0];
    return made[0];
}

// Splits t into three around p, a point strictly inside it. Returns the first new
// triangle, -1 when storage ran out.
int CTriangle::SplitTriangle(int t, int p)
{
    t_tri old = m_tris[t];
    FreeTriangle(t);
    int made[3];
    for (int k = 0; k < 3; ++k) {
        made[k] = AllocTriangleEx(p, old.v[k], old.v[Next(k)], old.flags, old.part);
        if (made[k] < 0)
            return -1;
    }
    for (int k = 0; k < 3; ++k) {
        m_tris[made[k]].n[0] = made[Prev(k)];
        m_tris[made[k]].n[2] = made[Next(k)];
        SetSideState(made[k], 1, (old.flags >> (2 * k)) & 3);
        Bond(made[k], 1, old.n[k]);
        m_points[old.v[k]].tri = made[k];
    }
    m_points[p].tri = made[0];
    return made[0];
}

// Finds the triangle holding grid point g, walking from t towards it (with a scan of
// every triangle should the walk not settle). `where` tells: -1 strictly inside, 0 to 2
// on that side, 3 to 5 on vertex where - 3. Returns -1 when no triangle holds g.
int CTriangle::LocateGridPoint(int t, t_grid_point g, int &where) const
{
    auto classify = [&](int u) {
        const t_tri &tri = m_tris[u];
        int o[3];
        for (int k = 0; k < 3; ++k)
            o[k] = GridOrient(m_grid[tri.v[k]], m_grid[tri.v[Next(k)]], g);
        for (int k = 0; k < 3; ++k)
            if (o[k] < 0)
                return k;  // g lies beyond side k
        int zeros = (o[0] == 0) + (o[1] == 0) + (o[2] == 0);
        int first = o[0] == 0 ? 0 : o[1] == 0 ? 1 : 2;
        if (zeros == 0)
            where = -1;
        else if (zeros == 1)
            where = first;
        else  // two sides through one vertex: the one after the first side, or vertex 0
            where = 3 + (o[Next(first)] == 0 ? Next(first) : 0);
        return -1;
    };
    int u = t;
    for (int guard = m_triCount, turn = 0; u >= 0 && guard > 0; --guard, ++turn) {
        int beyond = classify(u);
        if (beyond < 0)
            return u;
        // Leave by the first negative side counted from a rotating start, so that the
        // walk cannot circle in a mesh that is no longer Delaunay.
        for (int k = 0; k < 3; ++k) {
            int side = (turn + k) % 3;
            if (GridOrient(m_grid[m_tris[u].v[side]], m_grid[m_tris[u].v[Next(side)]], g) < 0) {
                beyond = side;
                break;
            }
        }
        u = m_tris[u].n[beyond];
    }
    for (u = 0; u < m_triCount; ++u)
        if (m_tris[u].visit != -1 && classify(u) < 0)
            return u;
    return -1;
}
