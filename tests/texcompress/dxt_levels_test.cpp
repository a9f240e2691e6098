// Mip chains, the uncompressed pixel layouts, the ordered dither and the DDS stream.

#include "dxt_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Five by three with mipmaps gives four levels. Level 0 comes back as the input bytes, and each
// later level averages two by two blocks, reusing the last column or row where a side is odd.
TEST(DxtLevels, OddSidesHalveWithTheLastColumnAndRowStandingIn)
{
    // Blue = 10x + 50y + 1 over 5 x 3; alpha 200.
    std::vector<uint8_t> image;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            image.insert(image.end(), {uint8_t(10 * x + 50 * y + 1), 0, 0, 200});
    }
    int result = -99;
    std::vector<t_level> levels = CompressLevels(image.data(), 5, 3, kDxtFormatArgb8888, true, false, 4, &result);
    ASSERT_EQ(result, kDxtOk);
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_EQ(levels[0].bytes, image);

    // Truncating means: 3 x 2 (the last column of 5 and the last row of 3 count twice),
    // then 2 x 1, then 1 x 1.
    const std::vector<int> expected[3] = {{31, 51, 66, 106, 126, 141}, {78, 103}, {90}};
    // Pixel (2, 0) of level 1 covers only column 4, so it averages 41, 41, 91 and 91 to 66. Level
    // 2's second pixel averages 66, 66, 141 and 141 to 103.5, which is kept as 103. The last level
    // averages 78 and 103 to 90.
    for (int level = 1; level < 4; ++level) {
        const std::vector<uint8_t> &bytes = levels[level].bytes;
        ASSERT_EQ(bytes.size(), expected[level - 1].size() * 4) << "level " << level;
        for (size_t i = 0; i < expected[level - 1].size(); ++i) {
            EXPECT_EQ(bytes[i * 4], expected[level - 1][i]) << "level " << level << ", pixel " << i;
            EXPECT_EQ(bytes[i * 4 + 3], 200) << "level " << level << ", pixel " << i;
        }
    }
}

// Each layout keeps the high bits of each channel. For 5:6:5, red 0xEF gives 29, green 0xCD gives
// 51 and blue 0xAB gives 21, so the word is 29 << 11 | 51 << 5 | 21 = 0xEE75, stored low byte
// first.
TEST(DxtLevels, SixteenBitLayoutsKeepTheTopBits)
{
    const std::vector<uint8_t> pixel = {0xAB, 0xCD, 0xEF, 0x9A};  // blue, green, red, alpha
    struct {
        int format;
        std::vector<uint8_t> bytes;
    } const cases[] = {
        {kDxtFormatArgb4444, {0xCA, 0x9E}},
        {kDxtFormatArgb1555, {0x35, 0xF7}},
        {kDxtFormatRgb565, {0x75, 0xEE}},
        {kDxtFormatArgb8888, {0xAB, 0xCD, 0xEF, 0x9A}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CompressLevel0(pixel, 1, 1, c.format), c.bytes) << "format " << c.format;
}

TEST(DxtLevels, OrderedDitherFollowsItsTables)
{
    // Every pixel blue 11 (remainder 3 of 8), green 65 (remainder 1 of 4), red 255,
    // alpha 200; read back through 5:6:5 codes and 1:5:5:5's alpha bit.
    std::vector<uint8_t> image;
    for (int i = 0; i < 64; ++i)
        image.insert(image.end(), {11, 65, 255, 200});
    std::vector<uint8_t> rgb565 = CompressLevel0(image, 8, 8, kDxtFormatRgb565, true);
    std::vector<uint8_t> argb1555 = CompressLevel0(image, 8, 8, kDxtFormatArgb1555, true);
    ASSERT_EQ(rgb565.size(), 128u);
    ASSERT_EQ(argb1555.size(), 128u);
    struct {
        int x, y;
        int blue5, green6;
    } const points[] = {
        // Tile (0, 0) uses set 1 for blue and set 0 for green.
        {0, 0, 2, 17}, {1, 0, 1, 16}, {1, 1, 1, 16}, {3, 1, 2, 16},
        // Tile (1, 0) uses set 0 for blue and set 1 for green.
        {5, 1, 2, 17}, {4, 0, 2, 16},
        // The tile below the first uses set 1 for blue as well.
        {2, 5, 1, 16}, {0, 4, 2, 17},
    };
    // Blue 11 sits between 5-bit codes 1 and 2, and green 65 sits between 6-bit codes 16 and 17;
    // each point fixes which way its pixel rounded.
    for (const auto &p : points) {
        unsigned word = Word16(&rgb565[(p.y * 8 + p.x) * 2]);
        EXPECT_EQ(int(word & 31), p.blue5) << p.x << ", " << p.y;
        EXPECT_EQ(int((word >> 5) & 63), p.green6) << p.x << ", " << p.y;
        EXPECT_EQ(int(word >> 11), 31) << "red 255 is never raised past 248";
        EXPECT_EQ(Word16(&argb1555[(p.y * 8 + p.x) * 2]) >> 15, 1u) << "alpha keeps its top bit";
    }
}

// Bytes the write hook received; DdsStream clears it before each test.
std::vector<uint8_t> g_stream;

void CollectStream(size_t count, const void *bytes)
{
    const auto *b = static_cast<const uint8_t *>(bytes);
    g_stream.insert(g_stream.end(), b, b + count);
}

// Installs CollectStream for each test and restores the previous hook afterwards.
class DdsStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_stream.clear();
        m_previous = DxtSetWriteHook(CollectStream);
    }
    void TearDown() override { DxtSetWriteHook(m_previous); }

private:
    DxtWriteBytes m_previous = nullptr;
};

uint32_t Field(const std::vector<uint8_t> &stream, size_t offset)
{
    return Word32(&stream[offset]);
}

TEST_F(DdsStream, TerrainSkinAsDxt5)
{
    std::vector<uint8_t> image(512 * 512 * 4);
    // Every channel of the pixel in column x is x / 2, so the image is a horizontal ramp from 0 to
    // 255.
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = uint8_t((i / 4 % 512) / 2);
    ASSERT_EQ(DxtCompress(image.data(), 512, 512, kDxtFormatDxt5, false, false, 4, nullptr), kDxtOk);
    // The 128-byte header is followed by one level of 512 x 512 pixels at 16 bytes per 4 x 4
    // block, which is one byte per pixel.
    ASSERT_EQ(g_stream.size(), 128u + 262144u);
    EXPECT_EQ(std::memcmp(g_stream.data(), "DDS ", 4), 0);
    EXPECT_EQ(Field(g_stream, 4), 124u);
    EXPECT_EQ(Field(g_stream, 8), 0xA1007u);
    EXPECT_EQ(Field(g_stream, 12), 512u);  // height
    EXPECT_EQ(Field(g_stream, 16), 512u);  // width
    EXPECT_EQ(Field(g_stream, 20), 262144u);
    EXPECT_EQ(Field(g_stream, 28), 0u);  // no mip levels
    EXPECT_EQ(Field(g_stream, 76), 32u);
    EXPECT_EQ(Field(g_stream, 80), 4u);
    EXPECT_EQ(std::memcmp(&g_stream[84], "DXT5", 4), 0);
    EXPECT_EQ(Field(g_stream, 88), 512u);
    EXPECT_EQ(Field(g_stream, 108), 0x401008u);
    for (size_t offset : {32u, 92u, 96u, 100u, 104u, 112u, 116u, 120u, 124u})
        EXPECT_EQ(Field(g_stream, offset), 0u) << "unused field at " << offset;
    std::vector<uint8_t> level0(g_stream.begin() + 128, g_stream.end());
    // The stream's level 0 must match the bytes the callback route gives for the same image.
    EXPECT_EQ(level0, CompressLevel0(image, 512, 512, kDxtFormatDxt5));
}

TEST_F(DdsStream, MipCountIsTheLevelsEmitted)
{
    std::vector<uint8_t> image(8 * 4 * 4, 0x5A);
    ASSERT_EQ(DxtCompress(image.data(), 8, 4, kDxtFormatArgb8888, true, false, 4, nullptr), kDxtOk);
    // At four bytes per pixel, the four levels take 128, 32, 8 and 4 bytes after the header.
    ASSERT_EQ(g_stream.size(), 128u + 128 + 32 + 8 + 4);
    EXPECT_EQ(Field(g_stream, 12), 4u);
    EXPECT_EQ(Field(g_stream, 16), 8u);
    EXPECT_EQ(Field(g_stream, 20), 128u);
    EXPECT_EQ(Field(g_stream, 28), 4u);  // 8 x 4, 4 x 2, 2 x 1, 1 x 1
    // These are the masks for blue, green, red, alpha bytes read as one little-endian word, which
    // puts red in 0xFF0000 and alpha in 0xFF000000.
    const uint32_t pixelFormat[8] = {32, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Field(g_stream, 76 + 4 * i), pixelFormat[i]) << "pixel format word " << i;
    EXPECT_EQ(Field(g_stream, 108), 0x401008u);
}

// Runs outside the fixture, so CollectStream is not installed here; with no callback either, the
// cleared g_stream must stay empty.
TEST(DdsStreamHook, NothingIsWrittenWithoutAHook)
{
    std::vector<uint8_t> image(4 * 4 * 4, 0x11);
    g_stream.clear();
    EXPECT_EQ(DxtCompress(image.data(), 4, 4, kDxtFormatDxt1, true, false, 4, nullptr), kDxtOk);
    EXPECT_TRUE(g_stream.empty());
}

}  // namespace
