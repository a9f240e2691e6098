/*
 * Checks CSideWalk, which turns a strided list of float x, y points into a triangle mesh: a border
 * round a closed outline when mode is 1, and a band along an open polyline when mode is 0. The two
 * widths set the band and its fade, and each vertex carries a weight as its fourth float.
 * BuildWalk calls SetData and then GetTris, and it copies the vertices and indices into a t_mesh
 * before DeleteTris frees them. The t_mesh helpers then measure signed area, weights and overlap.
 * CSideWalkProbe sets the point and width fields directly, so the geometry helpers can be checked
 * one at a time.
 */
#include "triangulation/sidewalk.h"

#include "tri_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// One vertex as GetTris returns it: x, y, z and then the weight. The static_assert keeps the
// layout in step with the raw copy in BuildWalk.
struct t_vertex {
    float x, y, z, w;
};
static_assert(sizeof(t_vertex) == 16, "the mesh vertex is four floats");

struct t_mesh {
    std::vector<t_vertex> vertices;
    std::vector<int> indices;

    // Signed area worked out in double, positive when the three corners run counter-clockwise.
    double Area(int t) const
    {
        const t_vertex &a = vertices[indices[3 * t]], &b = vertices[indices[3 * t + 1]],
                       &c = vertices[indices[3 * t + 2]];
        return 0.5 * ((double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y));
    }
    int Triangles() const { return static_cast<int>(indices.size() / 3); }
    // Adds the signed areas, so a reversed triangle would subtract from the total.
    double TotalArea() const
    {
        double sum = 0;
        for (int t = 0; t < Triangles(); ++t)
            sum += Area(t);
        return sum;
    }
    // Vertices as (weight, x, y in hundredths), sorted.
    std::vector<std::tuple<float, long, long>> ByWeight() const
    {
        std::vector<std::tuple<float, long, long>> out;
        for (const t_vertex &v : vertices)
            out.emplace_back(v.w, std::lround(v.x * 100), std::lround(v.y * 100));
        std::sort(out.begin(), out.end());
        return out;
    }
    // Exact float comparison, used only with the weights 0 and 1.
    size_t WithWeight(float w) const
    {
        size_t count = 0;
        for (const t_vertex &v : vertices)
            count += v.w == w;
        return count;
    }
};

using WalkPoints = std::vector<std::pair<float, float>>;

// Stride 8 is the size of one float pair. points is taken by value, so its copy lasts through
// SetData. The return value is SetData's result.
int BuildWalk(CSideWalk &walk, WalkPoints points, int mode, float width, float width2, t_mesh *mesh)
{
    int result = walk.SetData(points.data(), static_cast<int>(points.size()), 8, mode, width, width2);
    // The mesh is read only when SetData succeeded and a mesh was asked for. A null mesh lets the
    // failure cases skip GetTris.
    if (result && mesh) {
        void *verts = nullptr;
        int *indices = nullptr;
        int nverts = 0, ntris = 0;
        EXPECT_EQ(walk.GetTris(&verts, nverts, &indices, ntris), 1);
        const t_vertex *v = static_cast<const t_vertex *>(verts);
        // Copies nverts vertices and 3 * ntris indices before DeleteTris releases the buffers.
        mesh->vertices.assign(v, v + nverts);
        mesh->indices.assign(indices, indices + 3 * ntris);
        walk.DeleteTris(verts, indices);
    }
    return result;
}

void ExpectCounterClockwise(const t_mesh &mesh)
{
    for (int t = 0; t < mesh.Triangles(); ++t)
        EXPECT_GT(mesh.Area(t), 0.0) << "triangle " << t;
}

// A 100 by 100 square listed counter-clockwise.
const WalkPoints kWalkSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};

TEST(SideWalkClosed, SquareGetsABevelledBorderFadingToZero)
{
    CSideWalk walk;
    t_mesh mesh;
    // Width 40 puts the outer edge 40 beyond each side, giving 180 by 180. Each bevelled corner
    // cuts off a 40 by 40 right triangle of area 800, so the area is 32400 - 3200. The four
    // corners carry weight 1, and each corner has two weight-0 offsets, giving eight.
    ASSERT_EQ(BuildWalk(walk, kWalkSquare, 1, 40, 20, &mesh), 1);
    EXPECT_NEAR(mesh.TotalArea(), 180.0 * 180.0 - 4 * 800.0, 0.01);
    ExpectCounterClockwise(mesh);
    EXPECT_EQ(mesh.WithWeight(1.0f), 4u);
    EXPECT_EQ(mesh.WithWeight(0.0f), 8u);
    EXPECT_EQ(mesh.vertices.size(), 12u);
    for (const auto &[w, x, y] : mesh.ByWeight()) {
        if (w == 1.0f) {
            // Coordinates are in hundredths, so 10000 stands for 100.
            EXPECT_TRUE((x == 0 || x == 10000) && (y == 0 || y == 10000)) << x << " " << y;
        }
    }
}

TEST(SideWalkClosed, ClockwiseAndSelfCrossingOutlinesUseTheirOuterBoundary)
{
    // Two ways round one square, and an outline whose tail crosses itself at (15, 50),
    // against its counter-clockwise outer boundary.
    WalkPoints clockwise(kWalkSquare.rbegin(), kWalkSquare.rend());
    WalkPoints crossing = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 60}, {30, 40}, {30, 60}, {0, 40}};
    WalkPoints boundary = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 60}, {15, 50}, {0, 40}};
    // Each pair is an input and its reference outline. They are compared by area and by the
    // sorted, weighted vertex list, not by triangle order.
    for (auto pair : {std::make_pair(clockwise, kWalkSquare), std::make_pair(crossing, boundary)}) {
        CSideWalk walk, reference;
        t_mesh mesh, expected;
        ASSERT_EQ(BuildWalk(walk, pair.first, 1, 40, 20, &mesh), 1);
        ASSERT_EQ(BuildWalk(reference, pair.second, 1, 40, 20, &expected), 1);
        EXPECT_NEAR(mesh.TotalArea(), expected.TotalArea(), 0.01);
        EXPECT_EQ(mesh.ByWeight(), expected.ByWeight());
        ExpectCounterClockwise(mesh);
    }
}

TEST(SideWalkClosed, RightAngleCornersGetTwoOffsetsOtherCornersOne)
{
    // An L: five convex right angles and one reflex corner (at 50, 50).
    WalkPoints shape = {{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, 100}, {0, 100}};
    CSideWalk walk;
    t_mesh mesh;
    // Each of the five convex right angles gives two zero-weight offsets and the reflex corner
    // gives one, so 11.
    ASSERT_EQ(BuildWalk(walk, shape, 1, 10, 0, &mesh), 1);
    EXPECT_EQ(mesh.WithWeight(0.0f), 5u * 2 + 1);
    ExpectCounterClockwise(mesh);
    // An obtuse convex corner gets one.
    WalkPoints obtuse = {{0, 0}, {100, 0}, {150, 50}, {0, 50}};
    // The obtuse shape is only required to build. BuildWalk replaces the mesh contents instead of
    // adding to them.
    ASSERT_EQ(BuildWalk(walk, obtuse, 1, 10, 0, &mesh), 1);
}

TEST(SideWalkOpen, StraightLineIsASolidBoxInAFade)
{
    CSideWalk walk;
    t_mesh mesh;
    // The band reaches 10 + 2 on each side and 2 past each end, so it is 104 by 24. The weight-1
    // triangles cover only the 100 by 20 core.
    ASSERT_EQ(BuildWalk(walk, {{0, 0}, {100, 0}}, 0, 10, 2, &mesh), 1);
    EXPECT_NEAR(mesh.TotalArea(), 104.0 * 24.0, 0.01);
    double solid = 0;
    for (int t = 0; t < mesh.Triangles(); ++t) {
        bool allOne = true;
        for (int k = 0; k < 3; ++k)
            allOne = allOne && mesh.vertices[mesh.indices[3 * t + k]].w == 1.0f;
        if (allOne)
            solid += mesh.Area(t);
    }
    EXPECT_NEAR(solid, 100.0 * 20.0, 0.01);
    ExpectCounterClockwise(mesh);
}

// How many triangles hold each sample point strictly inside.
int MostCover(const t_mesh &mesh, double x0, double y0, double x1, double y1)
{
    // The sampling steps are 0.71 and 0.73. The 1e-9 margin means a sample on a shared side counts
    // for neither triangle, so any count above 1 means two triangles overlap. The margin assumes
    // counter-clockwise triangles, which each caller checks first.
    int most = 0;
    for (double y = y0; y <= y1; y += 0.73) {
        for (double x = x0; x <= x1; x += 0.71) {
            int cover = 0;
            for (int t = 0; t < mesh.Triangles(); ++t) {
                bool inside = true;
                for (int k = 0; k < 3; ++k) {
                    const t_vertex &a = mesh.vertices[mesh.indices[3 * t + k]];
                    const t_vertex &b = mesh.vertices[mesh.indices[3 * t + (k + 1) % 3]];
                    inside = inside && (double(b.x) - a.x) * (y - a.y) - (x - a.x) * (double(b.y) - a.y) > 1e-9;
                }
                cover += inside;
            }
            most = std::max(most, cover);
        }
    }
    return most;
}

// Width 5 and fade 3 give a band reach of 8. The sample box from -12 to 135 by -50 to 75 contains
// every line plus that reach.
TEST(SideWalkOpen, AcuteBendsAndZigzagsDoNotOverlap)
{
    const std::vector<WalkPoints> lines = {
        {{0, 0}, {100, 0}, {20, 30}},                      // acute bend to the left
        {{0, 0}, {100, 0}, {20, -30}},                     // and to the right
        {{0, 0}, {60, 0}, {60, 60}, {0, 60}, {0, 10}},      // right angles, nearly closed
        {{0, 0}, {30, 40}, {60, 0}, {90, 40}, {120, 0}},    // zigzag
    };
    for (const WalkPoints &line : lines) {
        CSideWalk walk;
        t_mesh mesh;
        ASSERT_EQ(BuildWalk(walk, line, 0, 5, 3, &mesh), 1);
        ExpectCounterClockwise(mesh);
        EXPECT_LE(MostCover(mesh, -12, -50, 135, 75), 1);
        EXPECT_GT(mesh.TotalArea(), 0.0);
    }
}

TEST(SideWalk, BadInputsFail)
{
    // NaN width must fail like a zero or negative width.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct t_case {
        const char *what;
        WalkPoints points;
        int mode;
        float width;
    } cases[] = {
        {"one point", {{0, 0}}, 1, 10},
        {"one point, open", {{0, 0}}, 0, 10},
        {"zero width", kWalkSquare, 1, 0},
        {"negative width", {{0, 0}, {10, 0}}, 0, -1},
        {"width not a number", kWalkSquare, 1, nan},
        {"collinear outline", {{0, 0}, {50, 0}, {100, 0}}, 1, 10},
        {"outline of two points", {{0, 0}, {100, 0}}, 1, 10},
        {"polyline of one place", {{1.001f, 2}, {1.009f, 2.004f}, {1.0f, 2.0f}}, 0, 10},
        {"outline off the grid", {{0, 0}, {3e4f, 0}, {3e4f, 3e4f}}, 1, 10},
        {"polyline off the grid", {{0, 0}, {3e6f, 0}}, 0, 10},
    };
    for (const t_case &c : cases) {
        CSideWalk walk;
        // Silences the debug output that the failing inputs write.
        CDebugCapture quiet;
        EXPECT_EQ(BuildWalk(walk, c.points, c.mode, c.width, 2, nullptr), 0) << c.what;
    }
}

// A failed SetData keeps the mesh already built, so GetTris still returns the square's triangle
// count.
TEST(SideWalk, TooFewPointsLeavesTheLastMeshInPlace)
{
    CSideWalk walk;
    t_mesh before, after;
    ASSERT_EQ(BuildWalk(walk, kWalkSquare, 1, 40, 20, &before), 1);
    WalkPoints one = {{5, 5}};
    EXPECT_EQ(walk.SetData(one.data(), 1, 8, 1, 40, 20), 0);
    void *verts = nullptr;
    int *indices = nullptr;
    int nverts = 0, ntris = 0;
    ASSERT_EQ(walk.GetTris(&verts, nverts, &indices, ntris), 1);
    EXPECT_EQ(ntris, before.Triangles());
    walk.DeleteTris(verts, indices);
}

TEST(SideWalk, StrideSkipsTheCallersOtherFields)
{
    struct t_record {
        float x, y, z, extra;
    } records[] = {{0, 0, 7, 7}, {100, 0, 7, 7}, {100, 100, 7, 7}, {0, 100, 7, 7}};
    CSideWalk walk;
    // Stride 16 makes SetData read x and y at the start of each record and skip z and extra. The
    // 12 vertices match the plain square case.
    ASSERT_EQ(walk.SetData(records, 4, sizeof(t_record), 1, 40, 20), 1);
    void *verts = nullptr;
    int *indices = nullptr;
    int nverts = 0, ntris = 0;
    ASSERT_EQ(walk.GetTris(&verts, nverts, &indices, ntris), 1);
    EXPECT_EQ(nverts, 12);
    walk.DeleteTris(verts, indices);
}

// Points the helpers at a polyline or outline of the test's own.
class CSideWalkProbe : public CSideWalk {
public:
    // Keeps a pointer into the caller's vector, so the vector must stay alive and unresized while
    // the helpers run.
    void Use(WalkPoints &points, int mode, float width, float width2)
    {
        m_points = points.data();
        m_count = static_cast<int>(points.size());
        m_stride = 8;
        m_mode = mode;
        m_width = width;
        m_width2 = width2;
    }
};

TEST(SideWalkGeometry, HelpersFollowTheSegmentAddressing)
{
    CSideWalkProbe walk;
    // RoundNumber cuts toward zero at two decimals: 1.239 becomes 1.23 and -1.239 becomes -1.23.
    EXPECT_FLOAT_EQ(walk.RoundNumber(1.239f), 1.23f);
    EXPECT_FLOAT_EQ(walk.RoundNumber(-1.239f), -1.23f);
    float p[2] = {0, 0}, d[2] = {1, 0}, q[2] = {5, -5}, e[2] = {0, 1}, out[2];
    // Lines are given as a point and a direction. The x-axis and the vertical line through (5, -5)
    // meet at (5, 0). Direction (1, 0.0005), almost parallel to (1, 0), gets 0.
    ASSERT_EQ(walk.LineIntersection(p, d, q, e, out), 1);
    EXPECT_FLOAT_EQ(out[0], 5.0f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    float almost[2] = {1, 0.0005f};
    EXPECT_EQ(walk.LineIntersection(p, d, q, almost, out), 0);

    // Closed, segments wrap round; open, they clamp to the ends.
    WalkPoints square = kWalkSquare;
    walk.Use(square, 1, 10, 2);
    float v[2];
    // In closed mode, segment -1 wraps to the last side, (0,100) to (0,0), giving (0, -100).
    // Segment 4 wraps to side 0, giving (100, 0).
    walk.Vector(-1, v);
    EXPECT_FLOAT_EQ(v[0], 0);
    EXPECT_FLOAT_EQ(v[1], -100);
    walk.Vector(4, v);
    EXPECT_FLOAT_EQ(v[0], 100);
    EXPECT_EQ(walk.PointReflex(1), 1);
    int k = 0;
    float corner[4];
    walk.InPoints(0, 0, corner, k);
    EXPECT_EQ(k, 2);
    EXPECT_FLOAT_EQ(corner[0], -10);  // off the side from (0, 100): to the left
    EXPECT_FLOAT_EQ(corner[1], 0);
    EXPECT_FLOAT_EQ(corner[2], 0);    // off the bottom side: below
    EXPECT_FLOAT_EQ(corner[3], -10);

    WalkPoints line = {{0, 0}, {100, 0}, {100, 50}};
    walk.Use(line, 0, 10, 2);
    // In open mode, segment 5 clamps to the last segment, (100,0) to (100,50).
    walk.Vector(5, v);
    EXPECT_FLOAT_EQ(v[1], 50);
    float box[6][2];
    // Six points around segment 0 at half-width 10: below from (0,0) to (100,0), then above and
    // back. Width 0 fails.
    ASSERT_EQ(walk.LinePoints(0, box, 10), 1);
    const float expected[6][2] = {{0, 0}, {0, -10}, {100, -10}, {100, 0}, {100, 10}, {0, 10}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(box[i][0], expected[i][0]) << i;
        EXPECT_FLOAT_EQ(box[i][1], expected[i][1]) << i;
    }
    EXPECT_EQ(walk.LinePoints(0, box, 0), 0);
    // The fade box reaches w2 further out and, at the polyline's start, w2 back.
    ASSERT_EQ(walk.LinePoints2(0, box, 10, 2), 1);
    EXPECT_FLOAT_EQ(box[1][0], -2);
    EXPECT_FLOAT_EQ(box[1][1], -12);
    EXPECT_FLOAT_EQ(box[2][0], 100);  // not the last segment: no extension
    ASSERT_EQ(walk.LinePoints2(1, box, 10, 2), 1);
    EXPECT_FLOAT_EQ(box[2][1], 52);   // the last one reaches past its end
    EXPECT_EQ(walk.PointReflex(1), 1);
    ASSERT_EQ(walk.LineCorner(1, 0, box), 1);
    WalkPoints straight = {{0, 0}, {50, 0}, {100, 0}};
    walk.Use(straight, 0, 10, 2);
    EXPECT_EQ(walk.LineCorner(1, 0, box), 0);  // no bend: the chord has no length
    // A repeated point makes segment 0 zero length, and both box builders reject it.
    WalkPoints doubled = {{0, 0}, {0, 0}, {10, 0}};
    walk.Use(doubled, 0, 10, 2);
    EXPECT_EQ(walk.LinePoints(0, box, 10), 0);
    EXPECT_EQ(walk.LinePoints2(0, box, 10, 2), 0);
}

}  // namespace
