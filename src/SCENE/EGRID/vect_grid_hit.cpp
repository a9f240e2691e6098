// The vertex grid's ray test: the ray is clipped to the grid rectangle and walked one
// grid unit at a time along its longer axis, testing the cells around each step.
#include "SCENE/EGRID/vect_grid.h"

#include "COMMON/vector3.h"

#include <cmath>
#include <utility>

namespace {

constexpr float kNoHit = 2.0e21f;
// Triangles facing away from the ray, or seen edge-on, are not hit.
constexpr float kMinDeterminant = 0.0005f;
// Barycentric slack, so that a ray along a shared edge hits one of its triangles.
constexpr float kEdgeSlack = 0.001f;
// The ray is made effectively endless before it is clipped to the grid.
constexpr float kRayStretch = 100000.0f;

// Ray against a one-sided triangle; returns the distance along dir (which may be
// negative: there is no lower bound), or kNoHit.
float RayTriangle(const float origin[3], const float dir[3], const float *a, const float *b, const float *c)
{
    float e1[3], e2[3], t[3], p[3], q[3];
    for (int k = 0; k < 3; ++k) {
        e1[k] = b[k] - a[k];
        e2[k] = c[k] - a[k];
        t[k] = origin[k] - a[k];
    }
    Cross3(p, dir, e1);
    const float det = Dot3(p, e2);
    if (det < kMinDeterminant)
        return kNoHit;
    const float u = Dot3(p, t);
    if (u < -kEdgeSlack || u > det + kEdgeSlack)
        return kNoHit;
    Cross3(q, t, e2);
    const float v = Dot3(dir, q);
    if (v < -kEdgeSlack || u + v > det + kEdgeSlack)
        return kNoHit;
    return Dot3(e1, q) / det;
}

// Clips the segment a -> b (grid units) to 0 <= x <= maxX, 0 <= z <= maxZ; a clipped
// end moves to its clip point and then half a unit up in x and z. False when nothing
// of the segment lies inside.
bool ClipToRectangle(float a[3], float b[3], float maxX, float maxZ)
{
    float enter = 0.0f;
    float leave = 1.0f;
    const float limits[2][2] = {{0.0f, maxX}, {0.0f, maxZ}};
    const int axes[2] = {0, 2};
    for (int n = 0; n < 2; ++n) {
        const int k = axes[n];
        const float d = b[k] - a[k];
        if (d == 0.0f) {
            if (a[k] < limits[n][0] || a[k] > limits[n][1])
                return false;
            continue;
        }
        float t0 = (limits[n][0] - a[k]) / d;
        float t1 = (limits[n][1] - a[k]) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::fmax(enter, t0);
        leave = std::fmin(leave, t1);
    }
    if (enter > leave)
        return false;
    float start[3], end[3];
    for (int k = 0; k < 3; ++k) {
        start[k] = a[k] + enter * (b[k] - a[k]);
        end[k] = a[k] + leave * (b[k] - a[k]);
    }
    if (enter > 0.0f)
        for (int k = 0; k < 3; ++k)
            a[k] = start[k] + (k == 1 ? 0.0f : 0.5f);
    if (leave < 1.0f)
        for (int k = 0; k < 3; ++k)
            b[k] = end[k] + (k == 1 ? 0.0f : 0.5f);
    return true;
}

}  // namespace

int CVectGrid::HitTestMinimum(float origin[3], float dir[3], int cx, int cy, float &t_best, int &best_x,
                              int &best_y)
{
    if ((cx == best_x && cy == best_y) || cx < 0 || cx + 1 >= m_sizeX || cy < 0 || cy + 1 >= m_sizeY)
        return 0;
    const float t1 = RayTriangle(origin, dir, Vertex(cx, cy), Vertex(cx + 1, cy), Vertex(cx, cy + 1));
    const float t2 = RayTriangle(origin, dir, Vertex(cx + 1, cy), Vertex(cx + 1, cy + 1), Vertex(cx, cy + 1));
    int hit = 0;
    for (float t : {t1, t2}) {
        if (t < t_best) {
            t_best = t;
            best_x = cx;
            best_y = cy;
            hit = 1;
        }
    }
    return hit;
}

int CVectGrid::HitTest(float from[3], float to[3], int &cell_x, int &cell_y)
{
    cell_x = -1;
    cell_y = -1;
    float worldFrom[3], dir[3];
    for (int k = 0; k < 3; ++k) {
        worldFrom[k] = from[k];
        dir[k] = to[k] - from[k];
    }
    const float length = std::sqrt(Dot3(dir, dir));
    if (length == 0.0f)
        return 0;
    for (int k = 0; k < 3; ++k) {
        to[k] = from[k] + kRayStretch * dir[k];
        dir[k] /= length;
        from[k] = (from[k] - m_origin[k]) * m_invSpacing;
        to[k] = (to[k] - m_origin[k]) * m_invSpacing;
    }
    if (!ClipToRectangle(from, to, static_cast<float>(m_sizeX - 1), static_cast<float>(m_sizeY - 1)))
        return 0;

    // Walk along z when |dx| <= |dz|, else along x; `along` is the walking axis.
    const int along = std::fabs(to[0] - from[0]) <= std::fabs(to[2] - from[2]) ? 2 : 0;
    const int across = 2 - along;
    const float delta = to[along] - from[along];
    const float sign = delta >= 0.0f ? 1.0f : -1.0f;
    const float slope = delta == 0.0f ? 0.0f : (to[across] - from[across]) / delta;
    float tBest = kNoHit;
    float p[3] = {from[0], from[1], from[2]};
    while (sign > 0.0f ? p[along] <= to[along] : p[along] >= to[along]) {
        const int cell[2] = {static_cast<int>(p[0]), static_cast<int>(p[2])};
        const int step[2] = {along == 0 ? static_cast<int>(sign) : 0, along == 2 ? static_cast<int>(sign) : 0};
        int hit = HitTestMinimum(worldFrom, dir, cell[0], cell[1], tBest, cell_x, cell_y);
        hit |= HitTestMinimum(worldFrom, dir, cell[0] - step[0], cell[1] - step[1], tBest, cell_x, cell_y);
        hit |= HitTestMinimum(worldFrom, dir, cell[0] + step[0], cell[1] + step[1], tBest, cell_x, cell_y);
        if (hit)
            return 1;
        p[along] += sign;
        p[across] += sign * slope;
    }
    return 0;
}
