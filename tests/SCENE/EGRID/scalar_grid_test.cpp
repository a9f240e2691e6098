// The height grid view's region operations, on a 6 x 6 grid holding u + 10 v + 1.

#include "SCENE/EGRID/scalar_grid.h"

#include <gtest/gtest.h>

namespace {

class ScalarGridRegions : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void Reset()
    {
        for (int v = 0; v < 6; ++v)
            for (int u = 0; u < 6; ++u)
                m_cells[v][u] = static_cast<float>(u + 10 * v + 1);
        m_grid.Init(m_cells, sizeof(float), 6 * sizeof(float), 6, 6);
    }
    int Changed()
    {
        int changed = 0;
        for (int v = 0; v < 6; ++v)
            for (int u = 0; u < 6; ++u)
                changed += m_cells[v][u] != static_cast<float>(u + 10 * v + 1);
        return changed;
    }

    float m_cells[6][6] = {};
    CScalarGrid<float> m_grid;
};

// A 3 x 3 region of weight 2 at the centre (2, 2), the corner (0, 0) and the edge
// (5, 2); the probe is one covered cell, -1 changes means "not counted" (smoothing
// moves cells by tiny amounts).
TEST_F(ScalarGridRegions, ModesOverCentreCornerAndEdge)
{
    struct t_case {
        int mode, x, y;
        float strength;
        int probeU, probeV;
        float probe;
        int changed;
    } cases[] = {
        {1, 2, 2, 0.5f, 1, 1, 13.0f, 9},     // 12 + 1
        {2, 0, 0, 0.5f, 1, 1, 11.0f, 4},     // clipped to four cells
        {3, 5, 2, 1.5f, 4, 1, 45.0f, 6},     // 15 x 3, clipped to two columns
        {4, 2, 2, 0.5f, 2, 2, -23.0f, 9},
        {5, 2, 2, 10.0f, 1, 1, 20.0f, 3},    // raised to 20: only row 1 lies below
        {6, 2, 2, 10.0f, 3, 3, 20.0f, 6},    // lowered to 20: rows 2 and 3
        {7, 2, 2, 0.5f, 2, 2, 46.0f, 1},     // 2 x the mean 23, the centre alone
        {7, 0, 0, 0.5f, 0, 0, 13.0f, 1},     // 2 x (1 + 2 + 11 + 12) / 4
        {8, 0, 0, 0.5f, 1, 0, 2.25f, 3},     // (1,0): only (1,1) is a neighbour; (0,0) has none
        {8, 0, 0, 0.5f, 0, 1, 11.025f, 3},   // (0,1): only (1,1)
        {9, 2, 2, 0.5f, 1, 1, 13.1f, -1},    // 0.7 x 12 + 0.3 x (12 + 13 + 22) / 3
        {10, 5, 2, 0.5f, 4, 1, 17.5f, -1},   // (15 + 14 + 16 + 25) / 4
        {0, 2, 2, 0.5f, 2, 2, 23.0f, 0},
        {11, 2, 2, 0.5f, 2, 2, 23.0f, 0},
    };
    CRegion region(3, 3, 2.0f);
    for (const t_case &c : cases) {
        Reset();
        m_grid.ApplyRegion(c.x, c.y, c.mode, &region, c.strength);
        EXPECT_NEAR(m_cells[c.probeV][c.probeU], c.probe, 1e-4f) << "mode " << c.mode << " at " << c.x << "," << c.y;
        if (c.changed >= 0) {
            EXPECT_EQ(Changed(), c.changed) << "mode " << c.mode << " at " << c.x << "," << c.y;
        }
    }
}

TEST_F(ScalarGridRegions, ARegionOffTheGridTouchesNothing)
{
    CRegion region(3, 3, 2.0f);
    for (int mode = 1; mode <= 10; ++mode) {
        m_grid.ApplyRegion(-2, 3, mode, &region, 1.0f);
        m_grid.ApplyRegion(3, 7, mode, &region, 1.0f);
        m_grid.ApplyRegion(7, 7, mode, &region, 1.0f);
        EXPECT_EQ(Changed(), 0) << mode;
    }
    m_grid.SmoothCell(6, 0, 0, 1.0f);
    m_grid.SmoothCell(-1, 2, 0, 1.0f);
    EXPECT_EQ(Changed(), 0);
}

TEST_F(ScalarGridRegions, TheRectangleRunsTheMeanAtEveryCellInsideIt)
{
    CRegion doubling(1, 1, 2.0f);
    const int topLeft[2] = {-3, 4}, bottomRight[2] = {9, 5};
    m_grid.ApplyRegionRect(&doubling, topLeft, bottomRight);
    EXPECT_EQ(Changed(), 12);  // rows 4 and 5 whole, bottom-right included
    EXPECT_EQ(m_cells[5][5], 112.0f);
    EXPECT_EQ(m_cells[3][5], 36.0f);

    m_grid.Fill(7.0f);
    for (auto &row : m_cells)
        for (float cell : row)
            EXPECT_EQ(cell, 7.0f);
}

}  // namespace
