// Blocks as coded: bit-exact fixtures for the rules of flat, transparent and small
// blocks, and invariants over seeded random blocks of every format.

#include "dxt_test_util.h"
#include "texcompress/dxt_local.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

struct t_pixel {
    uint8_t b, g, r, a;
};

std::vector<uint8_t> Image(const std::vector<t_pixel> &pixels)
{
    std::vector<uint8_t> bytes;
    for (const t_pixel &p : pixels)
        bytes.insert(bytes.end(), {p.b, p.g, p.r, p.a});
    return bytes;
}

std::vector<t_pixel> Flat(int count, t_pixel p)
{
    return std::vector<t_pixel>(size_t(count), p);
}

std::vector<t_pixel> WithAlphas(std::vector<t_pixel> pixels, const std::vector<int> &alphas)
{
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i].a = uint8_t(alphas[i]);
    return pixels;
}

// Indices of 16 pixels, pixel 0 first, as the packed word.
uint32_t Indices(const std::vector<int> &index)
{
    uint32_t word = 0;
    for (int i = 15; i >= 0; --i)
        word = word << 2 | uint32_t(index[i]);
    return word;
}

struct t_block_case {
    const char *name;
    int width;
    int height;
    int format;
    std::vector<t_pixel> pixels;
    uint16_t c0;
    uint16_t c1;
    uint32_t indices;
    std::vector<int> alphaCodes;  // DXT3 nibbles or DXT5 indices per pixel; empty: not checked
    bool decodesExactly;          // colours of opaque pixels and every alpha come back unchanged
};

void PrintTo(const t_block_case &c, std::ostream *os)
{
    *os << c.name;
}

const std::vector<int> kDxt3Alphas = {0, 8, 9, 17, 25, 26, 127, 128, 136, 137, 246, 247, 255, 60, 200, 3};
const std::vector<int> kZeroOrFull = {0, 255, 255, 0, 255, 0, 0, 255, 0, 0, 255, 255, 255, 255, 0, 0};
const t_pixel kRed = {0, 0, 255, 255};
const t_pixel kCyan = {255, 255, 0, 255};

const t_block_case kBlockCases[] = {
    // One colour: the pair whose two-thirds point decodes to (200, 100, 51), red and green
    // exactly, blue one off as the 5-bit levels 49 and 57 allow; 4-colour mode, index 3.
    {"FlatColour", 4, 4, 10, Flat(16, {50, 100, 200, 255}), 0xCC47, 0xC286, 0xFFFFFFFF, {}, false},
    // c0 = 0xFFFF cannot take c0 + 1: the words stay equal, still 3-colour mode, and the
    // transparent pixels keep index 3.
    {"FlatWhiteTwoTransparent", 4, 4, 11,
     WithAlphas(Flat(16, {255, 255, 255, 255}), {255, 255, 255, 255, 255, 0, 255, 255, 255, 255, 0, 255, 255, 255, 255, 255}),
     0xFFFF, 0xFFFF, Indices({0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0}), {}, true},
    {"AllTransparent", 4, 4, 11, WithAlphas(Flat(16, {10, 200, 90, 0}), std::vector<int>(16, 128)), 0x0000, 0x0001,
     0xFFFFFFFF, {}, true},
    // Two colours exact in 5:6:5 code losslessly in 3-colour mode; the twelve pixels
    // outside the 2 x 2 level take index 3 and do not pull the endpoints towards black.
    {"TwoByTwoLevel", 2, 2, 10, {kRed, kCyan, kCyan, kRed}, 0x07FF, 0xF800,
     Indices({1, 0, 3, 3, 0, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}), {}, true},
    // Only 0 and 255: the 6-value mode's exact indices 6 and 7.
    {"Dxt5ZeroOrFullAlpha", 4, 4, 13, WithAlphas(Flat(16, {255, 255, 255, 255}), kZeroOrFull), 0xFFFF, 0xFFFF, 0,
     {6, 7, 7, 6, 7, 6, 6, 7, 6, 6, 7, 7, 7, 7, 6, 6}, true},
    // A gentle ramp decodes exactly: the endpoint bytes and levels are chosen by the
    // decoder's truncating interpolation, not the fit's exact one.
    {"Dxt5SmoothRamp", 4, 4, 13, WithAlphas(Flat(16, {255, 255, 255, 255}), {2, 2, 3, 3, 2, 3, 3, 4, 3, 3, 4, 4, 3, 4, 4, 5}),
     0xFFFF, 0xFFFF, 0, {}, true},
    // floor(a / 255 x 15 + 0.5), pixel 0 in the lowest nibble.
    {"Dxt3Nibbles", 4, 4, 12, WithAlphas(Flat(16, {128, 128, 128, 255}), kDxt3Alphas), 0x8BB1, 0x7C2F, 0xFFFFFFFF,
     {0, 0, 1, 1, 1, 2, 7, 8, 8, 8, 14, 15, 15, 4, 12, 0}, false},
};

class BlockCase : public ::testing::TestWithParam<t_block_case> {};

TEST_P(BlockCase, CodesExactly)
{
    const t_block_case &c = GetParam();
    std::vector<uint8_t> input = Image(c.pixels);
    std::vector<uint8_t> bytes = CompressLevel0(input, c.width, c.height, c.format);
    bool alphaPart = c.format >= kDxtFormatDxt3;
    ASSERT_EQ(bytes.size(), alphaPart ? 16u : 8u);
    const uint8_t *colour = bytes.data() + (alphaPart ? 8 : 0);
    EXPECT_EQ(Word16(colour), c.c0);
    EXPECT_EQ(Word16(colour + 2), c.c1);
    EXPECT_EQ(Word32(colour + 4), c.indices);

    for (size_t i = 0; i < c.alphaCodes.size(); ++i) {
        int code;
        if (c.format == kDxtFormatDxt3) {
            code = (bytes[i / 2] >> (4 * (i & 1))) & 15;
        } else {
            uint64_t indices = 0;
            for (int k = 0; k < 6; ++k)
                indices |= uint64_t(bytes[2 + k]) << (8 * k);
            code = int((indices >> (3 * i)) & 7);
            EXPECT_LE(bytes[0], bytes[1]) << "6-value mode";
        }
        EXPECT_EQ(code, c.alphaCodes[i]) << "pixel " << i;
    }

    if (!c.decodesExactly)
        return;
    std::vector<uint8_t> decoded = Decode(c.format, bytes, c.width, c.height);
    for (int i = 0; i < c.width * c.height; ++i) {
        const uint8_t *in = &input[i * 4];
        const uint8_t *out = &decoded[i * 4];
        if (c.format == kDxtFormatDxt1Alpha && in[3] <= 128) {
            EXPECT_EQ(Word32(out), 0u) << "pixel " << i << " transparent black";
            continue;
        }
        EXPECT_EQ(out[0], in[0]) << "pixel " << i;
        EXPECT_EQ(out[1], in[1]) << "pixel " << i;
        EXPECT_EQ(out[2], in[2]) << "pixel " << i;
        EXPECT_EQ(out[3], c.format == kDxtFormatDxt5 ? in[3] : 255) << "pixel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Dxt, BlockCase, ::testing::ValuesIn(kBlockCases),
                         [](const ::testing::TestParamInfo<t_block_case> &info) { return std::string(info.param.name); });

// The block of an image of at most 4 x 4 pixels, gathered as the surface encoder does.
DxtBlock Gather(const std::vector<uint8_t> &bgra, int width, int height, bool alphaCompare)
{
    DxtBlock block;
    for (int i = 0; i < 16; ++i) {
        int x = i & 3, y = i >> 2;
        block.inside[i] = x < width && y < height;
        const uint8_t *p = block.inside[i] ? &bgra[(y * width + x) * 4] : nullptr;
        for (int c = 0; c < 3; ++c)
            block.colour[i][c] = p ? p[2 - c] / 255.0 : 0.0;
        block.alpha[i] = p ? p[3] : 0;
        block.slot[i] = p && !(alphaCompare && p[3] <= 128) ? i : -1;
    }
    return block;
}

// Random blocks of the shapes that stress the fit: noise, few colours, ramps, near-flat.
std::vector<uint8_t> RandomImage(std::mt19937 &random, int count, int format)
{
    auto byte = [&](int lo, int hi) { return uint8_t(std::uniform_int_distribution<int>(lo, hi)(random)); };
    int kind = byte(0, 3);
    t_pixel palette[3];
    for (t_pixel &p : palette)
        p = {byte(0, 255), byte(0, 255), byte(0, 255), 255};
    std::vector<uint8_t> bgra;
    for (int i = 0; i < count; ++i) {
        t_pixel p;
        if (kind == 0) {
            p = {byte(0, 255), byte(0, 255), byte(0, 255), 255};
        } else if (kind == 1) {
            p = palette[byte(0, 2)];
        } else if (kind == 2) {
            double t = i / 15.0;
            p.b = uint8_t(palette[0].b + t * (palette[1].b - palette[0].b));
            p.g = uint8_t(palette[0].g + t * (palette[1].g - palette[0].g));
            p.r = uint8_t(palette[0].r + t * (palette[1].r - palette[0].r));
        } else {
            p = palette[0];
            p.b = uint8_t(std::min(255, p.b + byte(0, 1)));
            p.g = uint8_t(std::min(255, p.g + byte(0, 1) * 2));
        }
        int alphaKind = byte(0, 2);
        p.a = alphaKind == 0 ? byte(0, 255) : alphaKind == 1 ? (byte(0, 1) ? 255 : 0) : byte(120, 136);
        if (format == kDxtFormatDxt1)
            p.a = byte(0, 255);
        bgra.insert(bgra.end(), {p.b, p.g, p.r, p.a});
    }
    return bgra;
}

TEST(DxtRandomBlocks, KeepTheModeRulesAndDecodeAsPromised)
{
    std::mt19937 random(20240611);
    const int sides[] = {1, 2, 4};
    for (int trial = 0; trial < 2000; ++trial) {
        int format = kDxtFormatDxt1 + trial % 4;
        int width = sides[random() % 3], height = sides[random() % 3];
        std::vector<uint8_t> image = RandomImage(random, width * height, format);
        SCOPED_TRACE("trial " + std::to_string(trial) + ", format " + std::to_string(format));

        bool alphaPart = format >= kDxtFormatDxt3;
        DxtBlock block = Gather(image, width, height, format == kDxtFormatDxt1Alpha);
        int limit = 4;
        for (int i = 0; i < 16; ++i)
            limit = block.inside[i] && block.slot[i] < 0 ? 3 : limit;
        DxtColourBlock colour;
        ASSERT_TRUE(DxtFitColours(block, limit, alphaPart, kWeights, colour)) << "no invariant fails";
        if (colour.mode == 4) {
            EXPECT_GT(colour.c0, colour.c1);
        } else {
            EXPECT_LE(colour.c0, colour.c1);
            for (int i = 0; i < 16; ++i) {
                uint32_t index = (colour.indices >> (2 * i)) & 3;
                if (block.slot[i] < 0)
                    continue;
                // With an alpha part only a flat block is coded in 3 colours: all at index 0.
                if (alphaPart) {
                    EXPECT_EQ(index, 0u) << "pixel " << i;
                }
                EXPECT_NE(index, 3u) << "pixel " << i << " in the fit is not transparent";
            }
        }
        EXPECT_TRUE(limit == 4 || colour.mode == 3);
        if (format == kDxtFormatDxt5) {
            DxtAlphaBlock alpha = DxtInterpolatedAlpha(block);
            if (alpha.values == 8) {
                bool aboveOne = false;
                for (int i = 0; i < 16; ++i)
                    aboveOne = aboveOne || ((alpha.indices >> (3 * i)) & 7) > 1;
                EXPECT_TRUE(alpha.a0 > alpha.a1 || (alpha.a0 == alpha.a1 && !aboveOne));
            } else {
                EXPECT_LE(alpha.a0, alpha.a1);
            }
        }

        std::vector<uint8_t> decoded = Decode(format, CompressLevel0(image, width, height, format), width, height);
        for (int i = 0; i < width * height; ++i) {
            if (format == kDxtFormatDxt1Alpha) {
                EXPECT_EQ(decoded[i * 4 + 3] == 0, image[i * 4 + 3] <= 128) << "pixel " << i;
            } else if (format == kDxtFormatDxt1) {
                EXPECT_EQ(decoded[i * 4 + 3], 255) << "pixel " << i;
            }
        }
    }
}

TEST(DxtRandomBlocks, TwoColoursExactIn565DecodeLosslessly)
{
    std::mt19937 random(7);
    for (int trial = 0; trial < 300; ++trial) {
        uint16_t words[2] = {uint16_t(random()), uint16_t(random())};
        if (words[0] == words[1])
            continue;
        t_pixel colours[2];
        for (int k = 0; k < 2; ++k) {
            int r = (words[k] >> 11) << 3, g = ((words[k] >> 5) & 63) << 2, b = (words[k] & 31) << 3;
            colours[k] = {uint8_t(b + (b >> 5)), uint8_t(g + (g >> 6)), uint8_t(r + (r >> 5)), 255};
        }
        std::vector<t_pixel> pixels;
        for (int i = 0; i < 16; ++i)
            pixels.push_back(colours[i == 0 ? 0 : i == 1 ? 1 : random() % 2]);
        std::vector<uint8_t> input = Image(pixels);
        std::vector<uint8_t> decoded = Decode(kDxtFormatDxt1, CompressLevel0(input, 4, 4, kDxtFormatDxt1), 4, 4);
        EXPECT_EQ(decoded, input) << "words " << words[0] << " and " << words[1];
    }
}

// The coders' own sort must order a block's elements exactly as std::stable_sort does,
// ties included: the cluster fit keys its tried orders by the positions.
TEST(DxtStableSort, OrdersAsTheStandardStableSortDoes)
{
    std::mt19937 random(7);
    for (int count = 0; count <= 16; ++count) {
        for (int round = 0; round < 50; ++round) {
            std::vector<std::pair<int, int>> keyAndPlace;
            for (int i = 0; i < count; ++i)
                keyAndPlace.emplace_back(int(random() % 4), i);
            auto byKey = [](const std::pair<int, int> &l, const std::pair<int, int> &r) { return l.first < r.first; };
            std::vector<std::pair<int, int>> expected = keyAndPlace;
            std::stable_sort(expected.begin(), expected.end(), byKey);
            DxtStableSort(keyAndPlace.data(), keyAndPlace.data() + count, byKey);
            EXPECT_EQ(keyAndPlace, expected) << count << " elements";
        }
    }
}

}  // namespace
