// DxtCompress as its callers see it: results, the levels handed out, and failures that
// must neither end the process nor leak.

#include "dxt_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using LevelSizes = std::vector<std::pair<int, int32_t>>;

// One call of CompressLevels: the input it gets, the result code expected, and the (level, size in
// bytes) pairs expected in the order they are handed out.
struct t_driver_case {
    const char *name;
    bool nullPixels;
    int width;
    int height;
    int format;
    bool mipLevels;
    int depth;
    int result;
    LevelSizes levels;
};

void PrintTo(const t_driver_case &c, std::ostream *os)
{
    *os << c.name;
}

class DriverCase : public ::testing::TestWithParam<t_driver_case> {};

TEST_P(DriverCase, GivesItsResultAndLevels)
{
    const t_driver_case &c = GetParam();
    // Large or refused sizes are never read: a small buffer stands in for them.
    size_t pixels = size_t(c.width) * size_t(c.height) * size_t(c.depth);
    std::vector<uint8_t> image(c.result == kDxtOk ? pixels : 16, 0x40);
    // The -99 start is a value no case expects, so a result left unwritten fails the check.
    int result = -99;
    std::vector<t_level> levels = CompressLevels(c.nullPixels ? nullptr : image.data(), c.width, c.height,
                                                 c.format, c.mipLevels, false, c.depth, &result);
    EXPECT_EQ(result, c.result);
    LevelSizes got;
    for (const t_level &level : levels)
        got.emplace_back(level.level, level.size);
    // In the DXT1 chain from 512 x 256 each level quarters in bytes until the blocks clamp: 8 x 4
    // is two blocks, 16 bytes, while 4 x 2 and 2 x 1 each still take one 8-byte block, and the
    // chain ends there; ARGB8888 goes on down to 1 x 1 at 4 bytes.
    EXPECT_EQ(got, c.levels);
}

// The names fix the order of checks: null pixels, then depth, then format, then size. Worked
// sizes: RGB565 at 512 x 384 takes 2 bytes a pixel, 393216; DXT5 at 512 x 512 is 128 x 128 blocks
// of 16 bytes, 262144; 32767 x 32767 x 4 bytes is 4294705156, more than an int32_t level size
// holds.
const t_driver_case kDriverCases[] = {
    {"NullPixelsBeforeBadDepth", true, 4, 4, 13, false, 2, kDxtNoPixels, {}},
    {"BadDepthBeforeBadSize", false, 512, 384, 13, false, 2, kDxtBadDepth, {}},
    {"BadDepthBeforeBadFormat", false, 4, 4, 9, false, 5, kDxtBadDepth, {}},
    {"DxtNotPowerOfTwo", false, 512, 384, 13, false, 4, kDxtBadSize, {}},
    {"Rgb565AnySize", false, 512, 384, 16, false, 4, kDxtOk, {{0, 393216}}},
    {"TerrainSkin", false, 512, 512, 13, false, 4, kDxtOk, {{0, 262144}}},
    {"Dxt1MipChainEndsAtTwoByOne", false, 512, 256, 10, true, 3, kDxtOk,
     {{0, 65536}, {1, 16384}, {2, 4096}, {3, 1024}, {4, 256}, {5, 64}, {6, 16}, {7, 8}, {8, 8}}},
    {"Argb8888MipChainEndsAtOneByOne", false, 8, 4, 17, true, 4, kDxtOk, {{0, 128}, {1, 32}, {2, 8}, {3, 4}}},
    {"Dxt1SameSizeStopsEarlier", false, 8, 4, 10, true, 4, kDxtOk, {{0, 16}, {1, 8}, {2, 8}}},
    {"Format9", false, 4, 4, 9, false, 4, kDxtBadFormat, {}},
    {"Format18", false, 4, 4, 18, true, 4, kDxtBadFormat, {}},
    {"BadFormatBeforeBadSize", false, 0, 4, 18, false, 4, kDxtBadFormat, {}},
    {"WidthZero", false, 0, 4, 17, false, 4, kDxtBadSize, {}},
    {"HeightZeroDxt", false, 4, 0, 10, false, 4, kDxtBadSize, {}},
    {"Width40000", false, 40000, 1, 16, false, 4, kDxtBadSize, {}},
    {"Level0OverCallbackSize", false, 32767, 32767, 17, false, 4, kDxtBadSize, {}},
};

INSTANTIATE_TEST_SUITE_P(Dxt, DriverCase, ::testing::ValuesIn(kDriverCases),
                         [](const ::testing::TestParamInfo<t_driver_case> &info) { return std::string(info.param.name); });

TEST(DxtDriver, Depth3InputDecodesOpaqueInFormat11)
{
    // Read as four-byte pixels these bytes would hold many alphas of 128 and below.
    std::vector<uint8_t> image(8 * 8 * 3);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = uint8_t(i * 37);
    int result = -99;
    // With depth 3 the 192 bytes are 64 three-byte pixels, and format 11 must still decode every
    // one of them opaque.
    std::vector<t_level> levels = CompressLevels(image.data(), 8, 8, kDxtFormatDxt1Alpha, false, false, 3, &result);
    ASSERT_EQ(result, kDxtOk);
    ASSERT_EQ(levels.size(), 1u);
    std::vector<uint8_t> decoded = Decode(kDxtFormatDxt1Alpha, levels[0].bytes, 8, 8);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(decoded[i * 4 + 3], 255) << "pixel " << i;
}

// Counts the calls through FailingAllocation; g_failAt names the call that returns null, and 0
// names none, since the count is already 1 on the first call.
int g_allocations = 0;
int g_failAt = 0;

void *FailingAllocation(size_t bytes)
{
    if (++g_allocations == g_failAt)
        return nullptr;
    return std::malloc(bytes);
}

class FailingAllocator : public ::testing::Test {
protected:
    // Installs the failing allocator and keeps the one before it, which TearDown puts back so
    // later tests allocate normally.
    void SetUp() override { m_previous = DxtSetAllocator(FailingAllocation); }
    void TearDown() override { DxtSetAllocator(m_previous); }

    // Runs the call with the k-th allocation failing (0: none fails).
    std::vector<t_level> Run(int k, int format, int width, int height, int *result)
    {
        g_allocations = 0;
        g_failAt = k;
        std::vector<uint8_t> image(size_t(width) * height * 4);
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = uint8_t(i * 13 + i / 7);
        // Asks for the mip chain from four-byte pixels; the image bytes are the same on every run,
        // so runs differ only in which allocation fails.
        return CompressLevels(image.data(), width, height, format, true, false, 4, result);
    }

private:
    DxtAllocFunction m_previous = nullptr;
};

TEST_F(FailingAllocator, EveryFailureStopsTheChainWithoutLeaks)
{
    struct {
        int format, width, height;
    } const chains[] = {{kDxtFormatDxt5, 16, 8}, {kDxtFormatArgb4444, 5, 3}};
    for (const auto &chain : chains) {
        int result = -99;
        std::vector<t_level> full = Run(0, chain.format, chain.width, chain.height, &result);
        ASSERT_EQ(result, kDxtOk);
        // The clean run's count gives every allocation, from 1 up to this count, a turn to fail.
        int allocations = g_allocations;
        ASSERT_GT(allocations, 2);
        for (int k = 1; k <= allocations; ++k) {
            SCOPED_TRACE("format " + std::to_string(chain.format) + ", allocation " + std::to_string(k));
            std::vector<t_level> levels = Run(k, chain.format, chain.width, chain.height, &result);
            // Each failing run must report kDxtFailed, whichever allocation it was, rather than
            // end the process.
            EXPECT_EQ(result, kDxtFailed);
            // What was handed out before the failure is the start of the full chain;
            // nothing comes after it.
            ASSERT_LT(levels.size(), full.size());
            for (size_t i = 0; i < levels.size(); ++i) {
                EXPECT_EQ(levels[i].level, full[i].level);
                EXPECT_EQ(levels[i].bytes, full[i].bytes);
            }
        }
    }
}

}  // namespace
