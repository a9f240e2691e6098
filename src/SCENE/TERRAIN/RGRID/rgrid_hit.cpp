#include "SCENE/TERRAIN/RGRID/regular_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A segment within this distance of a node's centre plane is not cut but sent whole to
// the high side; node boxes are widened by as much, so that it still meets them.
constexpr float kPlaneTolerance = 0.01f;
// Below this a direction component places no limit on the box test.
constexpr float kParallel = 0.001f;
constexpr float kFlat = 0.0005f;  // triangles seen edge-on
constexpr float kSlack = 0.001f;  // barycentric tolerance at triangle edges

void Sub(const float a[3], const float b[3], float out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = a[i] - b[i];
}

void Cross(const float a[3], const float b[3], float out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float Dot(const float a[3], const float b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Where the segment a -> b lies against the plane coordinate[axis] = plane: the pieces
// in segment order, each with its side (0 low, 1 high). One piece, or two when the
// segment crosses the plane by more than the tolerance.
struct t_pieces {
    int count;
    int side[2];
    float ends[3][3];  // piece i runs from ends[i] to ends[i + 1]
};

t_pieces SplitSegment(const float a[3], const float b[3], int axis, float plane)
{
    t_pieces pieces = {};
    std::copy(a, a + 3, pieces.ends[0]);
    const float s0 = a[axis] - plane, s1 = b[axis] - plane;
    const bool high = s0 >= -kPlaneTolerance && s1 >= -kPlaneTolerance;
    if (high || (s0 < kPlaneTolerance && s1 < kPlaneTolerance)) {
        pieces.count = 1;
        pieces.side[0] = high ? 1 : 0;
        std::copy(b, b + 3, pieces.ends[1]);
        return pieces;
    }
    const float t = s0 / (s0 - s1);
    pieces.count = 2;
    pieces.side[0] = s0 <= 0 ? 0 : 1;
    pieces.side[1] = 1 - pieces.side[0];
    for (int i = 0; i < 3; ++i)
        pieces.ends[1][i] = a[i] + t * (b[i] - a[i]);
    std::copy(b, b + 3, pieces.ends[2]);
    return pieces;
}

}  // namespace

int CRegularGrid::HitTest(const float p0[3], const float p1[3], int, float hit[3])
{
    const int c = (m_n - 1) / 2;
    return HitNode(c, c, c, 0, 0, p0, p1, hit);
}

int CRegularGrid::HitTest(const float p0[3], const float p1[3], int)
{
    float hit[3];
    const int c = (m_n - 1) / 2;
    return HitNode(c, c, c, 0, 0, p0, p1, hit);
}

int CRegularGrid::HitNode(int x, int y, int h, int depth, int entry, const float p0[3], const float p1[3],
                          float hit[3]) const
{
    if (depth <= kMaxDepth && !HitBox(x, y, h, entry, p0, p1))
        return 0;
    if (h == 1)
        return HitFinest(x, y, p0, p1, hit);
    return HitChildren(x, y, h, depth, entry, p0, p1, hit);
}

int CRegularGrid::HitBox(int x, int y, int h, int entry, const float p0[3], const float p1[3]) const
{
    const float reach = static_cast<float>(h) * m_spacing + kPlaneTolerance;
    const float centreX = static_cast<float>(x) * m_spacing + m_origin[0];
    const float centreZ = static_cast<float>(y) * m_spacing + m_origin[2];
    const float min[3] = {centreX - reach, static_cast<float>(m_nodes[entry].min), centreZ - reach};
    const float max[3] = {centreX + reach, static_cast<float>(m_nodes[entry].max), centreZ + reach};
    float start = -std::numeric_limits<float>::infinity();
    float end = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float d = p1[axis] - p0[axis];
        if (std::fabs(d) < kParallel) {
            // Only a start strictly outside the slab misses: a segment running along a
            // face still meets the box.
            if (p0[axis] < min[axis] || p0[axis] > max[axis])
                return 0;
            continue;
        }
        const float t1 = (min[axis] - p0[axis]) / d, t2 = (max[axis] - p0[axis]) / d;
        const float enter = std::min(t1, t2), leave = std::max(t1, t2);
        if (leave < 0)
            return 0;
        start = std::max(start, enter);
        end = std::min(end, leave);
    }
    return end < start ? 0 : 1;
}

int CRegularGrid::HitFinest(int x, int y, const float p0[3], const float p1[3], float hit[3]) const
{
    static constexpr int kRing[9][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    float centre[3], ring[9][3];
    Vertex(x, y, m_heights(x, y), centre);
    for (int i = 0; i < 9; ++i)
        Vertex(x + kRing[i][0], y + kRing[i][1], m_heights(x + kRing[i][0], y + kRing[i][1]), ring[i]);

    float d[3];
    Sub(p1, p0, d);
    float t[3];
    Sub(p0, centre, t);
    // The nearest of the eight triangles: a segment can cross a ridge inside one node. A
    // hit inside a triangle goes before one that needs the slack at its edges, whose
    // point lies on the plane beyond the triangle.
    float best = 2;
    bool bestInside = false;
    for (int i = 0; i < 8; ++i) {
        float e1[3], e2[3], p[3], q[3];
        Sub(ring[i], centre, e1);
        Sub(ring[i + 1], centre, e2);
        Cross(d, e2, p);
        const float det = Dot(e1, p);
        if (std::fabs(det) < kFlat)
            continue;
        const float u = Dot(t, p) / det;
        if (u < -kSlack || u > 1 + kSlack)
            continue;
        Cross(t, e1, q);
        const float v = Dot(d, q) / det;
        if (v < -kSlack || u + v > 1 + kSlack)
            continue;
        const float along = Dot(e2, q) / det;
        if (along < 0 || along > 1)
            continue;
        const bool inside = u >= 0 && v >= 0 && u + v <= 1;
        if ((inside && !bestInside) || (inside == bestInside && along < best)) {
            best = along;
            bestInside = inside;
        }
    }
    if (best > 1)
        return 0;
    for (int axis = 0; axis < 3; ++axis)
        hit[axis] = p0[axis] + best * d[axis];
    return 1;
}

int CRegularGrid::HitChildren(int x, int y, int h, int depth, int entry, const float p0[3], const float p1[3],
                              float hit[3]) const
{
    // Children by (x side, z side), each 0 low or 1 high.
    static constexpr int kChildOf[2][2] = {{1, 0}, {2, 3}};
    const int k = h / 2;
    const t_pieces halves = SplitSegment(p0, p1, 0, static_cast<float>(x) * m_spacing + m_origin[0]);
    for (int i = 0; i < halves.count; ++i) {
        const t_pieces quarters =
            SplitSegment(halves.ends[i], halves.ends[i + 1], 2, static_cast<float>(y) * m_spacing + m_origin[2]);
        for (int j = 0; j < quarters.count; ++j) {
            const int child = kChildOf[halves.side[i]][quarters.side[j]];
            const int childEntry = depth < kMaxDepth ? ChildEntry(entry, depth, child) : 0;
            if (HitNode(x + kChildStep[child][0] * k, y + kChildStep[child][1] * k, k, depth + 1, childEntry,
                        quarters.ends[j], quarters.ends[j + 1], hit))
                return 1;
        }
    }
    return 0;
}
