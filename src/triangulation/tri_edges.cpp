// The second half of Triangulate: every constraint edge becomes a chain of triangle
// sides. The triangles a new edge crosses are removed and the two chains of their
// outline, one on each side of the edge, are filled again by clipping ears.

#include "triangulation/triangle.h"

#include "triangulation/tri_local.h"

void CTriangle::EdgeRename()
{
    for (int i = 0; i < m_edgeCount; ++i) {
        m_edges[i].a = m_points[m_edges[i].a].link;
        m_edges[i].b = m_points[m_edges[i].b].link;
    }
}

void CTriangle::SortEdges()
{
    for (int p = 0; p < m_pointCount; ++p)
        m_points[p].link = -1;
    auto chainHolds = [this](int from, int to) {
        for (int e = m_points[from].link; e >= 0; e = m_edges[e].next)
            if (m_edges[e].b == to)
                return true;
        return false;
    };
    for (int i = 0; i < m_edgeCount; ++i) {
        t_edge &edge = m_edges[i];
        if (chainHolds(edge.a, edge.b)) {
            edge.a = ~edge.a;
        } else if (chainHolds(edge.b, edge.a)) {
            edge.a = ~edge.a;
            edge.b = ~edge.b;
        } else {
            edge.next = m_points[edge.a].link;
            m_points[edge.a].link = i;
        }
    }
}

bool CTriangle::DoEdges()
{
    int n = m_edgeCount;
    m_edgeCountAtStart = n;
    if (n == 0)
        return true;
    for (int i = 0; i < n; ++i) {
        if (m_edges[i].a < 0)
            continue;
        // The pieces of one edge live on a stack above the given edges: splitting a
        // piece pushes its first part, so the pieces are done from a to b.
        m_edgeCount = n;
        if (AllocEdge(m_edges[i].a, m_edges[i].b, m_edges[i].group) < 0)
            return false;
        // Every round inserts a piece or splits one at a point; a bound keeps a
        // pathological input from going round for ever.
        long long rounds = 64 + 8LL * m_pointCount;
        while (m_edgeCount > n) {
            if (--rounds < 0 || !InsertPiece())
                return false;
        }
    }
    m_edgeCount = n;
    if (m_options & kGroupRegions)
        return FloodGroups();
    return true;
}

bool CTriangle::InsertPiece()
{
    int top = m_edgeCount - 1;
    int a = m_edges[top].a;
    int b = m_edges[top].b;
    if (a == b) {
        --m_edgeCount;
        return true;
    }
    if (IsEdgeConnected(a, b)) {
        --m_edgeCount;
        return AssignEdgeConstrained(a, b);
    }
    if (!AssureMainShape())
        return false;
    bool resolve = (m_options & kResolveCrossings) != 0;
    bool strict = (m_options & kStrictConstraints) != 0;
    int found = -1;
    int crossed = 0;
    switch (WalkSegment(a, b, resolve, resolve || strict, found, crossed)) {
    case kWalkVertex:
        return resolve && DivideEdge(found);
    case kWalkConstraint:
        return resolve &&
               SolveIntersection(a, b, m_shape[crossed - 1].tri, m_shape[crossed - 1].flags);
    case kWalkReached:
        if (!GetLineStrip(a, b, crossed))
            return false;
        --m_edgeCount;
        return AssignEdgeConstrained(a, b);
    case kWalkFailed:
        break;
    }
    return false;
}

int CTriangle::IsEdgeConnected(int a, int b) const
{
    return TurnAround(a, [&](int t, int i) {
        return m_tris[t].v[Next(i)] == b || m_tris[t].v[Prev(i)] == b;
    });
}

bool CTriangle::AssignEdgeConstrained(int a, int b)
{
    bool tagged = false;
    TurnAround(a, [&](int t, int i) {
        if (m_tris[t].v[Next(i)] == b) {
            SetSideState(t, i, kLeftOfConstraint);
            tagged = true;
        }
        if (m_tris[t].v[Prev(i)] == b) {
            SetSideState(t, Prev(i), kRightOfConstraint);
            tagged = true;
        }
        return false;
    });
    return tagged;
}

// Walks from a towards b through the triangles the segment crosses, recording each (its
// index and the side it is left by) in the shape scratch, and stops at the first of: b
// reached; a vertex exactly on the segment, or with nearTest within the near-line
// tolerance of it (found = that vertex); a constraint side about to be crossed, when
// stopAtConstraint (the last record holds it).
CTriangle::t_walk_end CTriangle::WalkSegment(int a, int b, bool nearTest,
                                             bool stopAtConstraint, int &found, int &crossed)
{
    t_grid_point ga = m_grid[a], gb = m_grid[b];
    auto onSegment = [&](int v, bool near) {
        int side = GridOrient(ga, gb, m_grid[v]);
        return (side == 0 || (near && GridNearLine(ga, gb, m_grid[v]))) &&
               GridBetween(ga, gb, m_grid[v]);
    };
    crossed = 0;
    // The wedge around a that the direction to b enters, or a vertex on that ray.
    int start = -1, at = -1;
    found = -1;
    bool located = TurnAround(a, [&](int t, int i) {
        int right = m_tris[t].v[Next(i)], left = m_tris[t].v[Prev(i)];
        if (onSegment(right, false) || onSegment(left, false)) {
            found = onSegment(right, false) ? right : left;
            return true;
        }
        if (GridOrient(ga, gb, m_grid[right]) < 0 && GridOrient(ga, gb, m_grid[left]) > 0) {
            start = t;
            at = i;
            return true;
        }
        return false;
    });
    if (!located)
        return kWalkFailed;
    if (found >= 0)
        return kWalkVertex;
    for (int v : {m_tris[start].v[Next(at)], m_tris[start].v[Prev(at)]}) {
        if (nearTest && onSegment(v, true)) {
            found = v;
            return kWalkVertex;
        }
    }
    int t = start;
    int side = Next(at);  // runs from the right of the segment to its left
    m_shape[crossed++] = t_shape{-1, t, side, -1, -1};
    for (int guard = m_triCount; guard > 0; --guard) {
        if (stopAtConstraint && SideState(t, side) != kFreeSide)
            return kWalkConstraint;
        int beyond = m_tris[t].n[side];
        if (beyond < 0)
            return kWalkFailed;
        int j = VertexIndex(beyond, m_tris[t].v[Next(side)]);
        if (j < 0)
            return kWalkFailed;
        int v = m_tris[beyond].v[Prev(j)];
        if (v == b) {
            m_shape[crossed++] = t_shape{-1, beyond, -1, -1, -1};
            return kWalkReached;
        }
        int orient = GridOrient(ga, gb, m_grid[v]);
        if (orient == 0 || (nearTest && onSegment(v, true))) {
            found = v;
            return onSegment(v, true) ? kWalkVertex : kWalkFailed;
        }
        t = beyond;
        side = orient > 0 ? Next(j) : Prev(j);
        m_shape[crossed++] = t_shape{-1, t, side, -1, -1};
    }
    return kWalkFailed;
}

// Removes the triangles that the walk recorded and fills the two chains of their outline
// again. Chain records follow the walk records: the left chain (points left of a to b),
// then the right one with its points complemented, each record holding the triangle
// beyond the chain side that starts at its point and that side's state.
//
// A vertex passed closely by the segment can have every triangle around it crossed: it
// then sits at the tip of a slit, a side with removed triangles on both hands, which the
// chain runs up and down. Such a side has no triangle beyond it (kSlit) until both of
// its new triangles exist; they are then joined.
bool CTriangle::GetLineStrip(int a, int b, int crossed)
{
    if (!ReserveShape(3 * crossed + 8))
        return false;
    ++m_stamp;
    for (int k = 0; k < crossed; ++k)
        m_tris[m_shape[k].tri].visit = m_stamp;
    int left = crossed;
    int right = 2 * crossed + 4;
    int leftCount = 0, rightCount = 0;
    auto append = [&](bool onLeft, int point, int t, int side) {
        int base = onLeft ? left : right;
        int &count = onLeft ? leftCount : rightCount;
        int beyond = t >= 0 ? m_tris[t].n[side] : -1;
        if (beyond >= 0 && m_tris[beyond].visit == m_stamp)
            beyond = kSlit;
        int state = t >= 0 ? SideState(t, side) : kFreeSide;
        int k = base + count++;
        m_shape[k] = t_shape{onLeft ? point : ~point, beyond, state, -1, count > 1 ? k - 1 : -1};
        if (count > 1)
            m_shape[k - 1].next = k;
    };

    int t0 = m_shape[0].tri;
    int at = Prev(m_shape[0].flags);  // a's index in the first triangle
    int r = m_tris[t0].v[Next(at)], l = m_tris[t0].v[Prev(at)];
    append(false, a, t0, at);
    append(true, a, t0, Prev(at));
    for (int k = 1; k < crossed; ++k) {
        int t = m_shape[k].tri;
        int j = VertexIndex(t, l);  // entered by the side from l to r
        if (k == crossed - 1) {
            append(false, r, t, Next(j));
            append(true, l, t, Prev(j));
            break;
        }
        if (m_shape[k].flags == Next(j)) {
            append(true, l, t, Prev(j));
            l = m_tris[t].v[Prev(j)];
        } else {
            append(false, r, t, Next(j));
            r = m_tris[t].v[Prev(j)];
        }
    }
    append(false, b, -1, 0);
    append(true, b, -1, 0);

    int32_t tag = m_tris[t0].flags & kInsideTag;
    int32_t part = (m_options & kResolveCrossings) ? m_tris[t0].part : kNoPart;
    for (int k = 0; k < crossed; ++k)
        FreeTriangle(m_shape[k].tri);
    return TriangulateLineStrip2(a, b, left, right, tag, part);
}

bool CTriangle::TriangulateLineStrip2(int a, int b, int left, int right, int32_t tag,
                                      int32_t part)
{
    // The walk records are done with: they now collect the slit sides made.
    int slits = 0;
    if (!ClipChain(left, true, tag, part, slits) || !ClipChain(right, false, tag, part, slits))
        return false;
    // Each chain now ends in one triangle on the side a-b.
    int tl = m_shape[left].tri, tr = m_shape[right].tri;
    int sl = VertexIndex(tl, a), sr = Prev(VertexIndex(tr, a));
    if (m_tris[tl].v[Next(sl)] != b || m_tris[tr].v[sr] != b)
        return false;
    m_tris[tl].n[sl] = tr;
    m_tris[tr].n[sr] = tl;
    for (int k = 0; k < slits; ++k) {
        int t = m_shape[k].tri, side = m_shape[k].flags;
        int from = m_tris[t].v[side], to = m_tris[t].v[Next(side)];
        for (int j = 0; j < slits; ++j) {
            int u = m_shape[j].tri, other = m_shape[j].flags;
            if (m_tris[u].v[other] == to && m_tris[u].v[Next(other)] == from)
                m_tris[t].n[side] = u;
        }
        if (m_tris[t].n[side] < 0)
            return false;
    }
    return true;
}

// Clips ears along one chain, from a, until only a-b is left. A triangle is made of
// three consecutive chain points when it is strictly counter-clockwise in the chain's
// orientation; its middle point leaves the chain and the scan steps back one point.
bool CTriangle::ClipChain(int first, bool leftChain, int32_t tag, int32_t part, int &slits)
{
    auto point = [&](int k) { return leftChain ? m_shape[k].point : ~m_shape[k].point; };
    auto face = [&](int t, int side, int record) {
        SetSideState(t, side, m_shape[record].flags);
        if (m_shape[record].tri != kSlit) {
            Bond(t, side, m_shape[record].tri);
            return;
        }
        m_tris[t].n[side] = -1;
        m_shape[slits++] = t_shape{-1, t, side, -1, -1};
    };
    int r = first;
    int m = m_shape[r].next;
    bool clipped = false;
    while (m >= 0 && m_shape[m].next >= 0) {
        int o = m_shape[m].next;
        int pr = point(r), pm = point(m), po = point(o);
        if (!(leftChain ? PointOrient(po, pm, pr) : PointOrient(pr, pm, po))) {
            r = m;
            m = o;
            continue;
        }
        int t = leftChain ? AllocTriangleEx(po, pm, pr, tag, part)
                          : AllocTriangleEx(pr, pm, po, tag, part);
        if (t < 0)
            return false;
        // Sides r-m and m-o face what lay beyond them; o-r is the new chain side.
        face(t, leftChain ? 1 : 0, r);
        face(t, leftChain ? 0 : 1, m);
        for (int v : {pr, pm, po})
            m_points[v].tri = t;
        m_shape[r].tri = t;
        m_shape[r].flags = kFreeSide;
        m_shape[r].next = o;
        m_shape[o].prev = r;
        clipped = true;
        if (m_shape[r].prev >= 0) {
            m = r;
            r = m_shape[r].prev;
        } else {
            m = o;
        }
    }
    return clipped && m_shape[first].next >= 0 && m_shape[m_shape[first].next].next < 0;
}
