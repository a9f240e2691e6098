/*
 * Checks InterpolateSurface, which gives a point and a unit normal for fractional column and row
 * coordinates, against the vertex array and GetHeight. MakeTerrain builds 65 vertices a side, 2
 * apart, so column c lies at x = -64 + 2c. Bumps gives ground that slopes both ways. When the last
 * argument is 0 the normal is straight up even over bumps. Coordinates of 64 or more, negative
 * ones and NaN end the process with code 255.
 */
#include "grid_fixture.h"

#include <cmath>

namespace {

// Sines along x and z plus a product term tilt the ground in both directions, so a wrong neighbour
// or axis in the normal shows up.
float Bumps(float x, float z)
{
    return 3.0f * std::sin(x * 0.3f) + 2.0f * std::cos(z * 0.17f) + 0.05f * x * z;
}

}  // namespace

TEST_F(GridBlockTest, SurfaceNormalsAreUpOnFlatGroundOrWithoutHeightScale)
{
    // Every height is 7, so the normal must be exactly up at every scale, 0 included.
    MakeTerrain(65, 2.0f, [](float, float) { return 7.0f; });
    float point[3], normal[3];
    for (float scale : {1.0f, 3.0f, 0.0f}) {
        m_block->InterpolateSurface(10.25f, 31.5f, point, normal, scale);
        EXPECT_FLOAT_EQ(point[1], 7.0f);
        EXPECT_EQ(normal[0], 0.0f);
        EXPECT_FLOAT_EQ(normal[1], 1.0f);
        EXPECT_EQ(normal[2], 0.0f);
    }
    MakeTerrain(65, 2.0f, Bumps);
    for (auto [c, r] : {std::pair{0.0f, 0.0f}, {5.7f, 12.2f}, {63.5f, 63.9f}}) {
        m_block->InterpolateSurface(c, r, point, normal, 0.0f);
        EXPECT_NEAR(normal[0], 0.0f, 1e-6);
        EXPECT_NEAR(normal[1], 1.0f, 1e-6);
        EXPECT_NEAR(normal[2], 0.0f, 1e-6);
    }
}

TEST_F(GridBlockTest, SurfaceAtAVertexIsTheVertexAndItsNormal)
{
    MakeTerrain(65, 2.0f, Bumps);
    const t_grid_vertex *v = m_block->GetVertices();
    float point[3], normal[3];
    // Whole coordinates c = 1, r = 5 land on vertex 5*65+1 of the row-major array with 65 vertices
    // a row, and the point must equal that vertex exactly.
    m_block->InterpolateSurface(1.0f, 5.0f, point, normal, 1.0f);
    EXPECT_EQ(point[0], v[5 * 65 + 1].x);
    EXPECT_EQ(point[1], v[5 * 65 + 1].y);
    EXPECT_EQ(point[2], v[5 * 65 + 1].z);
    // A vertex in column 1 builds its normal without its column-0 neighbour.
    const float *here = &v[5 * 65 + 1].x, *right = &v[5 * 65 + 2].x, *up = &v[6 * 65 + 1].x, *down = &v[4 * 65 + 1].x;
    float expected[3] = {0, 0, 0};
    auto add = [&](float a0, float a1, float a2) {
        expected[0] += a0;
        expected[1] += a1;
        expected[2] += a2;
    };
    // v x e (next in row), e x u (next in column), u x e (previous in column), with u = x, v = z.
    float e[3] = {right[0] - here[0], right[1] - here[1], right[2] - here[2]};
    // e = right - here; v x e with v = (0,0,1) gives (-e_y, e_x, 0).
    add(-e[1], e[0], 0.0f);
    float f[3] = {up[0] - here[0], up[1] - here[1], up[2] - here[2]};
    // e x u with u = (1,0,0) gives (0, f_z, -f_y).
    add(0.0f, f[2], -f[1]);
    float g[3] = {down[0] - here[0], down[1] - here[1], down[2] - here[2]};
    // u x g gives (0, -g_z, g_y); the three products are summed without normalising, so longer
    // edges weigh more.
    add(0.0f, -g[2], g[1]);
    const float length = std::sqrt(expected[0] * expected[0] + expected[1] * expected[1] + expected[2] * expected[2]);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(normal[i], expected[i] / length, 1e-5) << i;
}

TEST_F(GridBlockTest, SurfacePointLiesOnTheGroundOfGetHeight)
{
    MakeTerrain(65, 2.0f, Bumps);
    float point[3], normal[3];
    // The points lie on either side of a cell's diagonals and near the far edges, where the
    // interpolation and GetHeight must agree.
    for (auto [c, r] : {std::pair{0.0f, 0.0f}, {3.25f, 7.75f}, {3.75f, 7.25f}, {3.5f, 7.5f}, {62.99f, 0.01f},
                        {40.0f, 63.5f}}) {
        m_block->InterpolateSurface(c, r, point, normal, 1.0f);
        // x = -64 + 2c centres the 128-unit grid; for example c = 3.25 gives -57.5.
        EXPECT_NEAR(point[0], -64.0f + 2.0f * c, 1e-4);
        EXPECT_NEAR(point[2], -64.0f + 2.0f * r, 1e-4);
        EXPECT_NEAR(point[1], m_block->GetHeight(point[0], point[2]), 1e-4) << c << ", " << r;
        EXPECT_NEAR(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2], 1.0f, 1e-5);
    }
}

TEST_F(GridBlockTest, SurfaceOutsideTheGridIsAProgrammingError)
{
    MakeTerrain(65, 2.0f, Bumps);
    float point[3], normal[3];
    // 64.0 is refused even though it is the column of the last vertex.
    for (auto [c, r] : {std::pair{64.0f, 0.0f}, {0.0f, 64.0f}, {-0.5f, 3.0f}, {NAN, 3.0f}})
        EXPECT_EXIT(m_block->InterpolateSurface(c, r, point, normal, 1.0f), ::testing::ExitedWithCode(255), "")
            << c << ", " << r;
}
