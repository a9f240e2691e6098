// The engine's edge cases and failures, one small input each.

#include "tri_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<double, double>>;
using Edges = std::vector<std::pair<int, int>>;

// Triangulates the points and edges (group 1 each) with the given options.
int BuildCase(CTriangleProbe &tri, const Points &points, const Edges &edges, int options,
          double scale = 1.0)
{
    // Init runs only on a probe without point storage, so a probe that is already initialised is
    // reused as it stands, with whatever sizes its Init was given.
    if (!tri.m_points) {
        EXPECT_EQ(tri.Init(static_cast<int>(points.size()), static_cast<int>(edges.size())), 1);
    }
    // Reset comes before Settings and SetScale because Reset puts options back to 0x43 and the
    // scale back to 1.0 (see SettingsResetAndDone); calling it later would undo both.
    tri.Reset();
    tri.Settings(options, 0.0, 0.0);
    // The scale must be set before any point is added, since AddPoint rounds and stores at the
    // scale current at the call.
    tri.SetScale(scale);
    for (const auto &p : points)
        tri.AddPoint(p.first, p.second, 1.0);
    for (const auto &e : edges)
        tri.AddEdge(e.first, e.second, 1);
    // Triangulate reports 1 for a built mesh and 0 for a failed run; the tests compare against
    // exactly these two values.
    return tri.Triangulate();
}

// A square of 10 with a point inside, to give the edges something to cross.
const Points kSquareAndInside = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 6}};

// The state on the left of the directed side a to b, or -1 when no live triangle has that side.
// The triangle holding a-b counter-clockwise lies to its left, so for a constraint running from a
// to b this reads 1, and with the ends swapped it reads 2.
int StateBeside(const CTriangleProbe &tri, int a, int b)
{
    int side = -1;
    int t = tri.TriangleWithSide(a, b, side);
    return t < 0 ? -1 : tri.SideState(t, side);
}

TEST(TriangulateCases, CoCircularPointsPassBothTests)
{
    // Eight lattice points on the circle of radius 5, and the square of four.
    const Points circle = {{5, 0}, {4, 3}, {3, 4}, {0, 5}, {-3, 4}, {-4, 3}, {-5, 0}, {0, -5}};
    for (const Points &points : {circle, Points{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}) {
        CTriangleProbe tri;
        ASSERT_EQ(BuildCase(tri, points, {}, 0x63), 1);
        EXPECT_EQ(tri.TestIntegrityD(), 1);
        // With n vertices plus the three base points, all enclosed by the base triangle, Euler's
        // formula gives 2(n + 3) - 2 - 3 = 2n + 1 triangles: 17 for the circle and 9 for the
        // square.
        EXPECT_EQ(static_cast<int>(tri.LiveTriangles().size()), 2 * static_cast<int>(points.size()) + 1);
    }
}

TEST(TriangulateCases, DuplicatePointIsAnAliasAndItsEdgesMove)
{
    // Point 5 rounds onto point 2; the edge given on it ends at point 2.
    Points points = kSquareAndInside;
    // At the grid step of 0.00001, 10.000001 rounds to 10.00000 and 9.999996 to 10.00000, so point
    // 5 lands exactly on point 2 at (10, 10).
    points.push_back({10.000001, 9.999996});
    CTriangleProbe tri;
    ASSERT_EQ(BuildCase(tri, points, {{0, 5}}, 0x63), 1);
    // Five vertices, not six: the alias adds no vertex of its own.
    EXPECT_EQ(tri.VertexCount(), 5);
    int corner = tri.VertexOf(5);  // 2 or 5, whichever came first among equal y
    ASSERT_TRUE(corner == 2 || corner == 5);
    EXPECT_EQ(tri.VertexOf(2), corner);
    // Edge 0-5 now runs from 0 to the merged corner, with state 1 on its left and 2 on its right.
    EXPECT_EQ(StateBeside(tri, 0, corner), 1);
    EXPECT_EQ(StateBeside(tri, corner, 0), 2);
}

TEST(TriangulateCases, RepeatedAndReversedEdgeIsInsertedOnce)
{
    CTriangleProbe tri;
    ASSERT_EQ(BuildCase(tri, kSquareAndInside, {{0, 2}, {0, 2}, {2, 0}}, 0x63), 1);
    EXPECT_EQ(tri.m_edges[0].a, 0);
    // Rejected ends are stored bitwise complemented, so a flagged end reads as a negative number,
    // while the first copy keeps its plain ends.
    EXPECT_EQ(tri.m_edges[1].a, ~0);  // a duplicate
    EXPECT_EQ(tri.m_edges[2].a, ~2);  // reversed: both ends flagged
    EXPECT_EQ(tri.m_edges[2].b, ~0);
    // The constraint keeps the direction of its first copy, 0 to 2, so the reversed copy does not
    // swap the states.
    EXPECT_EQ(StateBeside(tri, 0, 2), 1);
    EXPECT_EQ(StateBeside(tri, 2, 0), 2);
}

TEST(TriangulateCases, EdgeThroughAThirdPointIsSplitThere)
{
    // Point 2 at (5, 0) lies exactly on edge 0-1, and points 3 and 4 put triangles on both sides
    // of it.
    const Points points = {{0, 0}, {10, 0}, {5, 0}, {5, 5}, {5, -5}};
    CTriangleProbe tri;
    ASSERT_EQ(BuildCase(tri, points, {{0, 1}}, 0x63), 1);
    EXPECT_EQ(StateBeside(tri, 0, 2), 1);
    EXPECT_EQ(StateBeside(tri, 2, 1), 1);
    EXPECT_EQ(StateBeside(tri, 1, 2), 2);
    int side;
    // No single side runs from 0 to 1: the edge exists only as the two pieces through point 2.
    EXPECT_LT(tri.TriangleWithSide(0, 1, side), 0);
    // A tolerance of 0 holds here because point 2 lies exactly on the segment.
    EXPECT_EQ(CheckConstraintChain(tri, 0, 1, 0.0), "");
}

TEST(TriangulateCases, CrossingEdgesMeetAtANewPoint)
{
    // (0, 0)-(10, 10) and (0, 7)-(10, 0) cross at x = y = 7 / 1.7, off the grid.
    const Points points = {{0, 0}, {10, 10}, {0, 7}, {10, 0}, {0, 10}};
    // Both option sets carry 0x01 and differ only in 0x02; with either, the crossing is resolved
    // by inserting a point.
    for (int options : {0x41, 0x43}) {
        CTriangleProbe tri;
        ASSERT_EQ(BuildCase(tri, points, {{0, 1}, {2, 3}}, options), 1) << options;
        // Five inputs, three base points and one crossing point.
        ASSERT_EQ(tri.m_pointCount, 5 + 3 + 1);
        int x = 8;  // after the three base points
        double xy[2];
        tri.InPointGet(x, xy);
        // InPointGet returns caller units. The new point is rounded to the grid, so it may miss
        // the exact 4.11764... by up to one grid step.
        EXPECT_NEAR(xy[0], 7 / 1.7, 0.00001);
        EXPECT_NEAR(xy[1], 7 / 1.7, 0.00001);
        // Each of the four half-edges becomes a constraint piece of its own, in its original
        // direction.
        for (auto piece : {std::make_pair(0, x), {x, 1}, {2, x}, {x, 3}}) {
            EXPECT_EQ(StateBeside(tri, piece.first, piece.second), 1);
            EXPECT_EQ(StateBeside(tri, piece.second, piece.first), 2);
        }
    }
}

TEST(TriangulateCases, NoEdgesAtAll)
{
    CTriangleProbe tri;
    // With no edges given, no triangle gets any flag, even under options 0x163.
    ASSERT_EQ(BuildCase(tri, kSquareAndInside, {}, 0x163), 1);
    for (int t : tri.LiveTriangles())
        EXPECT_EQ(tri.m_tris[t].flags, 0);
}

TEST(TriangulateCases, AddPointRoundsAtTheScale)
{
    CTriangleProbe tri;
    ASSERT_EQ(tri.Init(2, 0), 1);
    // Added before SetScale, so this point is stored at scale 1: each coordinate is rounded to
    // five decimals, 0.123456 to 0.12346, and the weight is kept unchanged.
    tri.AddPoint(0.123456, -0.123456, 2.5);
    tri.SetScale(0.1);
    // Stored values are the caller's values times the scale: 12.3456 at scale 0.1 is stored as
    // 1.23456.
    tri.AddPoint(12.3456, 0, 1);
    EXPECT_DOUBLE_EQ(tri.m_points[0].x, 0.12346);
    EXPECT_DOUBLE_EQ(tri.m_points[0].y, -0.12346);
    EXPECT_DOUBLE_EQ(tri.m_points[0].w, 2.5);
    EXPECT_DOUBLE_EQ(tri.m_points[1].x, 1.23456);
    double xy[2];
    // InPointGet divides by the scale again, 1.23456 / 0.1 = 12.3456, in both its double and float
    // forms.
    tri.InPointGet(1, xy);
    EXPECT_DOUBLE_EQ(xy[0], 12.3456);
    float fxy[2];
    tri.InPointGet(1, fxy);
    EXPECT_FLOAT_EQ(fxy[0], 12.3456f);
}

TEST(TriangulateCases, SettingsResetAndDone)
{
    CTriangleProbe tri;
    // Done must be harmless on an object that was never initialised.
    tri.Done();  // never initialised
    ASSERT_EQ(tri.Init(4, 4), 1);
    // Init leaves the default options of 0x43 in place.
    EXPECT_EQ(tri.m_options, 0x43);
    // Settings replaces the options, but its two numeric arguments leave the scale untouched at
    // 1.0.
    EXPECT_EQ(tri.Settings(0x163, 5.0, 7.0), 1);
    EXPECT_EQ(tri.m_options, 0x163);
    EXPECT_DOUBLE_EQ(tri.m_scale, 1.0);
    tri.SetScale(0.25);
    // The probe is already initialised, so BuildCase skips Init and only resets and builds.
    ASSERT_EQ(BuildCase(tri, kSquareAndInside, {{0, 2}}, 0x163, 0.25), 1);
    // Reset restores the default options and scale and empties the points and triangles, but keeps
    // the storage.
    tri.Reset();
    EXPECT_EQ(tri.m_options, 0x43);
    EXPECT_DOUBLE_EQ(tri.m_scale, 1.0);
    EXPECT_EQ(tri.m_pointCount, 0);
    EXPECT_EQ(tri.m_triCount, 0);
    // A second Done is a no-op, and the point storage ends up null.
    tri.Done();
    tri.Done();
    EXPECT_EQ(tri.m_points, nullptr);
}

TEST(TriangulateCases, FailuresReturnZeroAndTheObjectStaysUsable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct t_case {
        const char *what;
        Points points;
        Edges edges;
        int options;
        const char *line;  // the debug line written, if any
    } cases[] = {
        {"x beyond the grid", {{0, 0}, {21474.9, 0}, {0, 1}}, {}, 0x63, ""},
        {"y beyond the grid", {{0, 0}, {0, -21474.9}, {1, 0}}, {}, 0x63, ""},
        {"coordinate not a number", {{0, 0}, {nan, 0}, {0, 1}}, {}, 0x63, ""},
        {"edge naming a missing point", kSquareAndInside, {{0, 5}}, 0x63, ""},
        {"edge naming a negative point", kSquareAndInside, {{-1, 2}}, 0x63, ""},
        {"no points", {}, {}, 0x63, ""},
        {"strict crossing without resolving", kSquareAndInside, {{0, 2}, {1, 3}}, 0x42,
         "Error Edge Stripping \n"},
        {"edge through a point without resolving", {{0, 0}, {10, 0}, {5, 0}, {5, 5}}, {{0, 1}},
         0x40, "Error Edge Stripping \n"},
    };
    // Each case gets a fresh probe, initialised here so that BuildCase skips its own Init. The
    // capture is opened only after Init, so it holds just the build's debug lines: only the two
    // unresolved crossings write anything.
    for (const t_case &c : cases) {
        CTriangleProbe tri;
        ASSERT_EQ(tri.Init(8, 4), 1);
        CDebugCapture capture;
        EXPECT_EQ(BuildCase(tri, c.points, c.edges, c.options), 0) << c.what;
        EXPECT_EQ(capture.Text(), c.line) << c.what;
        // After a failure, the same object must build a sound input again without a new Init.
        EXPECT_EQ(BuildCase(tri, kSquareAndInside, {{0, 2}}, 0x63), 1) << c.what << ", then a sound run";
    }
    // The base points lie beyond the grid's limits, whatever the input's extent.
    const Points kBuildable[] = {{{-7200, -7200}, {7200, 7200}, {0, 1}},
                                 {{-7200, 0}, {7200, 0}, {0, 1}},
                                 {{-21474.8, -21474.8}, {21474.8, 21474.8}, {-21474.8, 21474.8}}};
    // 21474.8 still builds while 21474.9 fails, so the grid's bound lies between the two; even
    // inputs at that bound leave room for the base points.
    for (const Points &points : kBuildable) {
        CTriangleProbe tri;
        EXPECT_EQ(BuildCase(tri, points, {}, 0x63), 1);
    }
}

TEST(TriangulateCases, CrossingRemovesAConstraintWhenNotStrict)
{
    // Without 0x01 and 0x02 the later edge goes straight through the earlier one.
    CTriangleProbe tri;
    // Under 0x40 the later edge 1-3 cuts the earlier edge 0-2, so no side from 0 to 2 remains, and
    // StateBeside returns -1.
    ASSERT_EQ(BuildCase(tri, kSquareAndInside, {{0, 2}, {1, 3}}, 0x40), 1);
    EXPECT_EQ(StateBeside(tri, 1, 3), 1);
    EXPECT_EQ(StateBeside(tri, 0, 2), -1);
}

// One failing point for each of Init's five allocations. A failed Init returns 0 and leaves no
// point storage behind.
TEST(TriangulateCases, FailedAllocationsFailTheRun)
{
    // Init's four arrays and the grid beside the points.
    for (int allowed = 0; allowed < 5; ++allowed) {
        CTriangleProbe tri;
        CFailingAllocator failing(allowed);
        EXPECT_EQ(tri.Init(4, 4), 0) << allowed;
        EXPECT_EQ(tri.m_points, nullptr);
    }
    // Growth of the points, of the edges, and Triangulate's own storage.
    for (int allowed = 0; allowed < 4; ++allowed) {
        CTriangleProbe tri;
        ASSERT_EQ(tri.Init(1, 0), 1);
        CFailingAllocator failing(allowed);
        tri.Settings(0x63, 0, 0);
        for (const auto &p : kSquareAndInside)
            tri.AddPoint(p.first, p.second, 1.0);
        tri.AddEdge(0, 2, 1);
        tri.AddEdge(1, 3, 1);
        EXPECT_EQ(tri.Triangulate(), 0) << allowed;
    }
    // Enough to build: every failure from here on is Triangulate's own storage.
    int allowed = 0;
    // The allocator is installed only after the input is added, so each pass counts only
    // Triangulate's own allocations, raising the allowance until the run succeeds.
    for (;; ++allowed) {
        CTriangleProbe tri;
        ASSERT_EQ(tri.Init(5, 2), 1);
        tri.Settings(0x63, 0, 0);
        for (const auto &p : kSquareAndInside)
            tri.AddPoint(p.first, p.second, 1.0);
        tri.AddEdge(0, 2, 1);
        CFailingAllocator failing(allowed);
        if (tri.Triangulate())
            break;
    }
    // At least two allocations had to succeed before Triangulate could finish.
    EXPECT_GE(allowed, 2);  // the sort order and the cavity walk's stack
    CTriangleProbe tri;
    // With the failing allocator gone, a fresh probe builds the crossing case normally.
    EXPECT_EQ(BuildCase(tri, kSquareAndInside, {{0, 2}, {1, 3}}, 0x63), 1);
}

}  // namespace
