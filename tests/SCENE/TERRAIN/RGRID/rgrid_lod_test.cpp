// The level of detail: which nodes are refined, which fans they draw, and the heights the
// drawn vertices morph between.

#include "rgrid_probe.h"
#include "support/recording_draw_sink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

struct t_point {
    int x, y;
    friend std::ostream &operator<<(std::ostream &out, const t_point &p) { return out << "(" << p.x << ", " << p.y << ")"; }
    bool operator<(const t_point &o) const { return x != o.x ? x < o.x : y < o.y; }
    bool operator==(const t_point &o) const { return x == o.x && y == o.y; }
};

// A drawn triangle as grid samples, with its heights.
struct t_triangle {
    t_point corner[3];
    float height[3];
};

std::vector<t_triangle> Triangles(CRegularGridProbe &grid, const CRecordingDrawSink &sink)
{
    std::vector<float> xyz = sink.Vertices();
    std::vector<t_triangle> triangles(xyz.size() / 9);
    for (size_t i = 0; i < xyz.size() / 3; ++i) {
        const float *p = &xyz[i * 3];
        t_triangle &t = triangles[i / 3];
        t.corner[i % 3] = {static_cast<int>(std::lround((p[0] - grid.Origin()[0]) / grid.Spacing())),
                           static_cast<int>(std::lround((p[2] - grid.Origin()[2]) / grid.Spacing()))};
        t.height[i % 3] = p[1];
    }
    return triangles;
}

// The triangles with a corner at the sample, each as its corners from there on.
std::vector<std::vector<t_point>> Around(const std::vector<t_triangle> &triangles, t_point centre)
{
    std::vector<std::vector<t_point>> found;
    for (const t_triangle &t : triangles)
        for (int i = 0; i < 3; ++i)
            if (t.corner[i] == centre)
                found.push_back({t.corner[i], t.corner[(i + 1) % 3], t.corner[(i + 2) % 3]});
    std::sort(found.begin(), found.end());
    return found;
}

class RegularGridLod : public ::testing::Test {
protected:
    void SetUp() override { grid.InitCentred(65, 40.0f); }

    // Refines the chain of nodes from the root along the children given.
    t_point RefineChain(const std::vector<int> &children)
    {
        t_point node = {grid.Root(), grid.Root()};
        int h = grid.Root();
        grid.SetLod(node.x, node.y, 200);
        for (int child : children) {
            static const int kStep[4][2] = {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
            h /= 2;
            node = {node.x + kStep[child][0] * h, node.y + kStep[child][1] * h};
            grid.SetLod(node.x, node.y, 200);
        }
        return node;
    }

    CRegularGridProbe grid;
    CRecordingDrawSink sink;
};

TEST_F(RegularGridLod, FarCameraAfterInitDrawsOneRing)
{
    FillHills(grid, 11, 50);
    grid.UpdateAllBounds();
    grid.SetLodThresholds(8.0f, 10.0f);
    const float far[3] = {0.0f, 1.0e9f, 0.0f};
    ASSERT_EQ(grid.Render(&sink, far, nullptr, 0), 1);
    EXPECT_EQ(grid.Lod(32, 32), 0);
    std::vector<t_triangle> triangles = Triangles(grid, sink);
    ASSERT_EQ(triangles.size(), 8u);
    // Corners at their heights; the border midpoints on the line between their corners
    // (factor 0) and the centre on the diagonal through quadrant 0's parent fan.
    const std::vector<t_point> rim = {{0, 32}, {0, 0}, {32, 0}, {64, 0}, {64, 32}, {64, 64}, {32, 64}, {0, 64}};
    for (size_t i = 0; i < 8; ++i) {
        const t_triangle &t = triangles[i];
        EXPECT_EQ(t.corner[0], (t_point{32, 32}));
        EXPECT_EQ(t.corner[1], rim[(i + 1) % 8]);
        EXPECT_EQ(t.corner[2], rim[(i + 2) % 8]);
        EXPECT_FLOAT_EQ(t.height[0], (grid.Height(0, 64) + grid.Height(64, 0)) / 2);
    }
    EXPECT_EQ(triangles[0].height[1], grid.Height(0, 0));
    EXPECT_FLOAT_EQ(triangles[0].height[2], (grid.Height(0, 0) + grid.Height(64, 0)) / 2);
}

TEST_F(RegularGridLod, FinestNodeLeavesOutOneTrianglePerCoarseNeighbour)
{
    const t_point finest = RefineChain({1, 3, 3, 3, 3});
    ASSERT_EQ(finest, (t_point{31, 31}));
    const t_point neighbours[4] = {{29, 31}, {31, 29}, {33, 31}, {31, 33}};
    for (int refined = 0; refined < 16; ++refined) {
        int leftOut = 0;
        for (int i = 0; i < 4; ++i) {
            grid.SetLod(neighbours[i].x, neighbours[i].y, (refined >> i) & 1);
            leftOut += 1 - ((refined >> i) & 1);
        }
        sink.Clear();
        grid.EmitAsIs(&sink);
        EXPECT_EQ(Around(Triangles(grid, sink), finest).size(), static_cast<size_t>(8 - leftOut)) << refined;
    }
}

TEST_F(RegularGridLod, OppositeQuadrantsMakeTwoSeparateFans)
{
    struct t_case {
        int refined[2];  // the two refined children
        std::vector<std::vector<t_point>> fans;
    };
    const t_point c = {32, 32};
    const t_case cases[] = {
        // Flags 5: quadrants 0 and 2 drawn, by fans (6, 3) and (2, 3).
        {{1, 3}, {{c, {32, 64}, {0, 64}}, {c, {0, 64}, {0, 32}}, {c, {32, 0}, {64, 0}}, {c, {64, 0}, {64, 32}}}},
        // Flags 10: quadrants 1 and 3, by fans (0, 3) and (4, 3).
        {{0, 2}, {{c, {0, 32}, {0, 0}}, {c, {0, 0}, {32, 0}}, {c, {64, 32}, {64, 64}}, {c, {64, 64}, {32, 64}}}},
    };
    for (const t_case &test : cases) {
        grid.InitCentred(65, 40.0f);
        RefineChain({test.refined[0]});
        RefineChain({test.refined[1]});
        sink.Clear();
        grid.EmitAsIs(&sink);
        std::vector<std::vector<t_point>> expected = test.fans;
        std::sort(expected.begin(), expected.end());
        // The root's own triangles: the refined children's rings share its centre too.
        std::vector<std::vector<t_point>> fans = Around(Triangles(grid, sink), c);
        auto onRim = [](t_point p) { return std::max(std::abs(p.x - 32), std::abs(p.y - 32)) == 32; };
        fans.erase(std::remove_if(fans.begin(), fans.end(),
                                  [&](const std::vector<t_point> &t) { return !onRim(t[1]) || !onRim(t[2]); }),
                   fans.end());
        EXPECT_EQ(fans, expected);
    }
}

// Where a vertex at sample (x, y) may have morphed from: the straight line between the
// ends of the edge it halves, or either diagonal of the node it centres.
std::vector<float> MorphSources(CRegularGridProbe &grid, t_point p)
{
    auto lowBit = [](int v) { return v == 0 ? 1 << 30 : (v & -v); };
    const int bx = lowBit(p.x), by = lowBit(p.y);
    if (bx == by) {
        const int h = bx;
        return {(grid.Height(p.x - h, p.y - h) + grid.Height(p.x + h, p.y + h)) / 2,
                (grid.Height(p.x - h, p.y + h) + grid.Height(p.x + h, p.y - h)) / 2};
    }
    if (bx < by)
        return {(grid.Height(p.x - bx, p.y) + grid.Height(p.x + bx, p.y)) / 2};
    return {(grid.Height(p.x, p.y - by) + grid.Height(p.x, p.y + by)) / 2};
}

TEST_F(RegularGridLod, DrawnHeightsLieBetweenTrueAndMorphedFrom)
{
    grid.InitCentred(129, 40.0f);
    FillHills(grid, 12, 20);
    grid.UpdateAllBounds();
    grid.SetLodThresholds(8.0f, 16.0f);
    const float cameras[][3] = {{0, 400, 0}, {-2000, 300, 1500}, {2400, 900, -2400}, {0, 2500, -3000}};
    int morphed = 0;
    for (const auto &camera : cameras) {
        sink.Clear();
        ASSERT_EQ(grid.Render(&sink, camera, nullptr, 0), 1);
        for (const t_triangle &t : Triangles(grid, sink))
            for (int i = 0; i < 3; ++i) {
                const float truth = grid.Height(t.corner[i].x, t.corner[i].y);
                if (t.height[i] == truth)
                    continue;
                ++morphed;
                bool between = false;
                for (float from : MorphSources(grid, t.corner[i])) {
                    const float slack = 1e-4f * (1 + std::fabs(from) + std::fabs(truth));
                    between = between || (t.height[i] >= std::min(from, truth) - slack &&
                                          t.height[i] <= std::max(from, truth) + slack);
                }
                EXPECT_TRUE(between) << "(" << t.corner[i].x << ", " << t.corner[i].y << ") " << t.height[i];
            }
    }
    EXPECT_GT(morphed, 0);
}

// Walks the nodes that this frame decided on: the root and the children of refined
// nodes; the camera's distance e and the threshold g of each.
void ForEachDecided(CRegularGridProbe &grid, const float camera[3], float C, float c,
                    const std::function<void(int x, int y, float e, float g)> &visit)
{
    std::function<void(int, int, int)> walk = [&](int x, int y, int h) {
        const float e = std::fabs(camera[2] - grid.WorldZ(y)) + std::fabs(camera[0] - grid.WorldX(x)) +
                        std::fabs(camera[1] - grid.Height(x, y));
        const float g = static_cast<float>(2 * h) * C * std::max(static_cast<float>(grid.Roughness(x, y)) * c, 1.0f);
        visit(x, y, e, g);
        if (h < 2 || grid.Lod(x, y) == 0)
            return;
        const int k = h / 2;
        walk(x - k, y + k, k);
        walk(x - k, y - k, k);
        walk(x + k, y - k, k);
        walk(x + k, y + k, k);
    };
    walk(grid.Root(), grid.Root(), grid.Root());
}

int Expected(float e, float g)
{
    return e < g ? 1 + static_cast<int>(253 * std::min(1.0f, 2 * (1 - e / g))) : 0;
}

TEST_F(RegularGridLod, RefinementFromDistanceAndRoughness)
{
    // Flat ground: no roughness, so distance alone decides (spacing 1 refines deep).
    grid.InitCentred(129, 1.0f);
    grid.UpdateAllBounds();
    grid.SetLodThresholds(8.0f, 10.0f);
    const float camera[3] = {10.0f, 30.0f, -20.0f};
    ASSERT_EQ(grid.Render(&sink, camera, nullptr, 0), 1);
    int refined = 0;
    ForEachDecided(grid, camera, 8.0f, 10.0f, [&](int x, int y, float e, float g) {
        EXPECT_EQ(grid.Roughness(x, y), 0);
        EXPECT_EQ(grid.Lod(x, y), Expected(e, g)) << x << ", " << y;
        refined += grid.Lod(x, y) != 0;
    });
    EXPECT_GT(refined, 50);

    // Rough ground: every refined node has the value e and g give it (a node may be
    // taken back to keep its neighbours within one level, never refined past g).
    grid.InitCentred(129, 40.0f);
    FillHills(grid, 13, 40);
    grid.UpdateAllBounds();
    grid.SetLodThresholds(8.0f, 16.0f);
    const float high[3] = {300.0f, 800.0f, 200.0f};
    ASSERT_EQ(grid.Render(&sink, high, nullptr, 0), 1);
    refined = 0;
    ForEachDecided(grid, high, 8.0f, 16.0f, [&](int x, int y, float e, float g) {
        if (grid.Lod(x, y) != 0) {
            EXPECT_EQ(grid.Lod(x, y), Expected(e, g)) << x << ", " << y;
            ++refined;
        }
    });
    EXPECT_GT(refined, 50);
}

}  // namespace
