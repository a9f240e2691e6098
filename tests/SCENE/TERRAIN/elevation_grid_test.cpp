/*
 * Tests a grid of float heights: Init sizes and fills it, SetValue and GetValue reach one sample,
 * Done empties it, and InitFromImage turns image pixels into heights times a scale. The failing
 * cases pin down what survives a failure. A size that gives no grid leaves the grid empty, while
 * an unsupported pixel size leaves the earlier grid untouched. Any access outside the grid, or to
 * an emptied grid, ends the process through an assertion.
 */
#include "SCENE/TERRAIN/elevation_grid.h"
#include "support/captured_log.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

// A failed allocation must come back as null rather than end the sanitizer build, so
// that the out-of-memory path can be tested with an impossible size.
extern "C" const char *__asan_default_options()
{
    return "allocator_may_return_null=1";
}

namespace {

TEST(ElevationGrid, InitFillsAndSizes)
{
    CElevationGrid grid;
    EXPECT_EQ(grid.SizeX(), 0);
    EXPECT_EQ(grid.DataSize(), 0);
    ASSERT_EQ(grid.Init(3, 2, 0.0f), 1);
    EXPECT_EQ(grid.SizeX(), 3);
    EXPECT_EQ(grid.SizeY(), 2);
    // 3 x 2 samples of 4 bytes each give 24, and the 2 x 2 grid below gives 16.
    EXPECT_EQ(grid.DataSize(), 24);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(grid.GetValue(x, y), 0.0f);
    grid.SetValue(2, 1, 7.5f);
    EXPECT_EQ(grid.GetValue(2, 1), 7.5f);
    EXPECT_EQ(grid.GetValue(1, 1), 0.0f);

    // A second Init replaces the values (a leak would fail the sanitizer build).
    ASSERT_EQ(grid.Init(2, 2, -1.0f), 1);
    EXPECT_EQ(grid.DataSize(), 16);
    EXPECT_EQ(grid.GetValue(1, 1), -1.0f);
    EXPECT_EQ(grid.Done(), 1);
    EXPECT_EQ(grid.SizeX(), 0);
    EXPECT_EQ(grid.SizeY(), 0);
}

TEST(ElevationGrid, SizesThatGiveNoGridLeaveItEmpty)
{
    struct t_case {
        int width, height;
    };
    // Zero or negative sides give no grid, and the last two ask for more memory than can be
    // allocated; only those two, the widths above 4, log out of memory.
    const t_case cases[] = {{0, 4}, {4, 0}, {-1, 3}, {1 << 30, 1 << 30}, {INT_MAX, INT_MAX}};
    for (const t_case &c : cases) {
        CElevationGrid grid;
        // A valid grid comes first, so the failing Init must also drop it.
        ASSERT_EQ(grid.Init(2, 2, 1.0f), 1);
        CapturedLog log;
        EXPECT_EQ(grid.Init(c.width, c.height, 5.0f), 0) << c.width;
        EXPECT_EQ(grid.SizeX(), 0);
        EXPECT_EQ(grid.SizeY(), 0);
        EXPECT_EQ(grid.DataSize(), 0);
        if (c.width > 4) {
            EXPECT_EQ(log.str(), "CElevationGrid::Init():: out of memory\n");
        }
        const uint8_t pixel = 1;
        EXPECT_EQ(grid.InitFromImage(&pixel, 1, c.width, c.height, 1, 1.0f), 0);
        EXPECT_EQ(grid.SizeX(), 0);
    }
}

TEST(ElevationGrid, HeightsFromImagePixels)
{
    // Two rows of three pixels, each row padded to 16 bytes.
    constexpr int kPitch = 16;
    struct t_case {
        int bytesPerPixel;
        std::vector<uint8_t> row0, row1;
        float expected[6];
    };
    // With a scale of 2, a 16-bit pixel 0xE5 0xFF keeps 0xE5's low five bits, 5, and gives 10, and
    // a 32-bit pixel 0, 0, 0, 0xFF gives 0.
    const t_case cases[] = {
        {1, {0, 1, 255}, {10, 20, 30}, {0, 2, 510, 20, 40, 60}},
        // 0x7FFF (FF 7F in memory) keeps the low five bits of its first byte: 31.
        {2, {0xFF, 0x7F, 0x01, 0x00, 0x20, 0xFF}, {0x1F, 0, 0x3F, 0, 0xE5, 0xFF}, {62, 2, 0, 62, 62, 10}},
        // A 32-bit pixel gives its lowest byte.
        {4, {0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0},
         {0x44 * 2, 0, 510, 2, 4, 6}},
    };
    for (const t_case &c : cases) {
        // The padding bytes are 0xAB, so reading past a row's three pixels into its padding would
        // show up in the values.
        std::vector<uint8_t> image(2 * kPitch, 0xAB);
        std::copy(c.row0.begin(), c.row0.end(), image.begin());
        std::copy(c.row1.begin(), c.row1.end(), image.begin() + kPitch);
        CElevationGrid grid;
        ASSERT_EQ(grid.InitFromImage(image.data(), kPitch, 3, 2, c.bytesPerPixel, 2.0f), 1) << c.bytesPerPixel;
        EXPECT_EQ(grid.SizeX(), 3);
        EXPECT_EQ(grid.SizeY(), 2);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(grid.GetValue(i % 3, i / 3), c.expected[i]) << c.bytesPerPixel << " pixel " << i;
    }
}

TEST(ElevationGrid, UnsupportedPixelSizeKeepsTheGrid)
{
    CElevationGrid grid;
    ASSERT_EQ(grid.Init(2, 1, 4.0f), 1);
    const uint8_t pixels[6] = {1, 2, 3, 4, 5, 6};
    CapturedLog log;
    // Three bytes per pixel fails without touching the 2 x 1 grid of 4.0 built above.
    EXPECT_EQ(grid.InitFromImage(pixels, 6, 2, 1, 3, 1.0f), 0);
    EXPECT_EQ(log.str(), "CElevationGrid::InitFromImage():: unsupported BPP\n");
    EXPECT_EQ(grid.SizeX(), 2);
    EXPECT_EQ(grid.GetValue(1, 0), 4.0f);
}

TEST(ElevationGridDeathTest, AccessOutsideTheGridAsserts)
{
    CElevationGrid grid;
    ASSERT_EQ(grid.Init(3, 2, 0.0f), 1);
    // Each of these indices is just outside the grid: x equal to the width, y of -1, and y equal
    // to the height.
    EXPECT_EXIT(grid.GetValue(3, 0), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(grid.GetValue(0, -1), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(grid.SetValue(0, 2, 1.0f), ::testing::ExitedWithCode(255), "ASSERTION failed");
    grid.Done();
    // After Done even (0, 0) lies outside the emptied grid.
    EXPECT_EXIT(grid.GetValue(0, 0), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

}  // namespace
