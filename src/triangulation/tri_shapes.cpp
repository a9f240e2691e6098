// Outputs of a completed triangulation: the outer outline and the triangles within it,
// the inside triangles, and the boundaries of parts, as arrays the caller frees through
// the matching Delete.

#include "triangulation/triangle.h"

#include "triangulation/tri_local.h"
#include "triangulation/tri_memory.h"

#include <cstring>

namespace {

size_t CoordinateBytes(int fmt)
{
    if (fmt & CTriangle::kOutXYZFloat)
        return 3 * sizeof(float);
    if (fmt & CTriangle::kOutXYZDouble)
        return 3 * sizeof(double);
    if (fmt & CTriangle::kOutXYFloat)
        return 2 * sizeof(float);
    if (fmt & CTriangle::kOutXYDouble)
        return 2 * sizeof(double);
    return 0;
}

size_t PointBytes(int fmt)
{
    if (fmt & CTriangle::kOutWeightFloat)
        return CoordinateBytes(fmt) + sizeof(float);
    if (fmt & CTriangle::kOutWeightDouble)
        return CoordinateBytes(fmt) + sizeof(double);
    return CoordinateBytes(fmt);
}

template <typename T>
unsigned char *Put(unsigned char *out, double v)
{
    T value = static_cast<T>(v);
    std::memcpy(out, &value, sizeof value);
    return out + sizeof value;
}

void WriteOutputPoint(unsigned char *out, int fmt, double x, double y, double w)
{
    if (fmt & CTriangle::kOutXYZFloat) {
        out = Put<float>(Put<float>(Put<float>(out, x), y), 0.0);
    } else if (fmt & CTriangle::kOutXYZDouble) {
        out = Put<double>(Put<double>(Put<double>(out, x), y), 0.0);
    } else if (fmt & CTriangle::kOutXYFloat) {
        out = Put<float>(Put<float>(out, x), y);
    } else if (fmt & CTriangle::kOutXYDouble) {
        out = Put<double>(Put<double>(out, x), y);
    }
    if (fmt & CTriangle::kOutWeightFloat)
        Put<float>(out, w);
    else if (fmt & CTriangle::kOutWeightDouble)
        Put<double>(out, w);
}

template <typename T>
T *AllocateArray(int count, size_t bytesEach)
{
    return static_cast<T *>(tri_memory::Reallocate(nullptr, bytesEach * static_cast<size_t>(count)));
}

}  // namespace

void CTriangle::ClearLinks()
{
    for (int p = 0; p < m_pointCount; ++p)
        m_points[p].link = 0;
}

// Gives every flagged point (link not 0) its 1-based output number, in index order.
int CTriangle::NumberFlaggedPoints()
{
    int count = 0;
    for (int p = 0; p < m_pointCount; ++p)
        if (m_points[p].link != 0)
            m_points[p].link = ++count;
    return count;
}

// Writes every numbered point at its output number, in caller units.
bool CTriangle::WritePoints(void **pts, int npts, int fmt)
{
    size_t bytes = PointBytes(fmt);
    unsigned char *out = AllocateArray<unsigned char>(npts, bytes);
    if (!out)
        return false;
    for (int p = 0; p < m_pointCount; ++p) {
        const t_point &point = m_points[p];
        if (point.link > 0)
            WriteOutputPoint(out + bytes * size_t(point.link - 1), fmt, point.x * m_invScale,
                             point.y * m_invScale, point.w);
    }
    *pts = out;
    return true;
}

// ---- the outer outline ----

// Floods from the top base point's triangle across free sides, marking what it reaches
// with a new stamp. 0 when there is no triangulation to flood.
bool CTriangle::FloodOutside()
{
    m_stamp += 2;
    int start = m_topBase >= 0 ? m_points[m_topBase].tri : -1;
    if (!LiveTriangle(start))
        return false;
    int top = 0;
    m_tris[start].visit = m_stamp;
    m_shape[top++].tri = start;
    while (top > 0) {
        int t = m_shape[--top].tri;
        for (int k = 0; k < 3; ++k) {
            int beyond = m_tris[t].n[k];
            if (SideState(t, k) == kFreeSide && beyond >= 0 && m_tris[beyond].visit != m_stamp) {
                m_tris[beyond].visit = m_stamp;
                m_shape[top++].tri = beyond;
            }
        }
    }
    return true;
}

int CTriangle::PrepareOuterShape(int &ntris, int &npts)
{
    ntris = 0;
    npts = 0;
    if (!AssureMainShape())
        return 0;
    FloodOutside();
    ClearLinks();
    t_tri &list = m_tris[-1];
    list.next = -1;
    list.prev = -1;
    for (int t = 0; t < m_triCount; ++t) {
        t_tri &tri = m_tris[t];
        if (tri.visit == -1 || tri.visit == m_stamp)
            continue;
        // Pushed at the head: the list runs in decreasing record order.
        tri.prev = -1;
        tri.next = list.next;
        if (list.next >= 0)
            m_tris[list.next].prev = t;
        else
            list.prev = t;
        list.next = t;
        tri.flags |= kInsideTag;
        for (int v : tri.v)
            m_points[v].link = 1;
        ++ntris;
    }
    npts = NumberFlaggedPoints();
    return 1;
}

int CTriangle::GetOuterShapeTris(void **pts, int &npts, int **tris, int &ntris, int fmt)
{
    *pts = nullptr;
    *tris = nullptr;
    if (!PrepareOuterShape(ntris, npts))
        return 0;
    if (ntris == 0)
        return 1;
    int *indices = AllocateArray<int>(ntris, 3 * sizeof(int));
    if (!indices || !WritePoints(pts, npts, fmt)) {
        tri_memory::Release(indices);
        return 0;
    }
    int k = 0;
    for (int t = m_tris[-1].next; t >= 0; t = m_tris[t].next)
        for (int v : m_tris[t].v)
            indices[k++] = m_points[v].link - 1;
    *tris = indices;
    return 1;
}

void CTriangle::DeleteOuterShapeTris(void *pts, int *tris)
{
    tri_memory::Release(pts);
    tri_memory::Release(tris);
}

// From an outside triangle t whose side i is a constraint, turns around t's vertex i
// through outside triangles to the next constraint side; t and i become that triangle
// and side. False when the turn leaves the triangulation.
bool CTriangle::NextOutlineSide(int &t, int &i) const
{
    int p = m_tris[t].v[i];
    for (int guard = m_triCount; guard > 0; --guard) {
        int side = Prev(i);
        if (SideState(t, side) != kFreeSide) {
            i = side;
            return true;
        }
        t = m_tris[t].n[side];
        if (t < 0)
            return false;
        i = VertexIndex(t, p);
        if (i < 0)
            return false;
    }
    return false;
}

int CTriangle::GetOuterShape(void **pts, int &n, int fmt)
{
    *pts = nullptr;
    n = 0;
    if (!AssureMainShape())
        return 0;
    // Start on a constraint side between the outside and what it encloses: constraints
    // that enclose nothing have no outline.
    int first = -1, side = -1;
    if (FloodOutside()) {
        for (int t = 0; t < m_triCount && first < 0; ++t) {
            if (m_tris[t].visit != m_stamp)
                continue;
            for (int k = 0; k < 3 && first < 0; ++k) {
                int beyond = m_tris[t].n[k];
                if (SideState(t, k) != kFreeSide && beyond >= 0 && m_tris[beyond].visit != m_stamp) {
                    first = t;
                    side = k;
                }
            }
        }
    }
    if (first < 0)
        return 1;
    // The outline runs against the outside triangles' sides, the enclosed region on its
    // left: each step emits the vertex it arrives at.
    int count = 0;
    int t = first, i = side;
    for (int guard = 3 * m_triCount + 3;; --guard) {
        if (guard == 0 || !NextOutlineSide(t, i))
            return 0;
        ++count;
        if (t == first && i == side)
            break;
    }
    size_t bytes = PointBytes(fmt);
    unsigned char *out = AllocateArray<unsigned char>(count, bytes);
    if (!out)
        return 0;
    for (int k = 0; k < count; ++k) {
        const t_point &point = m_points[m_tris[t].v[i]];
        WriteOutputPoint(out + bytes * size_t(k), fmt, point.x * m_invScale,
                         point.y * m_invScale, point.w);
        NextOutlineSide(t, i);
    }
    *pts = out;
    n = count;
    return 1;
}

// ---- inside triangles ----

int CTriangle::GetInnerTris(void **pts, int &npts, int **tris, int &ntris, int fmt)
{
    *pts = nullptr;
    *tris = nullptr;
    npts = 0;
    ntris = 0;
    ClearLinks();
    int count = 0;
    for (int t = 0; t < m_triCount; ++t) {
        t_tri &tri = m_tris[t];
        if (tri.visit == -1)
            continue;
        tri.flags &= kInsideTag;
        if (!tri.flags)
            continue;
        ++count;
        for (int v : tri.v)
            m_points[v].link = 1;
    }
    int points = NumberFlaggedPoints();
    if (points == 0 || count == 0)
        return 1;
    int *indices = AllocateArray<int>(count, 3 * sizeof(int));
    if (!indices || !WritePoints(pts, points, fmt)) {
        tri_memory::Release(indices);
        return 0;
    }
    int k = 0;
    for (int t = 0; t < m_triCount; ++t)
        if (m_tris[t].visit != -1 && m_tris[t].flags)
            for (int v : m_tris[t].v)
                indices[k++] = m_points[v].link - 1;
    *tris = indices;
    npts = points;
    ntris = count;
    return 1;
}

void CTriangle::DeleteInnerTris(void *pts, int *tris)
{
    tri_memory::Release(pts);
    tri_memory::Release(tris);
}

void CTriangle::DeleteShape(void *pts, int *lines)
{
    tri_memory::Release(pts);
    tri_memory::Release(lines);
}
