// The ray test against a brute-force oracle over every full-resolution triangle.

#include "rgrid_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace {

struct t_hit {
    bool hit = false;
    double point[3] = {};
};

// The nearest point where the segment meets one of the eight triangles around any
// finest node centre, each vertex at its sample's height; in double precision, with
// no tolerance.
t_hit Oracle(CRegularGridProbe &grid, const float p0[3], const float p1[3])
{
    static const int kRing[9][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    auto vertex = [&grid](int x, int y, double out[3]) {
        out[0] = grid.WorldX(x);
        out[1] = grid.Height(x, y);
        out[2] = grid.WorldZ(y);
    };
    const double d[3] = {static_cast<double>(p1[0]) - p0[0], static_cast<double>(p1[1]) - p0[1],
                         static_cast<double>(p1[2]) - p0[2]};
    double best = 2;
    for (int y = 1; y < grid.N(); y += 2)
        for (int x = 1; x < grid.N(); x += 2) {
            double c[3];
            vertex(x, y, c);
            for (int i = 0; i < 8; ++i) {
                double a[3], b[3];
                vertex(x + kRing[i][0], y + kRing[i][1], a);
                vertex(x + kRing[i + 1][0], y + kRing[i + 1][1], b);
                const double e1[3] = {a[0] - c[0], a[1] - c[1], a[2] - c[2]};
                const double e2[3] = {b[0] - c[0], b[1] - c[1], b[2] - c[2]};
                const double p[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2],
                                     d[0] * e2[1] - d[1] * e2[0]};
                const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
                if (std::fabs(det) < 1e-12)
                    continue;
                const double t[3] = {p0[0] - c[0], p0[1] - c[1], p0[2] - c[2]};
                const double u = (t[0] * p[0] + t[1] * p[1] + t[2] * p[2]) / det;
                const double q[3] = {t[1] * e1[2] - t[2] * e1[1], t[2] * e1[0] - t[0] * e1[2],
                                     t[0] * e1[1] - t[1] * e1[0]};
                const double v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) / det;
                const double along = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
                if (u >= 0 && v >= 0 && u + v <= 1 && along >= 0 && along <= 1 && along < best)
                    best = along;
            }
        }
    t_hit result;
    if (best <= 1) {
        result.hit = true;
        for (int i = 0; i < 3; ++i)
            result.point[i] = p0[i] + best * d[i];
    }
    return result;
}

class RegularGridHit : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.InitCentred(65, kSpacing);
        FillHills(grid, 31, 80);
        grid.UpdateAllBounds();
    }

    // Both forms of the test agree with the oracle on the segment.
    void ExpectAsOracle(const float p0[3], const float p1[3], const std::string &what)
    {
        SCOPED_TRACE(what);
        const t_hit expected = Oracle(grid, p0, p1);
        float hit[3] = {-1, -1, -1};
        ASSERT_EQ(grid.HitTest(p0, p1, 0, hit), expected.hit ? 1 : 0);
        EXPECT_EQ(grid.HitTest(p0, p1, 0), expected.hit ? 1 : 0);
        if (!expected.hit) {
            EXPECT_EQ(hit[0], -1.0f);  // untouched
            return;
        }
        const double distance = std::sqrt(std::pow(hit[0] - expected.point[0], 2) +
                                          std::pow(hit[1] - expected.point[1], 2) +
                                          std::pow(hit[2] - expected.point[2], 2));
        EXPECT_LE(distance, 0.001) << hit[0] << " " << hit[1] << " " << hit[2];
    }

    CRegularGridProbe grid;
};

TEST_F(RegularGridHit, RandomSegmentsAsTheOracle)
{
    std::mt19937 random(32);
    auto uniform = [&random](float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(random() % 1000001) / 1000000.0f;
    };
    const float half = 32 * kSpacing;
    int hits = 0;
    for (int i = 0; i < 60; ++i) {
        const float x = uniform(-half * 1.1f, half * 1.1f), z = uniform(-half * 1.1f, half * 1.1f);
        const float x2 = uniform(-half, half), z2 = uniform(-half, half);
        const float ground = grid.Height(32, 32);
        struct t_segment {
            const char *kind;
            float p0[3], p1[3];
        };
        const float dx = uniform(-1, 1), dz = uniform(-1, 1), length = uniform(10, 100);
        const t_segment segments[] = {
            {"from above", {x, 2000, z}, {x2, -2000, z2}},
            {"from below", {x, -2000, z}, {x2, 2000, z2}},
            {"grazing", {-half * 1.2f, ground + uniform(-50, 150), z}, {half * 1.2f, ground + uniform(-150, 50), z2}},
            {"short", {x2, grid.Height(32 + static_cast<int>(x2 / kSpacing), 32 + static_cast<int>(z2 / kSpacing)) + 30, z2},
             {x2 + dx * length, grid.Height(32, 32) - 30, z2 + dz * length}},
            {"pick", {x, uniform(500, 2500), z}, {x + 99999 * dx * 0.5f, -99999 * 0.5f, z + 99999 * dz * 0.5f}},
        };
        for (const t_segment &s : segments) {
            ExpectAsOracle(s.p0, s.p1, std::string(s.kind) + " " + std::to_string(i));
            hits += grid.HitTest(s.p0, s.p1, 0);
        }
    }
    EXPECT_GT(hits, 150);
}

TEST_F(RegularGridHit, VerticalSegmentsOnNodeCentreLines)
{
    // Every even column and row line inside the grid is some node's centre plane. A
    // segment on it, or up to 0.01 below it, goes whole to the high side and meets the
    // triangles there (0.005 below, within their slack, on their plane's extension).
    struct t_case {
        float offset;
        float slopes;  // tolerance in height per unit of steepest slope around
    };
    const t_case cases[] = {{0.0f, 0.0f}, {-0.005f, 0.005f * 4}, {0.005f, 0.0f}, {-0.02f, 0.0f}};
    for (int line = 2; line < grid.N() - 1; line += 2)
        for (const t_case &c : cases)
            for (int across = 1; across < grid.N() - 1; across += 7) {
                for (bool column : {true, false}) {
                    const float a = grid.WorldX(line) + c.offset, b = grid.WorldZ(across) + 3.0f;
                    const float top[3] = {column ? a : b, 3000, column ? b : a};
                    const float bottom[3] = {top[0], -3000, top[2]};
                    float steepest = 0;
                    for (int i = -1; i <= 1; ++i)
                        for (int j = -1; j <= 2; ++j) {
                            // Around the samples of this line on both sides of the segment.
                            const int x = column ? line + i : across + j, y = column ? across + j : line + i;
                            const int x0 = column ? line : across, y0 = column ? across : line;
                            steepest = std::max(steepest, std::fabs(grid.Height(x, y) - grid.Height(x0, y0)) /
                                                              kSpacing);
                        }
                    SCOPED_TRACE((column ? "column " : "row ") + std::to_string(line) + " " + std::to_string(c.offset));
                    const t_hit expected = Oracle(grid, top, bottom);
                    float hit[3];
                    ASSERT_TRUE(expected.hit);
                    ASSERT_EQ(grid.HitTest(top, bottom, 0, hit), 1);
                    EXPECT_NEAR(hit[1], expected.point[1], 0.001 + c.slopes * steepest);
                }
            }
}

TEST_F(RegularGridHit, EdgeCases)
{
    float hit[3];
    const float ground = grid.Height(32, 32);
    // Straight down through the root's centre plane: the pick through the screen centre
    // of a camera at x = 0 looking along z.
    const float top[3] = {0, 3000, 0}, bottom[3] = {0, -3000, 0};
    ASSERT_EQ(grid.HitTest(top, bottom, 0, hit), 1);
    EXPECT_NEAR(hit[1], ground, 0.001);
    const float eye[3] = {0, 2000, -3000}, ahead[3] = {0, -2000, 3000};
    ExpectAsOracle(eye, ahead, "camera at x = 0 looking along z");

    // Ending above the ground, though the extension would meet it.
    const float shortOfIt[3] = {0, ground + 1, 0};
    EXPECT_EQ(grid.HitTest(top, shortOfIt, 0), 0);
    // No length, on the surface or not.
    const float onGround[3] = {0, ground, 0};
    EXPECT_EQ(grid.HitTest(onGround, onGround, 0, hit), 0);
    EXPECT_EQ(grid.HitTest(top, top, 0), 0);
    // Beside the grid, and parallel to each axis outside it.
    const float besideTop[3] = {5000, 3000, 0}, besideBottom[3] = {5000, -3000, 0};
    EXPECT_EQ(grid.HitTest(besideTop, besideBottom, 0), 0);
    const float farLeft[3] = {-9000, ground, 100}, farRight[3] = {-5000, ground, 100};
    EXPECT_EQ(grid.HitTest(farLeft, farRight, 0), 0);
    const float alongZ0[3] = {100, ground, -9000}, alongZ1[3] = {100, ground, -4000};
    EXPECT_EQ(grid.HitTest(alongZ0, alongZ1, 0), 0);
    // Heights past the node records' range still give boxes that hold them.
    grid.Height(33, 33) = 50000.0f;
    grid.UpdateAllBounds();
    const float high[3] = {grid.WorldX(33), 60000, grid.WorldZ(33)}, low[3] = {grid.WorldX(33), 40000, grid.WorldZ(33)};
    ASSERT_EQ(grid.HitTest(high, low, 0, hit), 1);
    EXPECT_FLOAT_EQ(hit[1], 50000.0f);
}

}  // namespace
