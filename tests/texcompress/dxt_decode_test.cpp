// DxtDecode: hand-made blocks of every mode, refused input, and agreement with
// libsquish's decoder on random blocks.

#include "dxt_test_util.h"

#include <gtest/gtest.h>
#include <squish.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

// The channels are int, not uint8_t, so the printer below streams numbers rather than characters.
struct t_bgra {
    int b, g, r, a;
    bool operator==(const t_bgra &o) const { return b == o.b && g == o.g && r == o.r && a == o.a; }
};

std::ostream &operator<<(std::ostream &os, const t_bgra &p)
{
    return os << "(b " << p.b << ", g " << p.g << ", r " << p.r << ", a " << p.a << ")";
}

// Lays out the colour half of a block as the decoder reads it: c0, c1, then the index word, each
// lowest byte first, so 0xF800 becomes 0x00, 0xF8.
std::vector<uint8_t> ColourBlock(uint16_t c0, uint16_t c1, uint32_t indices)
{
    return {uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8),
            uint8_t(indices), uint8_t(indices >> 8), uint8_t(indices >> 16), uint8_t(indices >> 24)};
}

// Pixel i gets index i % 4.
constexpr uint32_t kIndices0123 = 0xE4E4E4E4;

// Decodes one 4 x 4 block through the shared Decode helper and regroups its bytes, blue first,
// into one t_bgra per pixel.
std::vector<t_bgra> DecodeBlock(int format, const std::vector<uint8_t> &block)
{
    std::vector<uint8_t> bytes = Decode(format, block, 4, 4);
    std::vector<t_bgra> pixels;
    for (int i = 0; i < 16; ++i)
        pixels.push_back({bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3]});
    return pixels;
}

TEST(DxtDecode, Dxt1FourColourModeTruncatesEachThird)
{
    // Red 255 and blue 255: index 2 is 2a/3 + b/3, index 3 a/3 + 2b/3.
    std::vector<t_bgra> pixels = DecodeBlock(kDxtFormatDxt1, ColourBlock(0xF800, 0x001F, kIndices0123));
    // c0 = 0xF800 is above c1 = 0x001F, so there are four colours: index 2 gets red 2 x 255 / 3 =
    // 170 and blue 255 / 3 = 85, and index 3 the reverse.
    const t_bgra expected[4] = {{0, 0, 255, 255}, {255, 0, 0, 255}, {85, 0, 170, 255}, {170, 0, 85, 255}};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(pixels[i], expected[i % 4]) << "pixel " << i;
}

TEST(DxtDecode, Dxt1ThreeColourModeHasTransparentBlack)
{
    // c0 <= c1; also c0 = 0x0842 expands 5:6:5 levels as q + (q >> bits).
    std::vector<t_bgra> pixels = DecodeBlock(kDxtFormatDxt1Alpha, ColourBlock(0x0842, 0xF800, kIndices0123));
    // 0x0842 holds r 1, g 2, b 2, which expand to 8, 8 and 16; index 2 is the truncated midpoint,
    // with red (8 + 255) / 2 = 131, and index 3 decodes to all zeros.
    const t_bgra expected[4] = {{16, 8, 8, 255}, {0, 0, 255, 255}, {8, 4, 131, 255}, {0, 0, 0, 0}};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(pixels[i], expected[i % 4]) << "pixel " << i;
}

TEST(DxtDecode, Dxt3ColourIsAlwaysFourColourAndNibblesScaleBy17)
{
    // Each byte holds two alpha nibbles, the lower one for the earlier pixel, so pixel i gets
    // nibble i and alpha 17 x i, from 0 up to 255.
    std::vector<uint8_t> block = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
    std::vector<uint8_t> colour = ColourBlock(0x001F, 0xF800, kIndices0123);  // c0 < c1
    block.insert(block.end(), colour.begin(), colour.end());
    std::vector<t_bgra> pixels = DecodeBlock(kDxtFormatDxt3, block);
    // Although c0 is below c1, DXT3 keeps four colours: index 2 is two thirds blue (170) and one
    // third red (85), and no index is transparent.
    const t_bgra expected[4] = {{255, 0, 0, 0}, {0, 0, 255, 0}, {170, 0, 85, 0}, {85, 0, 170, 0}};
    for (int i = 0; i < 16; ++i) {
        t_bgra want = expected[i % 4];
        want.a = 17 * i;
        EXPECT_EQ(pixels[i], want) << "pixel " << i;
    }
}

std::vector<uint8_t> Dxt5Block(uint8_t a0, uint8_t a1)
{
    // Pixel i gets alpha index i % 8.
    uint64_t indices = 0;
    // Counting down shifts pixel 15 in first, so pixel 0 ends up in the lowest three bits of the
    // 48-bit word that is written as six bytes below.
    for (int i = 15; i >= 0; --i)
        indices = indices << 3 | uint64_t(i % 8);
    std::vector<uint8_t> block = {a0, a1};
    for (int k = 0; k < 6; ++k)
        block.push_back(uint8_t(indices >> (8 * k)));
    // A white colour half with every index 0 leaves the alpha levels as the only thing that
    // varies.
    std::vector<uint8_t> colour = ColourBlock(0xFFFF, 0xFFFF, 0);
    block.insert(block.end(), colour.begin(), colour.end());
    return block;
}

TEST(DxtDecode, Dxt5AlphaModes)
{
    struct {
        uint8_t a0, a1;
        int levels[8];
    } const cases[] = {
        // a0 > a1: ((8 - i) a0 + (i - 1) a1) / 7 for i = 2..7.
        {200, 10, {200, 10, 172, 145, 118, 91, 64, 37}},
        // a0 <= a1: ((6 - i) a0 + (i - 1) a1) / 5 for i = 2..5, then 0 and 255.
        {10, 200, {10, 200, 48, 86, 124, 162, 0, 255}},
        {77, 77, {77, 77, 77, 77, 77, 77, 0, 255}},
    };
    // Worked: for 200 and 10, index 2 is (6 x 200 + 10) / 7 = 172 after truncation; for 10 and 200
    // it is (4 x 10 + 200) / 5 = 48; equal bytes fall into the six-value mode.
    for (const auto &c : cases) {
        std::vector<t_bgra> pixels = DecodeBlock(kDxtFormatDxt5, Dxt5Block(c.a0, c.a1));
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(pixels[i], (t_bgra{255, 255, 255, c.levels[i % 8]})) << "a0 " << int(c.a0) << ", pixel " << i;
    }
}

TEST(DxtDecode, SmallLevelWritesOnlyItsPixels)
{
    // Equal words 0xF800 decode to opaque red, whose bytes b 0, g 0, r 255, a 255 read back as
    // 0xFFFF0000.
    std::vector<uint8_t> block = ColourBlock(0xF800, 0xF800, 0);
    const size_t pitch = 5 * 4;
    // A 5-pixel pitch and a third row, all filled with 0xEE, show any write outside the 3 x 2
    // area.
    std::vector<uint8_t> out(pitch * 3, 0xEE);
    ASSERT_EQ(DxtDecode(kDxtFormatDxt1, block.data(), block.size(), 3, 2, out.data(), pitch), 1);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            uint32_t pixel = Word32(&out[y * pitch + x * 4]);
            EXPECT_EQ(pixel, x < 3 && y < 2 ? 0xFFFF0000u : 0xEEEEEEEEu) << x << ", " << y;
        }
    }
}

TEST(DxtDecode, RefusesBadInputWithoutWriting)
{
    std::vector<uint8_t> blocks(64, 0x55);
    struct {
        int format;
        size_t bytes;
        int width, height;
    } const cases[] = {
        {kDxtFormatDxt1, 7, 4, 4},   {kDxtFormatDxt5, 31, 8, 4},  {kDxtFormatDxt3, 15, 1, 1},
        {kDxtFormatDxt1, 63, 16, 16}, {9, 64, 4, 4},               {kDxtFormatArgb8888, 64, 4, 4},
        {kDxtFormatDxt1, 64, 0, 4},  {kDxtFormatDxt1, 64, 4, -4}, {kDxtFormatDxt1, 64, 40000, 4},
    };
    // The cases give too few bytes (a 16 x 16 DXT1 image needs 16 blocks, 128 bytes, not 63),
    // formats 9 and Argb8888, or a width or height of 0, -4 or 40000.
    for (const auto &c : cases) {
        std::vector<uint8_t> out(16 * 16 * 4, 0xEE);
        EXPECT_EQ(DxtDecode(c.format, blocks.data(), c.bytes, c.width, c.height, out.data(), 16 * 4), 0)
            << "format " << c.format << ", " << c.bytes << " bytes, " << c.width << " x " << c.height;
        EXPECT_EQ(out, std::vector<uint8_t>(out.size(), 0xEE));
    }
    // A short buffer handed over exactly: ASan sees any read past it.
    std::vector<uint8_t> exact(8, 0x55);
    std::vector<uint8_t> out(8 * 4 * 4);
    // In DXT1, 8 x 4 needs two 8-byte blocks, 16 bytes, so 8 bytes are refused; 4 x 4 needs only
    // the one block held.
    EXPECT_EQ(DxtDecode(kDxtFormatDxt1, exact.data(), exact.size(), 8, 4, out.data(), 8 * 4), 0);
    EXPECT_EQ(DxtDecode(kDxtFormatDxt1, exact.data(), exact.size(), 4, 4, out.data(), 8 * 4), 1);
}

TEST(DxtDecode, AgreesWithLibsquishWithinOne)
{
    // libsquish rounds the thirds as (2a + b) / 3, ours truncates each third: at most 1 apart.
    std::mt19937 random(99);
    const struct {
        int format;
        int squishFlags;
        size_t bytes;
    } formats[] = {{kDxtFormatDxt1, squish::kDxt1, 8}, {kDxtFormatDxt3, squish::kDxt3, 16},
                   {kDxtFormatDxt5, squish::kDxt5, 16}};
    for (const auto &f : formats) {
        for (int trial = 0; trial < 2000; ++trial) {
            std::vector<uint8_t> block(f.bytes);
            for (uint8_t &b : block)
                b = uint8_t(random());
            std::vector<uint8_t> ours = Decode(f.format, block, 4, 4);
            uint8_t rgba[64];
            squish::Decompress(rgba, block.data(), f.squishFlags);
            for (int i = 0; i < 16; ++i) {
                const uint8_t *bgra = &ours[i * 4];
                const uint8_t *theirs = &rgba[i * 4];
                // Ours is BGRA and libsquish's is RGBA, so each pair matches the same channel: our
                // byte 2 against their byte 0 for red.
                int channels[4][2] = {{bgra[2], theirs[0]}, {bgra[1], theirs[1]}, {bgra[0], theirs[2]}, {bgra[3], theirs[3]}};
                for (auto &channel : channels)
                    ASSERT_LE(std::abs(channel[0] - channel[1]), 1) << "format " << f.format << ", pixel " << i;
            }
        }
    }
}

}  // namespace
