// Covering the convex hull after the points are in. The base points stand for points
// at infinity, but lie at a finite distance: a hull triangle flat enough to have one of
// them inside its circumcircle is missing, leaving a dent in the outline of the input's
// triangles. Each dent is filled by flipping the side from its vertex to a base point,
// then the new triangles are made Delaunay among the input's by Lawson's flips.

#include "triangulation/triangle.h"

#include <utility>
#include <vector>

namespace {

// A dent is filled in at most two flips and each legalising flip settles one side;
// the guard only bounds a run on a degenerate input.
constexpr int kFlipsPerTriangle = 8;

}  // namespace

bool CTriangle::IsBasePoint(int p) const
{
    return p >= m_inputCount && p < m_inputCount + 3;
}

// Triangle t's side i (p to q) and the triangle u beyond it (q to p) become the sides
// x to y of the quadrilateral p, y, q, x: t = (p, y, x), u = (q, x, y). False, nothing
// changed, when the quadrilateral is not strictly convex.
bool CTriangle::FlipSide(int t, int i)
{
    int u = m_tris[t].n[i];
    if (u < 0)
        return false;
    int p = m_tris[t].v[i], q = m_tris[t].v[Next(i)], x = m_tris[t].v[Prev(i)];
    int j = VertexIndex(u, q);
    if (j < 0 || m_tris[u].v[Next(j)] != p)
        return false;
    int y = m_tris[u].v[Prev(j)];
    if (!PointOrient(p, y, x) || !PointOrient(q, x, y))
        return false;
    int tqx = m_tris[t].n[Next(i)], txp = m_tris[t].n[Prev(i)];
    int upy = m_tris[u].n[Next(j)], uyq = m_tris[u].n[Prev(j)];
    m_tris[t].v[0] = p;
    m_tris[t].v[1] = y;
    m_tris[t].v[2] = x;
    m_tris[u].v[0] = q;
    m_tris[u].v[1] = x;
    m_tris[u].v[2] = y;
    Bond(t, 0, upy);
    m_tris[t].n[1] = u;
    Bond(t, 2, txp);
    Bond(u, 0, tqx);
    m_tris[u].n[1] = t;
    Bond(u, 2, uyq);
    m_points[p].tri = t;
    m_points[x].tri = t;
    m_points[y].tri = t;
    m_points[q].tri = u;
    return true;
}

// The input's vertex v of a side from v to a base point, seen from triangle t = (v,
// base, x), the outside triangle whose input side x to v follows v along the outline:
// the vertex before v on the outline, found across the outside triangles around v.
int CTriangle::OutlineVertexBefore(int t, int v) const
{
    int at = t;
    for (int guard = m_triCount; guard > 0; --guard) {
        int i = VertexIndex(at, v);
        if (i < 0)
            return -1;
        int next = m_tris[at].n[i];  // across the side from v to the base point
        if (next < 0)
            return -1;
        // The shared side runs from the base point to v in next: its third vertex
        // follows v.
        int w = m_tris[next].v[Next(VertexIndex(next, v))];
        if (!IsBasePoint(w))
            return w;
        at = next;
    }
    return -1;
}

// Flips every side between two of the input's triangles that fails the Delaunay rule,
// starting from the sides of the triangles given.
void CTriangle::Legalize(std::vector<int> &pending, int &budget)
{
    while (!pending.empty() && budget > 0) {
        int t = pending.back();
        pending.pop_back();
        for (int i = 0; i < 3; ++i) {
            int u = m_tris[t].n[i];
            if (u < 0)
                continue;
            bool inputOnly = true;
            for (int k = 0; k < 3; ++k)
                inputOnly = inputOnly && !IsBasePoint(m_tris[t].v[k]) && !IsBasePoint(m_tris[u].v[k]);
            int j = VertexIndex(u, m_tris[t].v[Next(i)]);
            if (!inputOnly || j < 0 || !TriTest(t, m_tris[u].v[Prev(j)]))
                continue;
            if (FlipSide(t, i)) {
                --budget;
                pending.push_back(t);
                pending.push_back(u);
                break;
            }
        }
    }
}

void CTriangle::CoverHull()
{
    std::vector<int> pending;
    int budget = kFlipsPerTriangle * m_triCount;
    for (bool changed = true; changed && budget > 0;) {
        changed = false;
        for (int t = 0; t < m_triCount && budget > 0; ++t) {
            if (!LiveTriangle(t))
                continue;
            for (int i = 0; i < 3; ++i) {
                // t = (v, base, x), x the input's vertex after v on the outline.
                int v = m_tris[t].v[i], base = m_tris[t].v[Next(i)], x = m_tris[t].v[Prev(i)];
                int u = m_tris[t].n[i];
                if (u < 0 || IsBasePoint(v) || !IsBasePoint(base) || IsBasePoint(x))
                    continue;
                int w = OutlineVertexBefore(t, v);
                // A dent: the outline turns right at v. Collinear outline points are
                // hull points already.
                if (w < 0 || PointOrientZero(w, v, x) >= 0)
                    continue;
                int y = m_tris[u].v[Next(VertexIndex(u, v))];
                // Beyond the side lies (base, v, w), whose flip fills the dent, or the
                // triangle of two base points, whose flip leaves v one base point.
                if (!FlipSide(t, i))
                    continue;
                --budget;
                changed = true;
                if (!IsBasePoint(y)) {
                    pending.push_back(t);
                    Legalize(pending, budget);
                }
                break;
            }
        }
    }
}
