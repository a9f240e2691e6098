#include "rgrid_probe.h"

#include <gtest/gtest.h>

namespace {

TEST(RegularGridInit, AllocatesTheGridsAndCountsThem)
{
    CRegularGridProbe grid;
    const float origin[3] = {-5120.0f, 7.0f, -5120.0f};
    ASSERT_EQ(grid.Init(257, 40.0f, origin), 1);
    EXPECT_EQ(grid.N(), 257);
    EXPECT_EQ(grid.WorldX(256), 5120.0f);
    EXPECT_EQ(grid.Height(0, 0), 0.0f);
    EXPECT_EQ(grid.Height(256, 256), 0.0f);
    EXPECT_EQ(grid.Roughness(128, 128), 0);
    EXPECT_EQ(grid.Lod(128, 128), 0);
    // The object, four grids of 4 + 1 + 1 + 1 bytes a sample (heights, roughness, level
    // of detail, kept detail), 1,365 node records of 4.
    const int expected = static_cast<int>(sizeof(CRegularGrid)) + 257 * 257 * 7 + 1365 * 4;
    EXPECT_EQ(grid.MemSize(), expected);
    grid.Height(256, 3) = 12.5f;
    EXPECT_EQ(grid.Height(256, 3), 12.5f);

    // Init again: fresh zero heights at the new size.
    ASSERT_EQ(grid.Init(65, 10.0f, origin), 1);
    EXPECT_EQ(grid.Height(64, 3), 0.0f);
    EXPECT_EQ(grid.MemSize(), static_cast<int>(sizeof(CRegularGrid)) + 65 * 65 * 7 + 1365 * 4);
    grid.Done();
    EXPECT_EQ(grid.MemSize(), static_cast<int>(sizeof(CRegularGrid)));
}

TEST(RegularGridDeathTest, HeightOutsideTheGridAsserts)
{
    CRegularGridProbe grid;
    grid.InitCentred(65, 40.0f);
    EXPECT_EXIT(grid.Height(65, 0), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(grid.Height(0, -1), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

}  // namespace
