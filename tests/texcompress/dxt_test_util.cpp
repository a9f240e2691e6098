/*
 * Runs the compressor with a callback that copies each level into a file-scope vector and hands
 * that vector back, and adds helpers for one-level compression, decoding and little-endian reads;
 * because the vector is shared, CompressLevels calls must not overlap.
 */
#include "dxt_test_util.h"

#include <gtest/gtest.h>

namespace {

std::vector<t_level> g_levels;

void RecordLevel(const uint8_t *data, int level, int32_t size)
{
    g_levels.push_back({level, size, std::vector<uint8_t>(data, data + size)});
}

}  // namespace

std::vector<t_level> CompressLevels(const uint8_t *pixels, int width, int height, int format, bool mipLevels,
                                    bool dither, int depth, int *result)
{
    g_levels.clear();
    *result = DxtCompress(pixels, width, height, format, mipLevels, dither, depth, RecordLevel);
    // Moving leaves g_levels in an unspecified state, which the clear at the start of the next
    // call resets.
    return std::move(g_levels);
}

std::vector<uint8_t> CompressLevel0(const std::vector<uint8_t> &bgra, int width, int height, int format, bool dither)
{
    int result = -99;
    std::vector<t_level> levels = CompressLevels(bgra.data(), width, height, format, false, dither, 4, &result);
    EXPECT_EQ(result, kDxtOk);
    EXPECT_EQ(levels.size(), 1u);
    return levels.empty() ? std::vector<uint8_t>() : levels[0].bytes;
}

std::vector<uint8_t> Decode(int format, const std::vector<uint8_t> &blocks, int width, int height)
{
    std::vector<uint8_t> out(size_t(width) * height * 4, 0xEE);
    EXPECT_EQ(DxtDecode(format, blocks.data(), blocks.size(), width, height, out.data(), size_t(width) * 4), 1);
    return out;
}

uint16_t Word16(const uint8_t *bytes)
{
    return uint16_t(bytes[0] | bytes[1] << 8);
}

uint32_t Word32(const uint8_t *bytes)
{
    // The top byte is widened to uint32_t first, so shifting a value of 128 or more by 24 stays
    // unsigned.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24;
}
