/*
 * Exercises a vertex grid that writes world positions and normals into caller arrays from a scalar
 * elevation grid. The fixture's Build fills the vertex records and a separate normal array with -7
 * to mark what has not been written, points the elevation view at its own heights vector, and
 * initialises the vertex grid over all three. Tests run RecalcXYZ before RecalcNormals, because
 * normals are computed from the vertex positions. They cover stretching a small elevation grid
 * over more vertices, in-place clamping of rectangles, GetElevation, HitTest, normals at the
 * borders, normal layouts that overlap the positions, and the Init assertions.
 */
#include "SCENE/EGRID/vect_grid.h"

#include "platform/win/debug_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The terrain's vertex record: position, then two further floats (20 bytes).
struct t_test_vertex {
    // The grid writes x, y and z only; s and t let the tests see that the rest of each 20-byte
    // record stays untouched.
    float x, y, z, s, t;
};

// Collects every text passed to CaptureLog while it is the debug sink; it grows with each message
// until cleared.
std::string g_log;

void CaptureLog(const char *text)
{
    g_log += text;
}

// An N x N grid of 20-byte vertices with its normals in an array of their own, over
// an elevation grid of E x E samples. Origin (-100, 5, -200), spacing 10.
class VertexGrid : public ::testing::Test {
protected:
    static constexpr float kSpacing = 10.0f;
    static constexpr float kOrigin[3] = {-100.0f, 5.0f, -200.0f};

    // Tests write into m_heights after Build; the elevation view reads that same memory, so the
    // vector must not be reassigned or resized after Init.
    void Build(int n, int e, float heightScale)
    {
        m_n = n;
        m_vertices.assign(n * n, t_test_vertex{-7.0f, -7.0f, -7.0f, 0.0f, 0.0f});
        m_normals.assign(n * n * 3, -7.0f);
        m_heights.assign(e * e, 0.0f);
        // Elevation samples are packed floats: stride 4 bytes and pitch e * 4.
        m_elevation.Init(m_heights.data(), sizeof(float), e * sizeof(float), e, e);
        float origin[3] = {kOrigin[0], kOrigin[1], kOrigin[2]};
        // The arguments are vertex memory, stride and pitch; normal memory, stride and pitch;
        // vertex counts; spacing; height scale; origin; and the elevation grid. An ASSERT inside
        // this helper returns only from Build, not from the test.
        ASSERT_EQ(m_grid.Init(m_vertices.data(), sizeof(t_test_vertex), n * sizeof(t_test_vertex), m_normals.data(),
                              3 * sizeof(float), n * 3 * sizeof(float), n, n, kSpacing, heightScale, origin,
                              &m_elevation),
                  1);
    }
    void RecalcAll()
    {
        int from[2] = {0, 0};
        // Upper bounds are exclusive, so {n, n} covers every vertex.
        int to[2] = {m_n, m_n};
        m_grid.RecalcXYZ(from, to);
        m_grid.RecalcNormals(from, to);
    }
    // j is the column and i the row, so the index is i * n + j.
    t_test_vertex &V(int j, int i) { return m_vertices[i * m_n + j]; }
    const float *N(int j, int i) { return &m_normals[(i * m_n + j) * 3]; }
    float WorldX(float gridX) { return kOrigin[0] + gridX * kSpacing; }
    float WorldZ(float gridZ) { return kOrigin[2] + gridZ * kSpacing; }

    int m_n = 0;
    std::vector<t_test_vertex> m_vertices;
    std::vector<float> m_normals;
    std::vector<float> m_heights;
    CScalarGrid<float> m_elevation;
    CVectGrid m_grid;
};

TEST_F(VertexGrid, PositionsFollowTheStretchedElevation)
{
    // A 3 x 3 plane 2u + 3v stretched over 5 x 5 vertices: vertex (j, i) samples
    // (j / 2, i / 2), so its height is j + 1.5 i, scaled by 2.
    Build(5, 3, 2.0f);
    // Vertex (4, 2) samples (2, 1): 2 * 2 + 3 * 1 = 7, times 2 is 14, plus the origin's 5 gives
    // 19.
    for (int v = 0; v < 3; ++v)
        for (int u = 0; u < 3; ++u)
            m_heights[v * 3 + u] = 2.0f * u + 3.0f * v;
    RecalcAll();
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            SCOPED_TRACE(testing::Message() << "vertex " << j << "," << i);
            EXPECT_FLOAT_EQ(V(j, i).x, WorldX(static_cast<float>(j)));
            EXPECT_FLOAT_EQ(V(j, i).z, WorldZ(static_cast<float>(i)));
            EXPECT_FLOAT_EQ(V(j, i).y, kOrigin[1] + 2.0f * (j + 1.5f * i));
            EXPECT_EQ(V(j, i).s, 0.0f);  // the rest of the record is left alone
        }
    }
}

TEST_F(VertexGrid, RectanglesAreClampedInTheCallersArrays)
{
    Build(5, 5, 1.0f);
    int from[2] = {-2, 3};
    int to[2] = {2, 20};
    // The rectangle is clamped in the caller's arrays: x from -2 becomes 0 and y up to 20 becomes
    // 5. Only columns 0 to 1 of rows 3 to 4 are written, since the bounds stay exclusive.
    m_grid.RecalcXYZ(from, to);
    EXPECT_EQ(from[0], 0);
    EXPECT_EQ(from[1], 3);
    EXPECT_EQ(to[0], 2);
    EXPECT_EQ(to[1], 5);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(V(j, i).x != -7.0f, j < 2 && i >= 3) << j << "," << i;

    // Wholly outside: the arrays keep their values and nothing is written.
    int outFrom[2] = {5, -4};
    int outTo[2] = {9, 9};
    // With from x at 5, equal to n, the rectangle is empty, and the arrays are returned unchanged,
    // even the out-of-range -4.
    m_grid.RecalcXYZ(outFrom, outTo);
    m_grid.RecalcNormals(outFrom, outTo);
    EXPECT_EQ(outFrom[0], 5);
    EXPECT_EQ(outFrom[1], -4);
    EXPECT_EQ(outTo[1], 9);
    EXPECT_EQ(m_normals, std::vector<float>(5 * 5 * 3, -7.0f));
}

TEST_F(VertexGrid, ElevationInterpolatesThePlaneAndHoldsAtTheFarEdges)
{
    Build(5, 5, 1.0f);
    for (int v = 0; v < 5; ++v)
        for (int u = 0; u < 5; ++u)
            m_heights[v * 5 + u] = 2.0f * u + 3.0f * v;
    RecalcAll();
    // Bilinear interpolation reproduces a plane exactly, e.g. (1.25, 2.5) gives 5 + 2.5 + 7.5 =
    // 15.
    auto plane = [](float gx, float gz) { return kOrigin[1] + 2.0f * gx + 3.0f * gz; };
    struct Case {
        float gx, gz, expected;
    };
    const Case cases[] = {
        {0.0f, 0.0f, plane(0.0f, 0.0f)},
        {1.25f, 2.5f, plane(1.25f, 2.5f)},
        {3.75f, 0.5f, plane(3.75f, 0.5f)},
        {4.0f, 4.0f, plane(4.0f, 4.0f)},     // the last vertex
        {4.5f, 2.0f, plane(4.0f, 2.0f)},     // beyond the last column: its height
        {2.0f, 4.75f, plane(2.0f, 4.0f)},    // beyond the last row
        {4.5f, 4.5f, plane(4.0f, 4.0f)},
        {5.0f, 1.0f, 0.0f},                  // off the grid
        {1.0f, 5.5f, 0.0f},
        {-1.5f, 1.0f, 0.0f},
        {1.0f, -3.0f, 0.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "grid point " << c.gx << "," << c.gz);
        EXPECT_NEAR(m_grid.GetElevation(WorldX(c.gx), WorldZ(c.gz)), c.expected, 1e-4);
    }
    EXPECT_EQ(m_grid.GetElevation(1e30f, -1e30f), 0.0f);
    // Non-finite or huge coordinates also give 0.
    EXPECT_EQ(m_grid.GetElevation(NAN, 0.0f), 0.0f);
}

TEST_F(VertexGrid, RaysFindTheCellTheyMeetFromAbove)
{
    Build(5, 5, 1.0f);  // flat at the origin's height, 5
    RecalcAll();
    struct Case {
        const char *name;
        float from[3], to[3];
        int hit, cellX, cellY;
    };
    const float x0 = kOrigin[0], z0 = kOrigin[2];
    const Case cases[] = {
        {"straight down", {x0 + 23, 100, z0 + 14}, {x0 + 23, 0, z0 + 14}, 1, 2, 1},
        {"slanting along x", {x0 + 2, 35, z0 + 15}, {x0 + 3, 34, z0 + 15}, 1, 3, 1},
        {"entering from outside", {x0 - 20, 26, z0 + 32}, {x0, 16, z0 + 32}, 1, 2, 3},
        {"slanting along z", {x0 + 12, 45, z0 - 5}, {x0 + 12, 25, z0 + 5}, 1, 1, 1},
        {"from below", {x0 + 23, -100, z0 + 14}, {x0 + 23, 0, z0 + 14}, 0, -1, -1},
        {"beside the grid", {x0 - 30, 100, z0 + 14}, {x0 - 30, 0, z0 + 14}, 0, -1, -1},
        {"no length", {x0 + 23, 50, z0 + 14}, {x0 + 23, 50, z0 + 14}, 0, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        float from[3] = {c.from[0], c.from[1], c.from[2]};
        float to[3] = {c.to[0], c.to[1], c.to[2]};
        int cellX = 99, cellY = 99;
        // The cell indices start at 99 so the test can see that HitTest always writes them.
        EXPECT_EQ(m_grid.HitTest(from, to, cellX, cellY), c.hit);
        EXPECT_EQ(cellX, c.cellX);
        EXPECT_EQ(cellY, c.cellY);
        if (c.hit) {
            // Overwritten with the ends in grid units.
            EXPECT_GE(from[0], 0.0f);
            EXPECT_LE(from[0], 5.0f);
            EXPECT_NE(to[1], c.to[1]);
        }
    }
}

TEST_F(VertexGrid, NormalsFromTheNeighbours)
{
    // A plane rising one unit per unit along x: each x pair adds (-1, 1) / sqrt 2,
    // each z pair (0, 1), so a vertex with both pairs of neighbours (rows 2 and 3:
    // row 0 never serves) gets (-sin 22.5, cos 22.5, 0).
    Build(5, 5, 10.0f);
    for (int v = 0; v < 5; ++v)
        for (int u = 0; u < 5; ++u)
            m_heights[v * 5 + u] = static_cast<float>(u);
    RecalcAll();
    const float s = std::sin(M_PI / 8.0), c = std::cos(M_PI / 8.0);
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            SCOPED_TRACE(testing::Message() << "vertex " << j << "," << i);
            const float *n = N(j, i);
            // Every normal must have unit length, and the plane leaves the z component at 0
            // everywhere; the exact value is checked only where both pairs exist, because row 1's
            // z pair would need row 0 and row 4 has no row below.
            EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-5);
            if (j > 0 && j < 4 && i >= 2 && i < 4) {
                EXPECT_NEAR(n[0], -s, 1e-5);
                EXPECT_NEAR(n[1], c, 1e-5);
            }
            EXPECT_NEAR(n[2], 0.0f, 1e-6);
        }
    }
}

TEST_F(VertexGrid, RowZeroNeverServesAsANeighbour)
{
    Build(4, 4, 1.0f);
    RecalcAll();
    // Positions are edited directly and only normals are recomputed, which shows that
    // RecalcNormals reads the vertex y values rather than the elevation grid.
    for (int j = 0; j < 4; ++j)
        V(j, 0).y = 1000.0f;
    int from[2] = {0, 0};
    int to[2] = {4, 4};
    m_grid.RecalcNormals(from, to);
    for (int j = 0; j < 4; ++j) {
        EXPECT_FLOAT_EQ(N(j, 1)[1], 1.0f) << "row 1 looks only at row 2";
        // Row 0 uses row 1 (5 against 1000), so its normal leans well away from straight up.
        EXPECT_LT(N(j, 0)[1], 0.95f) << "row 0 looks at row 1";
    }
}

TEST_F(VertexGrid, SingleVertexPointsUp)
{
    Build(1, 1, 1.0f);
    m_heights[0] = 3.0f;
    RecalcAll();
    // 5 from the origin plus 3 times height scale 1 gives 8.
    EXPECT_FLOAT_EQ(V(0, 0).y, 8.0f);
    // With no neighbours at all the normal is straight up.
    EXPECT_EQ(N(0, 0)[0], 0.0f);
    EXPECT_EQ(N(0, 0)[1], 1.0f);
    EXPECT_EQ(N(0, 0)[2], 0.0f);
}

TEST(VertexGridLayout, NormalsThatWouldCoverPositionsAreNotWritten)
{
    // The editor's layout: normals 12 bytes into 20-byte vertices, so a normal's
    // third float is the next vertex's x.
    const int n = 4;
    std::vector<t_test_vertex> vertices(n * n);
    for (int i = 0; i < n * n; ++i)
        vertices[i] = t_test_vertex{i * 1.0f, i * 0.5f, i * 2.0f, 11.0f, 12.0f};
    CScalarGrid<float> heights;
    // The height view reads each vertex's own y field.
    heights.Init(&vertices[0].y, sizeof(t_test_vertex), n * sizeof(t_test_vertex), n, n);
    float origin[3] = {0.0f, 0.0f, 0.0f};
    CVectGrid grid;
    // Init accepts this layout; the refusal comes only when RecalcNormals runs.
    ASSERT_EQ(grid.Init(vertices.data(), 20, n * 20, &vertices[0].s, 20, n * 20, n, n, 1.0f, 1.0f, origin, &heights),
              1);
    const std::vector<t_test_vertex> before = vertices;

    g_log.clear();
    // SetDebugSink returns the previous sink, which is restored before the checks so that later
    // output goes where it went before.
    platform::DebugSink previous = platform::SetDebugSink(CaptureLog);
    int from[2] = {0, 0};
    int to[2] = {n, n};
    grid.RecalcNormals(from, to);
    platform::SetDebugSink(previous);

    // No byte of any record may change, neither positions nor s and t.
    EXPECT_EQ(std::memcmp(vertices.data(), before.data(), vertices.size() * sizeof(t_test_vertex)), 0);
    EXPECT_NE(g_log.find("RecalcNormals"), std::string::npos);
}

TEST(VertexGridLayout, NormalsBehindThePositionInTheSameRecordAreWritten)
{
    struct t_wide_vertex {
        float position[3];
        float normal[3];
    };
    t_wide_vertex vertices[2 * 2] = {};
    for (int i = 0; i < 4; ++i) {
        vertices[i].position[0] = static_cast<float>(i % 2);
        vertices[i].position[2] = static_cast<float>(i / 2);
    }
    CScalarGrid<float> heights;
    // Each record is 24 bytes with the normal directly after the position, so no normal reaches
    // into another vertex.
    heights.Init(&vertices[0].position[1], sizeof(t_wide_vertex), 2 * sizeof(t_wide_vertex), 2, 2);
    float origin[3] = {0.0f, 0.0f, 0.0f};
    CVectGrid grid;
    grid.Init(vertices, sizeof(t_wide_vertex), 2 * sizeof(t_wide_vertex), vertices[0].normal, sizeof(t_wide_vertex),
              2 * sizeof(t_wide_vertex), 2, 2, 1.0f, 1.0f, origin, &heights);
    int from[2] = {0, 0};
    int to[2] = {2, 2};
    grid.RecalcNormals(from, to);
    for (const t_wide_vertex &v : vertices)
        EXPECT_FLOAT_EQ(v.normal[1], 1.0f);
    // The last vertex keeps its x of 1: writing the normal did not touch the positions.
    EXPECT_FLOAT_EQ(vertices[3].position[0], 1.0f);
}

TEST(VertexGridDeathTest, InitNeedsEveryPointer)
{
    float memory[3] = {};
    float origin[3] = {};
    CScalarGrid<float> heights;
    CVectGrid grid;
    // A null vertex pointer, a null normal pointer and a null elevation grid must each end the
    // child process with code 255.
    EXPECT_EXIT(grid.Init(nullptr, 12, 12, memory, 12, 12, 1, 1, 1.0f, 1.0f, origin, &heights),
                testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(grid.Init(memory, 12, 12, nullptr, 12, 12, 1, 1, 1.0f, 1.0f, origin, &heights),
                testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(grid.Init(memory, 12, 12, memory, 12, 12, 1, 1, 1.0f, 1.0f, origin, nullptr),
                testing::ExitedWithCode(255), "ASSERTION failed");
}

}  // namespace
