// One-colour blocks come back as close as 5:6:5 and the palette allow, in every DXT
// format; and the threaded encoder writes the same bytes as one worker.

#include "dxt_test_util.h"
#include "texcompress/dxt_local.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

const int kChannelBits[3] = {5, 6, 5};  // red, green, blue
const int kFormats[] = {kDxtFormatDxt1, kDxtFormatDxt1Alpha, kDxtFormatDxt3, kDxtFormatDxt5};

// The smallest |decoded - value| over every pair of codes of one channel, through the
// palette point a block of one colour can use: an endpoint, the thirds (4-colour mode,
// each third truncated on its own) or the midpoint (3-colour mode).
int BestChannelError(int value, int bits, bool threeColour)
{
    int best = 256;
    for (int a = 0; a < (1 << bits); ++a) {
        for (int b = 0; b < (1 << bits); ++b) {
            int ea = a << (8 - bits) | a >> (2 * bits - 8);
            int eb = b << (8 - bits) | b >> (2 * bits - 8);
            int point = threeColour ? (ea + eb) / 2 : 2 * ea / 3 + eb / 3;
            best = std::min({best, std::abs(ea - value), std::abs(point - value)});
        }
    }
    return best;
}

double WeightedSquare(const int error[3])
{
    double sum = 0;
    for (int c = 0; c < 3; ++c)
        sum += kWeights[c] * kWeights[c] * error[c] * error[c];
    return sum;
}

// The closest any coding of the format gets: DXT3 and DXT5 colour blocks decode in
// 4-colour mode only; DXT1 may take either mode.
double BestWeightedSquare(const int rgb[3], int format)
{
    double best = 1e9;
    for (bool threeColour : {false, true}) {
        if (threeColour && format >= kDxtFormatDxt3)
            continue;
        int error[3];
        for (int c = 0; c < 3; ++c)
            error[c] = BestChannelError(rgb[c], kChannelBits[c], threeColour);
        best = std::min(best, WeightedSquare(error));
    }
    return best;
}

struct t_colour {
    int r, g, b;
};

std::vector<t_colour> SolidColours()
{
    std::vector<t_colour> colours = {{255, 0, 0},     {0, 255, 0},     {0, 0, 255}, {200, 30, 30},
                                     {1, 2, 3},       {255, 255, 254}, {0, 0, 0},   {255, 255, 255},
                                     {128, 128, 128}, {31, 97, 213}};
    for (int grey = 0; grey < 256; ++grey)
        colours.push_back({grey, grey, grey});
    return colours;
}

TEST(DxtSingleColour, SolidBlocksDecodeAsCloseAsAnyCoding)
{
    for (const t_colour &colour : SolidColours()) {
        int rgb[3] = {colour.r, colour.g, colour.b};
        std::vector<uint8_t> bgra;
        for (int i = 0; i < 16; ++i)
            bgra.insert(bgra.end(), {uint8_t(colour.b), uint8_t(colour.g), uint8_t(colour.r), 255});
        for (int format : kFormats) {
            SCOPED_TRACE("colour " + std::to_string(colour.r) + "," + std::to_string(colour.g) + "," +
                         std::to_string(colour.b) + " format " + std::to_string(format));
            std::vector<uint8_t> decoded = Decode(format, CompressLevel0(bgra, 4, 4, format), 4, 4);
            for (int i = 1; i < 16; ++i)
                ASSERT_EQ(Word32(&decoded[i * 4]), Word32(&decoded[0])) << "pixel " << i << " as pixel 0";
            int error[3] = {decoded[2] - rgb[0], decoded[1] - rgb[1], decoded[0] - rgb[2]};
            EXPECT_LE(WeightedSquare(error), BestWeightedSquare(rgb, format) + 1e-12);
            EXPECT_EQ(decoded[3], 255);
        }
    }
}

// Hand-worked: 200 is the two-thirds point of the 5-bit levels 206 and 198, 30 that of
// 24 and 33 (red and blue) and of 28 and 32 (green); the old truncation gave (206, 28, 24).
TEST(DxtSingleColour, ReachableColoursComeBackExactly)
{
    const t_colour kExact[] = {{200, 30, 30}, {255, 0, 0}, {128, 128, 128}, {255, 255, 255}};
    for (const t_colour &colour : kExact) {
        std::vector<uint8_t> bgra;
        for (int i = 0; i < 16; ++i)
            bgra.insert(bgra.end(), {uint8_t(colour.b), uint8_t(colour.g), uint8_t(colour.r), 255});
        for (int format : kFormats) {
            std::vector<uint8_t> decoded = Decode(format, CompressLevel0(bgra, 4, 4, format), 4, 4);
            EXPECT_EQ(decoded[2], colour.r) << "format " << format;
            EXPECT_EQ(decoded[1], colour.g) << "format " << format;
            EXPECT_EQ(decoded[0], colour.b) << "format " << format;
        }
    }
}

// Transparent pixels in DXT1a force 3-colour mode: the one colour of the others then
// comes through the midpoint or an endpoint, and the transparent pixels stay so.
TEST(DxtSingleColour, AlphaCompareBlockKeepsItsTransparentPixels)
{
    const int rgb[3] = {200, 30, 30};
    std::vector<uint8_t> bgra;
    for (int i = 0; i < 16; ++i)
        bgra.insert(bgra.end(), {30, 30, 200, uint8_t(i % 5 == 0 ? 0 : 255)});
    std::vector<uint8_t> blocks = CompressLevel0(bgra, 4, 4, kDxtFormatDxt1Alpha);
    EXPECT_LE(Word16(&blocks[0]), Word16(&blocks[2])) << "3-colour mode";
    std::vector<uint8_t> decoded = Decode(kDxtFormatDxt1Alpha, blocks, 4, 4);
    int error[3];
    for (int c = 0; c < 3; ++c)
        error[c] = BestChannelError(rgb[c], kChannelBits[c], true);
    for (int i = 0; i < 16; ++i) {
        if (i % 5 == 0) {
            EXPECT_EQ(Word32(&decoded[i * 4]), 0u) << "pixel " << i;
            continue;
        }
        int got[3] = {decoded[i * 4 + 2] - rgb[0], decoded[i * 4 + 1] - rgb[1], decoded[i * 4] - rgb[2]};
        EXPECT_LE(WeightedSquare(got), WeightedSquare(error) + 1e-12) << "pixel " << i;
    }
}

// Noise with flat patches, so bands meet every kind of block.
DxtWorkImage RandomSurface(std::mt19937 &random, int width, int height, std::vector<uint8_t> &pixels)
{
    pixels.resize(size_t(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        size_t pixel = i / 4;
        bool flat = (pixel / 7) % 3 == 0;
        for (int c = 0; c < 4; ++c)
            pixels[i + c] = flat ? uint8_t(40 * c + 20) : uint8_t(random());
    }
    return {width, height, pixels.data()};
}

TEST(DxtWorkers, AnyWorkerCountWritesTheBytesOfOne)
{
    struct t_size {
        int width, height;
    };
    const t_size kSizes[] = {{1, 1}, {3, 5}, {4097, 1}, {5, 1030}, {257, 131}, {64, 64}};
    std::mt19937 random(37);
    for (const t_size &size : kSizes) {
        std::vector<uint8_t> pixels;
        DxtWorkImage surface = RandomSurface(random, size.width, size.height, pixels);
        for (int format : kFormats) {
            SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) + " format " +
                         std::to_string(format));
            DxtEncodeMode mode;
            ASSERT_TRUE(DxtFormatMode(format, mode));
            size_t bytes = DxtEncodedSize(size.width, size.height, mode);
            int previous = DxtSetWorkers(1);
            std::vector<uint8_t> one(bytes);
            ASSERT_TRUE(DxtEncodeSurface(surface, one.data(), mode, kWeights));
            for (int workers : {2, 3, 8, 0}) {
                DxtSetWorkers(workers);
                std::vector<uint8_t> many(bytes, 0xEE);
                ASSERT_TRUE(DxtEncodeSurface(surface, many.data(), mode, kWeights));
                EXPECT_EQ(many, one) << workers << " workers";
            }
            DxtSetWorkers(previous);
        }
    }
}

TEST(DxtWorkers, MipChainIsTheSameWithOneWorker)
{
    std::mt19937 random(3);
    std::vector<uint8_t> pixels;
    RandomSurface(random, 256, 128, pixels);
    int result = 0;
    int previous = DxtSetWorkers(1);
    std::vector<t_level> one = CompressLevels(pixels.data(), 256, 128, kDxtFormatDxt5, true, false, 4, &result);
    ASSERT_EQ(result, kDxtOk);
    DxtSetWorkers(0);
    std::vector<t_level> many = CompressLevels(pixels.data(), 256, 128, kDxtFormatDxt5, true, false, 4, &result);
    ASSERT_EQ(result, kDxtOk);
    DxtSetWorkers(previous);
    ASSERT_EQ(many.size(), one.size());
    for (size_t k = 0; k < one.size(); ++k)
        EXPECT_EQ(many[k].bytes, one[k].bytes) << "level " << k;
}

}  // namespace
