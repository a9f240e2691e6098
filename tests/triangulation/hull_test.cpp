// The base triangle lies beyond the grid's limits: every input the grid accepts
// triangulates, and the triangulation covers the convex hull of its points.

#include "tri_probe.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kChecked = 0x63;  // the engine's own integrity tests switched on

using Points = std::vector<std::pair<double, double>>;

int Triangulate(CTriangleProbe &tri, const Points &points)
{
    EXPECT_EQ(tri.Init(static_cast<int>(points.size()), 0), 1);
    tri.Settings(kChecked, 0.0, 0.0);
    for (const auto &p : points)
        tri.AddPoint(p.first, p.second, 1.0);
    return tri.Triangulate();
}

// Live triangles with no base point: the triangulation of the input itself.
int InputTriangles(const CTriangleProbe &tri)
{
    int count = 0;
    for (int t : tri.LiveTriangles()) {
        bool base = false;
        for (int v : tri.m_tris[t].v)
            base = base || tri.IsBasePoint(v);
        count += !base;
    }
    return count;
}

// Input points on the boundary of their convex hull (corners and points on its sides),
// decided on the grid: a point is on the boundary when some line through it has every
// point on one side; here, when it lies on a side of the hull found by gift wrapping.
int HullPointCount(const CTriangleProbe &tri)
{
    int n = tri.m_inputCount;
    std::vector<t_grid_point> g(tri.m_grid, tri.m_grid + n);
    int start = 0;
    for (int i = 1; i < n; ++i)
        if (g[i].x < g[start].x || (g[i].x == g[start].x && g[i].y < g[start].y))
            start = i;
    std::vector<bool> onHull(size_t(n), false);
    int a = start;
    do {
        // The next corner: every point left of or on a to it, the farthest on ties.
        int b = a == 0 ? 1 : 0;
        for (int c = 0; c < n; ++c) {
            int side = GridOrient(g[a], g[b], g[c]);
            auto far = [&](int p) {
                __int128 dx = g[p].x - g[a].x, dy = g[p].y - g[a].y;
                return dx * dx + dy * dy;
            };
            if (side < 0 || (side == 0 && far(c) > far(b)))
                b = c;
        }
        for (int c = 0; c < n; ++c)
            if (c == a || c == b || (GridOrient(g[a], g[b], g[c]) == 0 && GridBetween(g[a], g[b], g[c])))
                onHull[size_t(c)] = true;
        a = b;
    } while (a != start);
    int count = 0;
    for (bool on : onHull)
        count += on;
    return count;
}

Points RandomSquare(std::mt19937 &rng, int n, double lo, double hi)
{
    std::uniform_int_distribution<int> coord(int(lo * 100), int(hi * 100));
    Points points;
    for (int i = 0; i < n; ++i)
        points.push_back({coord(rng) / 100.0, coord(rng) / 100.0});
    return points;
}

// Uniform in a square: the hull's points along each side are nearly collinear, and
// their triangles flat enough to hold a base point in their circumcircles.
Points UniformSquare(std::mt19937 &rng, int n, double half)
{
    std::uniform_real_distribution<double> coord(-half, half);
    Points points;
    for (int i = 0; i < n; ++i)
        points.push_back({coord(rng), coord(rng)});
    return points;
}

TEST(TriangulationHull, EveryAcceptedInputCoversItsHull)
{
    std::mt19937 rng(37);
    struct t_case {
        const char *what;
        Points points;
    } cases[] = {
        {"random within +-21000", RandomSquare(rng, 2000, -21000, 21000)},
        {"random within +-7200", RandomSquare(rng, 2000, -7200, 7200)},
        {"cluster at [20000, 21000]^2", RandomSquare(rng, 1000, 20000, 21000)},
        {"cluster at the grid's lower left corner", RandomSquare(rng, 1000, -21474.8, -21000)},
        {"cluster at the grid's upper right corner", RandomSquare(rng, 1000, 21000, 21474.8)},
        {"small cluster far out", RandomSquare(rng, 300, 21474, 21474.8)},
        {"10,000 uniform within +-5000", UniformSquare(rng, 10000, 5000)},
        {"10,000 uniform within +-21000", UniformSquare(rng, 10000, 21000)},
    };
    for (const t_case &c : cases) {
        SCOPED_TRACE(c.what);
        CTriangleProbe tri;
        ASSERT_EQ(Triangulate(tri, c.points), 1);
        // Points in general position (a repeat, if any, is aliased and not a vertex).
        int n = tri.VertexCount();
        EXPECT_EQ(InputTriangles(tri), 2 * n - HullPointCount(tri) - 2);
        EXPECT_EQ(CountNonDelaunaySides(tri), 0);
        EXPECT_EQ(tri.TestIntegrityC(), 1);
    }
}

// A thousand points on one line inside a triangle of three: 2n - h - 2 with n = 1003
// and h = 3.
TEST(TriangulationHull, CollinearPointsInsideATriangleGive2001Triangles)
{
    Points points;
    for (int i = 0; i < 1000; ++i)
        points.push_back({i + 0.5, 0.0});
    points.insert(points.end(), {{-100, -100}, {1100, -100}, {500, 500}});
    CTriangleProbe tri;
    ASSERT_EQ(Triangulate(tri, points), 1);
    EXPECT_EQ(InputTriangles(tri), 2001);
}

// The hull made of collinear runs: a square whose sides hold 250 points each.
TEST(TriangulationHull, CollinearHullSidesAreCovered)
{
    Points points;
    for (int i = 0; i < 250; ++i) {
        double t = i * 20.0;
        points.insert(points.end(), {{t, 0}, {5000, t}, {5000 - t, 5000}, {0, 5000 - t}});
    }
    points.push_back({2500, 2500});
    CTriangleProbe tri;
    ASSERT_EQ(Triangulate(tri, points), 1);
    EXPECT_EQ(HullPointCount(tri), 1000);
    EXPECT_EQ(InputTriangles(tri), 2 * 1001 - 1000 - 2);
}

}  // namespace
