// Roughness and node bounds on hand-worked 65 x 65 grids, and their refresh after edits.

#include "rgrid_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Every test starts from a fresh 65 x 65 grid with spacing 40, centred on the origin;
// RefreshRectAfterOneSampleEdit refills it from the same seed on each case.
class RegularGridRoughness : public ::testing::Test {
protected:
    void SetUp() override { grid.InitCentred(kN, 40.0f); }

    // Reads the roughness of every sample row by row, so a node at (x, y) sits at index y * kN +
    // x, which is how the edit test looks up its `before` values.
    std::vector<int> AllRoughness()
    {
        std::vector<int> values;
        for (int y = 0; y < kN; ++y)
            for (int x = 0; x < kN; ++x)
                values.push_back(grid.Roughness(x, y));
        return values;
    }

    CRegularGridProbe grid;
};

TEST_F(RegularGridRoughness, OneRaisedSample)
{
    grid.Height(10, 10) = 100.0f;
    // Nothing else runs between setting the thresholds and reading the roughness, so these tests
    // rely on SetLodThresholds to compute it.
    grid.SetLodThresholds(8.0f, 10.0f);
    struct t_case {
        int x, y, roughness;
    };
    // Nodes whose square misses (10, 10) stay 0: the h = 1 node at (7, 9) spans x 6 to 8, and (13,
    // 13) spans 12 to 14.
    const t_case cases[] = {
        // h = 1 nodes with the sample on a corner: error 50 over an edge of 2.
        {9, 9, 25}, {11, 9, 25}, {9, 11, 25}, {11, 11, 25},
        {7, 9, 0}, {13, 13, 0},
        // h = 2 centred on it: error 100 over 4, and its children's 25.
        {10, 10, 25},
        // Its h = 2 neighbours: K = 8 / 14 of the children that touch them, 14.29 up.
        {6, 10, 15}, {14, 10, 15}, {10, 6, 15}, {10, 14, 15},
        {2, 10, 0},
        // h = 4: the largest child, or K times the touching grandchildren.
        {12, 12, 25}, {4, 12, 15}, {20, 20, 0},
        {32, 32, 25},
    };
    for (const t_case &c : cases)
        EXPECT_EQ(grid.Roughness(c.x, c.y), c.roughness) << c.x << ", " << c.y;
}

TEST_F(RegularGridRoughness, SaturatesAt255)
{
    // An error of about 50000 over an edge of 2 is far past 255, so the finest node, the h = 2
    // node and the root all saturate.
    grid.Height(40, 40) = 100000.0f;
    grid.SetLodThresholds(8.0f, 10.0f);
    EXPECT_EQ(grid.Roughness(39, 39), 255);
    EXPECT_EQ(grid.Roughness(40, 40), 255);
    EXPECT_EQ(grid.Roughness(grid.Root(), grid.Root()), 255);
}

TEST_F(RegularGridRoughness, LevelFormMatchesTheWholeGrid)
{
    FillHills(grid, 21, 30);
    grid.SetLodThresholds(8.0f, 10.0f);
    const std::vector<int> whole = AllRoughness();
    // Odd coordinates are exactly the centres of the h = 1 nodes; zeroing them means the
    // comparison holds only if the level pass writes each one back, while the coarser nodes keep
    // the whole-grid values.
    for (int y = 1; y < kN; y += 2)
        for (int x = 1; x < kN; x += 2)
            grid.SetRoughness(x, y, 0);
    // Depth 5 of a 65 x 65 grid holds the finest nodes.
    grid.ComputeRoughnessLevel(grid.Root(), grid.Root(), grid.Root(), 0, 5, 0, 0, 0);
    EXPECT_EQ(AllRoughness(), whole);
}

// Every sample lies inside the bounds of each depth-5 node that holds it.
void ExpectSamplesInsideBounds(CRegularGridProbe &grid)
{
    // Walks the node tree down to depth 5, where h is 1, and checks every sample of each finest
    // node's square against that node's bounds.
    std::function<void(int, int, int, int, int)> walk = [&](int x, int y, int h, int entry, int depth) {
        const t_rgrid_node node = grid.Node(entry);
        if (depth == 5) {
            for (int v = y - h; v <= y + h; ++v)
                for (int u = x - h; u <= x + h; ++u) {
                    // Bounds saturate at plus or minus 32767, so a height beyond that is compared
                    // at the limit.
                    const float height = std::clamp(grid.Height(u, v), -32767.0f, 32767.0f);
                    EXPECT_LE(node.min, height) << u << ", " << v;
                    EXPECT_GE(node.max, height) << u << ", " << v;
                }
            return;
        }
        // Children sit at step, 2 step, 3 step and 4 step after their parent, with step = 4^depth:
        // the root's are 1 to 4, and entry 1's are 5, 9, 13 and 17.
        const int k = h / 2, step = 1 << (2 * depth);
        walk(x - k, y + k, k, entry + step, depth + 1);
        walk(x - k, y - k, k, entry + 2 * step, depth + 1);
        walk(x + k, y - k, k, entry + 3 * step, depth + 1);
        walk(x + k, y + k, k, entry + 4 * step, depth + 1);
    };
    walk(grid.Root(), grid.Root(), grid.Root(), 0, 0);
}

TEST_F(RegularGridRoughness, BoundsRoundOutwardsAndSaturate)
{
    struct t_case {
        float height;
        int min, max;
    };
    // The other samples stay 0, so one sample sets only one side of the root's bounds: 10.7 rounds
    // up to 11, -0.2 rounds down to -1, an exact 3.0 stays 3, and 40000 saturates.
    const t_case cases[] = {
        {10.7f, 0, 11}, {-0.2f, -1, 0}, {40000.0f, 0, 32767}, {-40000.0f, -32767, 0}, {3.0f, 0, 3},
    };
    for (const t_case &c : cases) {
        grid.InitCentred(kN, 40.0f);
        grid.Height(17, 50) = c.height;
        grid.UpdateAllBounds();
        EXPECT_EQ(grid.Node(0).min, c.min) << c.height;
        EXPECT_EQ(grid.Node(0).max, c.max) << c.height;
        ExpectSamplesInsideBounds(grid);
    }
    // Hills replace every height, so this checks bounds across the whole tree and not just near
    // one sample.
    FillHills(grid, 22, 100);
    grid.UpdateAllBounds();
    ExpectSamplesInsideBounds(grid);
}

TEST_F(RegularGridRoughness, RefreshAfterOneSampleEdit)
{
    struct t_case {
        int x, y;
    };
    // Inside, on the left border, in a corner, at the root's centre.
    const t_case cases[] = {{30, 17}, {0, 20}, {64, 64}, {32, 32}};
    for (const t_case &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        FillHills(grid, 23, 30);
        grid.SetLodThresholds(8.0f, 10.0f);
        grid.UpdateAllBounds();
        const std::vector<int> before = AllRoughness();

        // A second grid computed from scratch with the same heights is the reference for the
        // partial refresh.
        CRegularGridProbe full;
        full.InitCentred(kN, 40.0f);
        FillHills(full, 23, 30);
        grid.Height(c.x, c.y) += 500.0f;
        full.Height(c.x, c.y) += 500.0f;
        const int pos[2] = {c.x, c.y}, size[2] = {1, 1};
        grid.RefreshRect(pos, size);
        full.SetLodThresholds(8.0f, 10.0f);
        full.UpdateAllBounds();

        // 1365 = 1 + 4 + 16 + 64 + 256 + 1024: every node from depth 0 through depth 5.
        for (int entry = 0; entry < 1365; ++entry) {
            EXPECT_EQ(grid.Node(entry).min, full.Node(entry).min) << entry;
            EXPECT_EQ(grid.Node(entry).max, full.Node(entry).max) << entry;
        }
        // The finest nodes that hold the sample are as the full computation has them.
        for (int y = 1; y < kN; y += 2)
            for (int x = 1; x < kN; x += 2)
                if (std::abs(x - c.x) <= 1 && std::abs(y - c.y) <= 1) {
                    EXPECT_EQ(grid.Roughness(x, y), full.Roughness(x, y)) << x << ", " << y;
                    // A rise of 500 must change each finest node touching the sample, so an equal
                    // value would mean the node was kept, not recomputed.
                    EXPECT_NE(grid.Roughness(x, y), before[y * kN + x]) << x << ", " << y;
                }
        // Node centres outside each level's grown rectangle keep their old values.
        const int lo[2] = {std::clamp(c.x, 1, kN - 2), std::clamp(c.y, 1, kN - 2)};
        for (int h = 1; 2 * h < kN; h *= 2) {
            auto first = [h](int v) { return std::max((v - h) / (2 * h) * 2 * h + h, h); };
            auto last = [h](int v) { return std::min((v - h + 2 * h - 1) / (2 * h) * 2 * h + h, kN - h); };
            for (int y = h; y < kN; y += 2 * h)
                for (int x = h; x < kN; x += 2 * h) {
                    const bool inside = x >= first(lo[0]) && x <= last(lo[0]) && y >= first(lo[1]) && y <= last(lo[1]);
                    if (!inside) {
                        EXPECT_EQ(grid.Roughness(x, y), before[y * kN + x]) << x << ", " << y << " h " << h;
                    }
                }
        }
    }
}

TEST(RegularGridDeathTest, SizesBelow65OrNotAPowerOfTwoPlusOneAssert)
{
    const float origin[3] = {};
    // 33 is a power of two plus one but below 65, 66 is not a power of two plus one, and 2 and 0
    // are too small.
    for (int n : {33, 66, 2, 0}) {
        CRegularGrid grid;
        EXPECT_EXIT(grid.Init(n, 40.0f, origin), ::testing::ExitedWithCode(255), "ASSERTION failed") << n;
    }
}

}  // namespace
