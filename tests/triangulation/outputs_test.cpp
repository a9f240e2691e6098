// Outlines, triangle lists and the part and weight rewrites of a finished triangulation.

#include "tri_probe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<double, double>>;
// One constraint edge handed to Build: two indices into the point list and the group number that
// AddEdge receives.
struct t_edge_in {
    int a, b, group;
};

// Runs the probe through Init, Settings, AddPoint and AddEdge in that order, then Triangulate,
// giving every point weight 1.0. The ASSERT_EQ checks leave only Build itself, so the calling test
// goes on after a failed Init or Triangulate.
void Build(CTriangleProbe &tri, const Points &points, const std::vector<t_edge_in> &edges,
           int options)
{
    // Init is given the final point and edge counts before any point or edge is added.
    ASSERT_EQ(tri.Init(static_cast<int>(points.size()), static_cast<int>(edges.size())), 1);
    tri.Settings(options, 0, 0);
    for (const auto &p : points)
        tri.AddPoint(p.first, p.second, 1.0);
    for (const auto &e : edges)
        tri.AddEdge(e.a, e.b, e.group);
    ASSERT_EQ(tri.Triangulate(), 1);
}

// Closes the given point order into a ring: the modulo sends the last edge back to the first
// point, so {0, 1, 2, 3} yields 0-1, 1-2, 2-3 and 3-0. An empty order yields no edges.
std::vector<t_edge_in> Loop(std::vector<int> points, int group)
{
    std::vector<t_edge_in> edges;
    for (size_t k = 0; k < points.size(); ++k)
        edges.push_back({points[k], points[(k + 1) % points.size()], group});
    return edges;
}

// Copies the outer outline into x, y pairs and gives the buffer back through DeleteShape. n starts
// at -1, so a call that never sets it yields no points.
Points OuterShape(CTriangleProbe &tri)
{
    void *pts = nullptr;
    int n = -1;
    EXPECT_EQ(tri.GetOuterShape(&pts, n, CTriangle::kOutXYDouble), 1);
    // With kOutXYDouble the buffer is read as packed doubles, so point i sits at indices 2i and 2i
    // + 1.
    const double *xy = static_cast<const double *>(pts);
    Points out;
    for (int i = 0; i < n; ++i)
        out.push_back({xy[2 * i], xy[2 * i + 1]});
    // Only a point buffer was asked for, so nullptr stands in the place of the line buffer.
    tri.DeleteShape(pts, nullptr);
    return out;
}

// Shoelace formula: positive for a counter-clockwise loop. For kSquare the cross terms are 0, 100,
// 100 and 0, so the result is 200 / 2 = 100.
double SignedArea(const Points &loop)
{
    double sum = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const auto &a = loop[i], &b = loop[(i + 1) % loop.size()];
        sum += a.first * b.second - b.first * a.second;
    }
    return sum / 2;
}

// A 10 by 10 square listed counter-clockwise, with signed area +100.
const Points kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST(OuterShape, OutlinesComeOutCounterClockwise)
{
    // Each case gives a ring order over kSquare, the point count the outline must have and its
    // signed area.
    struct {
        const char *what;
        std::vector<int> order;
        size_t points;
        double area;
    } cases[] = {
        {"counter-clockwise square", {0, 1, 2, 3}, 4, 100},
        {"clockwise square", {3, 2, 1, 0}, 4, 100},
        {"bow tie", {0, 2, 1, 3}, 6, 50},  // two lobes touching at (5, 5)
    };
    // The clockwise square must still give +100, so the outline comes out counter-clockwise
    // whatever the input direction. The bow tie's two lobes, (0,0)-(10,0)-(5,5) and
    // (5,5)-(10,10)-(0,10), have area 25 each, which gives six points and 50.
    for (const auto &c : cases) {
        CTriangleProbe tri;
        // A fresh probe for each case, so nothing carries over from one order to the next.
        Build(tri, kSquare, Loop(c.order, 0), 0x63);
        Points outline = OuterShape(tri);
        EXPECT_EQ(outline.size(), c.points) << c.what;
        EXPECT_NEAR(SignedArea(outline), c.area, 1e-9) << c.what;
    }
}

TEST(OuterShape, SquareGivesTwoTrianglesAndNoEdgesGiveNothing)
{
    CTriangleProbe tri;
    Build(tri, kSquare, Loop({0, 1, 2, 3}, 0), 0x63);
    void *pts = nullptr;
    int *tris = nullptr;
    int npts = 0, ntris = 0;
    // The float format gives packed x, y floats, and tris holds three point indices for each
    // triangle.
    ASSERT_EQ(tri.GetOuterShapeTris(&pts, npts, &tris, ntris, CTriangle::kOutXYFloat), 1);
    EXPECT_EQ(ntris, 2);
    EXPECT_EQ(npts, 4);
    const float *xy = static_cast<const float *>(pts);
    for (int t = 0; t < ntris; ++t) {
        const float *a = xy + 2 * tris[3 * t], *b = xy + 2 * tris[3 * t + 1], *c = xy + 2 * tris[3 * t + 2];
        // The cross product of b - a and c - a is positive only when a, b, c run
        // counter-clockwise.
        EXPECT_GT((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]), 0.0f);
    }
    tri.DeleteOuterShapeTris(pts, tris);
    for (int t : tri.LiveTriangles()) {  // what lies within is now tagged inside
        const auto &v = tri.m_tris[t].v;
        // Only triangles whose three corners are all input points 0 to 3 are checked. Any triangle
        // that uses a vertex index of 4 or more is skipped.
        if (v[0] < 4 && v[1] < 4 && v[2] < 4) {
            EXPECT_EQ(tri.m_tris[t].flags & CTriangle::kInsideTag, CTriangle::kInsideTag);
        }
    }

    // With no edges there is no outline. Both calls still return 1, but they report no triangles
    // and leave both buffers null.
    CTriangleProbe plain;
    Build(plain, kSquare, {}, 0x63);
    EXPECT_TRUE(OuterShape(plain).empty());
    ASSERT_EQ(plain.GetOuterShapeTris(&pts, npts, &tris, ntris, CTriangle::kOutXYFloat), 1);
    EXPECT_EQ(ntris, 0);
    EXPECT_EQ(pts, nullptr);
    EXPECT_EQ(tris, nullptr);
}

// The scale of 0.5 and the weight of 0.25 make every format show whether values come back in
// caller units. In row {0x12, 28, 3, 8, 4}, point 1 starts at byte 28, x and y are doubles at 28
// and 36, and the float weight starts 3 * 8 = 24 bytes later, at byte 52.
TEST(Outputs, PointFormats)
{
    CTriangleProbe tri;
    ASSERT_EQ(tri.Init(4, 4), 1);
    tri.SetScale(0.5);
    tri.Settings(0x163, 0, 0);
    for (const auto &p : kSquare)
        tri.AddPoint(p.first, p.second, 0.25);
    for (const auto &e : Loop({0, 1, 2, 3}, 1))
        tri.AddEdge(e.a, e.b, e.group);
    ASSERT_EQ(tri.Triangulate(), 1);
    // Format, bytes a point, coordinates written, bytes a coordinate, bytes of weight.
    struct {
        int fmt;
        size_t bytes;
        int coordinates;
        size_t size;
        size_t weight;
    } cases[] = {{0x01, 12, 3, 4, 0}, {0x02, 24, 3, 8, 0}, {0x04, 8, 2, 4, 0},
                 {0x08, 16, 2, 8, 0}, {0x11, 16, 3, 4, 4}, {0x21, 20, 3, 4, 8},
                 {0x12, 28, 3, 8, 4}, {0x28, 24, 2, 8, 8}, {0x10, 4, 0, 0, 4},
                 {0x06, 24, 3, 8, 0}, {0x30, 4, 0, 0, 4}};
    for (const auto &c : cases) {
        void *pts = nullptr;
        int *tris = nullptr;
        int npts = 0, ntris = 0;
        ASSERT_EQ(tri.GetInnerTris(&pts, npts, &tris, ntris, c.fmt), 1);
        ASSERT_EQ(npts, 4);
        // Point 1 is (10, 0): back in caller units, its weight after the coordinates.
        const unsigned char *p = static_cast<const unsigned char *>(pts) + c.bytes;
        // A size of 4 is read as a float and widened. Any other size is read as an 8-byte double.
        // memcpy reads from any offset, such as byte 28 in a double format.
        auto read = [](const unsigned char *at, size_t size) {
            if (size == 4) {
                float f;
                std::memcpy(&f, at, 4);
                return double(f);
            }
            double d;
            std::memcpy(&d, at, 8);
            return d;
        };
        // Rows with no coordinates, such as {0x10, 4, 0, 0, 4}, hold only a 4-byte weight, so only
        // the weight is checked.
        if (c.coordinates) {
            EXPECT_DOUBLE_EQ(read(p, c.size), 10.0) << c.fmt;
            EXPECT_DOUBLE_EQ(read(p + c.size, c.size), 0.0) << c.fmt;
        }
        if (c.weight) {
            EXPECT_DOUBLE_EQ(read(p + c.coordinates * c.size, c.weight), 0.25) << c.fmt;
        }
        // Each format's buffers are freed before the next call on the same finished triangulation.
        tri.DeleteInnerTris(pts, tris);
    }
}

// A group outline: points, and lines that hold index pairs into points.
struct t_shape_out {
    Points points;
    std::vector<std::pair<int, int>> lines;
};

// When merged is set, GetGroupShapeL is called with the tolerance. Otherwise GetGroupShape is
// called and tol is not used. Format 0x08 is read as packed x, y doubles.
t_shape_out Shape(CTriangleProbe &tri, int part, double tol, bool merged)
{
    void *pts = nullptr;
    int *lines = nullptr;
    int npts = 0, nlines = 0;
    int result = merged ? tri.GetGroupShapeL(part, &pts, npts, &lines, nlines, 0x08, tol)
                        : tri.GetGroupShape(part, &pts, npts, &lines, nlines, 0x08);
    EXPECT_EQ(result, 1);
    t_shape_out out;
    const double *xy = static_cast<const double *>(pts);
    for (int i = 0; i < npts; ++i)
        out.points.push_back({xy[2 * i], xy[2 * i + 1]});
    for (int i = 0; i < nlines; ++i)
        out.lines.push_back({lines[2 * i], lines[2 * i + 1]});
    tri.DeleteShape(pts, lines);
    return out;
}

// The lines as one loop of points, in line order.
Points Walk(const t_shape_out &shape)
{
    // Each line contributes its start point, so the result forms the loop only if each line starts
    // where the one before it ended.
    Points loop;
    for (const auto &line : shape.lines)
        loop.push_back(shape.points[line.first]);
    return loop;
}

// At tolerance 0 all five points stay. At 0.0005, more than the 0.0001 offset, point (5, -0.0001)
// is merged away. Unmerged, the dent adds a triangle with base 10 and height 0.0001, so the area
// is 100 + 0.0005.
TEST(GroupShape, NearlyStraightPointIsMergedWithinTheTolerance)
{
    // (5, -0.0001) sits 0.0001 below the bottom side of the square.
    const Points points = {{0, 0}, {5, -0.0001}, {10, 0}, {10, 10}, {0, 10}};
    CTriangleProbe tri;
    Build(tri, points, Loop({0, 1, 2, 3, 4}, 1), 0x163);
    t_shape_out kept = Shape(tri, 1, 0.0, true);
    EXPECT_EQ(kept.points.size(), 5u);
    EXPECT_EQ(kept.lines.size(), 5u);
    t_shape_out merged = Shape(tri, 1, 0.0005, true);
    EXPECT_EQ(merged.points.size(), 4u);
    EXPECT_EQ(merged.lines.size(), 4u);
    // No merged point has x = 5, so the point that was dropped is the nearly straight one.
    for (const auto &p : merged.points) {
        EXPECT_NE(p.first, 5.0);
    }
    EXPECT_NEAR(SignedArea(Walk(merged)), 100.0, 1e-9);
    t_shape_out plain = Shape(tri, 1, 0.0, false);
    EXPECT_EQ(plain.lines.size(), 5u);
    EXPECT_NEAR(SignedArea(Walk(plain)), 100.0 + 0.0005, 1e-9);
}

TEST(GroupShape, PartsAndTheirUnion)
{
    // Two squares side by side, groups 1 and 2; after PartId the outside is part 0.
    const Points points = {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {10, 10}, {0, 10}};
    std::vector<t_edge_in> edges = Loop({0, 1, 4, 5}, 1);
    for (auto e : Loop({1, 2, 3, 4}, 2))
        edges.push_back(e);
    CTriangleProbe tri;
    Build(tri, points, edges, 0x163);
    EXPECT_NEAR(SignedArea(Walk(Shape(tri, 2, 0, false))), 100.0, 1e-9);

    void *pts = nullptr;
    int *lines = nullptr;
    int npts = 0, nlines = 0;
    // Groups 1 and 2 give six points and six lines, the size of the outline round both squares.
    ASSERT_EQ(tri.GetInterGroupShape(1, 2, &pts, npts, &lines, nlines, 0x08), 1);
    EXPECT_EQ(npts, 6);
    EXPECT_EQ(nlines, 6);
    tri.DeleteShape(pts, lines);
    // Groups 7 and 8 have no triangles, so the call returns 0 and leaves pts null.
    EXPECT_EQ(tri.GetInterGroupShape(7, 8, &pts, npts, &lines, nlines, 0x08), 0);
    EXPECT_EQ(pts, nullptr);

    tri.PartId(2, 1, 2);
    // The outside outline runs through all six points. Its area of -200 is minus the two 100-unit
    // squares.
    t_shape_out outside = Shape(tri, 0, 0, false);
    EXPECT_EQ(outside.points.size(), 6u);
    // The outside keeps itself on the left: the union runs clockwise.
    EXPECT_NEAR(SignedArea(Walk(outside)), -200.0, 1e-9);
    // Part 9 has no triangles. Shape still expects a return of 1 and gets no lines.
    t_shape_out none = Shape(tri, 9, 0, false);
    EXPECT_TRUE(none.lines.empty());
}

// Point 4 lies strictly inside the square, point 0 is on its boundary and point 5 is outside it.
TEST(Parts, WeightsFromPartsAndNeighbourhoods)
{
    // A square (group 1) with a point inside it and one outside.
    const Points points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}, {20, 5}};
    {
        CTriangleProbe tri;
        Build(tri, points, Loop({0, 1, 2, 3}, 1), 0x163);
        // InGroupWeightAll(1, 0.25) changes only point 4. Boundary point 0 and outside point 5
        // keep weight 1.0.
        tri.InGroupWeightAll(1, 0.25);
        EXPECT_EQ(tri.m_points[4].w, 0.25);
        EXPECT_EQ(tri.m_points[0].w, 1.0);
        EXPECT_EQ(tri.m_points[5].w, 1.0);
        // InGroupWeightPart(1, 0.5) also reaches boundary point 0, but still not point 5.
        tri.InGroupWeightPart(1, 0.5);
        EXPECT_EQ(tri.m_points[0].w, 0.5);
        EXPECT_EQ(tri.m_points[4].w, 0.5);
        EXPECT_EQ(tri.m_points[5].w, 1.0);
    }
    {
        CTriangleProbe tri;
        Build(tri, points, Loop({0, 1, 2, 3}, 1), 0x163);
        tri.PartId(5, 1, 2);
        for (int t : tri.LiveTriangles()) {
            // After PartId, no live triangle has any flag set other than kInsideTag.
            EXPECT_EQ(tri.m_tris[t].flags & ~CTriangle::kInsideTag, 0);
        }
        // Outside triangles are part 0 now: their points take w1, the others w2.
        tri.WeightId(1, 0.0, 0.6);
        // Boundary point 0 touches both inside and outside triangles, and it ends with the outside
        // value w1 = 0.0.
        EXPECT_EQ(tri.m_points[0].w, 0.0);
        EXPECT_EQ(tri.m_points[5].w, 0.0);
        EXPECT_EQ(tri.m_points[4].w, 0.6);
    }
}

TEST(Parts, CapHolesGivesTheRegionBetweenToTheSecondPart)
{
    // Triangle A (group 1), triangle B (group 7) beside it, square C (group 3) beside B.
    const Points points = {{0, 0}, {10, 0}, {0, 10}, {10, 10}, {20, 0}, {20, 10}};
    std::vector<t_edge_in> edges = Loop({0, 1, 2}, 1);
    for (auto e : Loop({1, 3, 2}, 7))
        edges.push_back(e);
    for (auto e : Loop({1, 4, 5, 3}, 3))
        edges.push_back(e);
    CTriangleProbe tri;
    Build(tri, points, edges, 0x163);
    int side = -1;
    // Finds the triangle whose side runs from point 1 to point 3 in corner order, which is
    // triangle B. The second call overwrites side, and side is not read afterwards.
    int b = tri.TriangleWithSide(1, 3, side);
    int a = tri.TriangleWithSide(0, 1, side);
    ASSERT_GE(b, 0);
    ASSERT_EQ(tri.m_tris[b].part, 7);
    // CapHoles(1, 3) moves triangle B, which lies between part 1 and part 3, from part 7 to part 3
    // and leaves A in part 1.
    tri.CapHoles(1, 3);
    EXPECT_EQ(tri.m_tris[b].part, 3);
    EXPECT_EQ(tri.m_tris[a].part, 1);
}

TEST(Parts, PrepareOutputNumbersTheEnclosedRegions)
{
    const Points points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {20, 0}, {30, 0}, {30, 10}, {20, 10}};
    std::vector<t_edge_in> edges = Loop({0, 1, 2, 3}, 0);
    for (auto e : Loop({4, 5, 6, 7}, 0))
        edges.push_back(e);
    CTriangleProbe tri;
    Build(tri, points, edges, 0x63);
    // Two separate squares. After PrepareOutput the visit values of the live triangles form
    // exactly {0, 1, 2}, three numbered regions.
    EXPECT_EQ(tri.PrepareOutput(), 1);
    std::set<int> regions;
    for (int t : tri.LiveTriangles())
        regions.insert(tri.m_tris[t].visit);
    EXPECT_EQ(regions, (std::set<int>{0, 1, 2}));
    // The numbers stay out of the way of later walks.
    EXPECT_EQ(OuterShape(tri).size(), 4u);
}

}  // namespace
