/*
 * Checks the image pipeline from file bytes to texture levels: reading a file into levels, box and
 * point resampling, building levels of a requested format, size, level count and face count, and
 * decoding a level back to BGRA. ReadFile and Build wrap ReadImageBytes and BuildTextureLevels in
 * EXPECT checks, so a failure prints the reason string but still returns whatever was produced.
 * PixelAt reads a BGRA pixel as one 0xAARRGGBB word, which lets expected colours be written as hex
 * literals.
 */
#include "platform/d3dx/image_encode.h"
#include "platform/d3dx/image_file.h"
#include "platform/d3dx/image_resample.h"
#include "platform/d3dx/texture_levels.h"

#include "support/image_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;
using namespace fixtures;

namespace {

// The byte vector is taken as given, with no check that it holds width * height * 4 bytes.
t_image_level Level(int width, int height, const std::vector<uint8_t> &bgra)
{
    t_image_level level;
    level.width = width;
    level.height = height;
    level.bytes = bgra;
    return level;
}

// On failure the reason is printed and the partly filled image is still returned, so the test goes
// on and reports later mismatches too.
t_image_levels ReadFile(const std::string &file)
{
    t_image_levels image;
    D3DXIMAGE_FILEFORMAT fileFormat;
    std::string reason;
    EXPECT_TRUE(ReadImageBytes(reinterpret_cast<const uint8_t *>(file.data()), file.size(), 16384, ImageRead::Whole,
                               image, fileFormat, reason))
        << reason;
    return image;
}

t_image_levels Build(const t_image_levels &file, const t_texture_shape &shape)
{
    t_image_levels texture;
    std::string reason;
    EXPECT_TRUE(BuildTextureLevels(file, shape, texture, reason)) << reason;
    return texture;
}

// The pixel starts at byte (y * width + x) * 4. The four bytes are combined little-endian, so B,
// G, R, A bytes 0x10, 0x40, 0xFF, 0x80 give 0x80FF4010.
uint32_t PixelAt(const t_image_level &level, int x, int y)
{
    const uint8_t *p = level.bytes.data() + (static_cast<size_t>(y) * level.width + x) * 4;
    // The alpha byte is cast before the shift by 24 because an int promoted from a byte of 128 or
    // more would overflow.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// One DXT1 block: colour 0 pure red, colour 1 pure blue, pixel i's index given.
std::string Dxt1Block(const int indices[16])
{
    // Pixel i's index fills bits 2i and 2i + 1, so pixel 0 sits in the lowest two bits of the
    // word.
    uint32_t bits = 0;
    for (int i = 0; i < 16; ++i)
        bits |= static_cast<uint32_t>(indices[i]) << (2 * i);
    std::string block = Bytes({0x00, 0xF8, 0x1F, 0x00});
    Put32(block, bits);
    return block;
}

}  // namespace

TEST(Resample, BoxWeighsEachSourcePixelByItsCover)
{
    // 3 -> 2: each new pixel covers one and a half source pixels.
    t_image_level row = Level(3, 1, Pattern(3, 1, [](int x, int) { return x * 90u * 0x01010101u; }));
    // The source values per channel are 0, 90 and 180. Pixel 0 covers [0, 1.5): (0 * 1 + 90 * 0.5)
    // / 1.5 = 30. Pixel 1 covers [1.5, 3): (90 * 0.5 + 180 * 1) / 1.5 = 150.
    t_image_level out = ResampleBox(row, 2, 1);
    EXPECT_EQ(PixelAt(out, 0, 0), 30u * 0x01010101u);
    EXPECT_EQ(PixelAt(out, 1, 0), 150u * 0x01010101u);

    // 2 x 2 -> 1 x 1 rounds the mean to the nearest value.
    t_image_level square = Level(2, 2, Pattern(2, 2, [](int x, int y) { return x + 2u * y == 3 ? 2u : 1u; }));
    EXPECT_EQ(PixelAt(HalveBox(square), 0, 0), 1u);  // (1 + 1 + 1 + 2) / 4 = 1.25
    EXPECT_EQ(ResampleBox(square, 1, 1).width, 1);
}

TEST(Resample, PointTakesThePixelUnderEachCentre)
{
    t_image_level row = Level(4, 2, Pattern(4, 2, [](int x, int y) { return x + 10u * y; }));
    // Output pixel i centres on source coordinate (i + 0.5) * 2, so pixel 0 lands on (1, 1), which
    // is a pixel corner. The expected value 11 shows that such a point takes the pixel to its
    // right and below, and pixel 1 takes (3, 1), which is 13.
    t_image_level out = ResamplePoint(row, 2, 1);
    EXPECT_EQ(PixelAt(out, 0, 0), 11u);
    EXPECT_EQ(PixelAt(out, 1, 0), 13u);
}

TEST(Resample, HalvingFollowsDirect3DLevelSizes)
{
    t_image_level odd = Level(5, 1, std::vector<uint8_t>(20, 7));
    // The width 5 halves to 2 with the remainder dropped, and height 1 stays 1 rather than
    // becoming 0. A flat source of 7 stays 7 whatever weights the box uses.
    t_image_level half = HalveBox(odd);
    EXPECT_EQ(half.width, 2);
    EXPECT_EQ(half.height, 1);
    EXPECT_EQ(half.bytes, std::vector<uint8_t>(8, 7));
}

// A DXT1 file asked for as DXT1 keeps its block bytes; asked for as A8R8G8B8 it gives
// the block's exact colours.
TEST(TextureLevels, Dxt1KeptOrDecoded)
{
    const int indices[16] = {0, 1, 2, 3, 0, 0, 0, 0, 1, 1, 1, 1, 3, 3, 3, 3};
    std::string block = Dxt1Block(indices);
    t_image_levels file = ReadFile(Dds(4, 4, 0, DdsFourCC("DXT1"), block));

    // The shape lists format, width, height, level count, face count and filter. Asking for the
    // file's own DXT1 format must hand back the compressed block unchanged.
    t_image_levels kept = Build(file, {D3DFMT_DXT1, 4, 4, 1, 1, D3DX_FILTER_LINEAR});
    EXPECT_EQ(std::string(kept.Image(0, 0).bytes.begin(), kept.Image(0, 0).bytes.end()), block);

    t_image_levels pixels = Build(file, {D3DFMT_A8R8G8B8, 4, 4, 1, 1, D3DX_FILTER_LINEAR});
    const t_image_level &level = pixels.Image(0, 0);
    // Colour 0 > colour 1: four colours, 2 and 3 at thirds between red and blue.
    EXPECT_EQ(PixelAt(level, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(level, 1, 0), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(level, 2, 0), 0xFFAA0055u);
    EXPECT_EQ(PixelAt(level, 3, 0), 0xFF5500AAu);
    // Colour 0 is greater than colour 1, so the block has four colours. Index 2 is 2/3 red + 1/3
    // blue (0xAA, 0x55) and index 3 the reverse. Pixel (0, 3) is index 12, which is 3.
    EXPECT_EQ(PixelAt(level, 0, 3), 0xFF5500AAu);
}

// The limit case: a 1024 x 1024 picture made into a 512 x 512 texture with its chain.
TEST(TextureLevels, LargeImageShrinksToTheRequestedSize)
{
    std::vector<uint8_t> bgra = Pattern(1024, 1024, [](int x, int y) { return 0xFF000000u | (x & 255) << 8 | (y & 255); });
    t_image_levels texture = Build(ReadFile(Tga32(1024, 1024, bgra)), {D3DFMT_A8R8G8B8, 512, 512, 10, 1, D3DX_FILTER_LINEAR});
    // Ten levels run 512, 256, ..., 2, 1, so the last requested level is 1 x 1.
    ASSERT_EQ(texture.images.size(), 10u);
    const t_image_level &top = texture.Image(0, 0);
    ASSERT_EQ(top.bytes.size(), 512u * 512u * 4u);
    // Each pixel is the mean of a 2 x 2 square of the source, rounded: green (6 + 7) / 2,
    // blue (10 + 11) / 2.
    EXPECT_EQ(PixelAt(top, 3, 5), 0xFF00070Bu);
    EXPECT_EQ(texture.Image(0, 9).width, 1);
}

TEST(TextureLevels, MipLevelsAreBoxFilteredFromTheLevelAbove)
{
    // Blue is 0, 40, 80, 120 across the four columns, and both rows are equal. Level 1 is 2 x 1
    // and level 2 is 1 x 1, because height stops at 1.
    std::vector<uint8_t> bgra = Pattern(4, 2, [](int x, int) { return 0xFF000000u | x * 40u; });
    t_image_levels texture = Build(ReadFile(Tga32(4, 2, bgra)), {D3DFMT_A8R8G8B8, 4, 2, 3, 1, D3DX_FILTER_LINEAR});
    EXPECT_EQ(texture.Image(0, 1).width, 2);
    EXPECT_EQ(texture.Image(0, 1).height, 1);
    EXPECT_EQ(PixelAt(texture.Image(0, 1), 0, 0), 0xFF000014u);  // (0 + 40) / 2
    EXPECT_EQ(PixelAt(texture.Image(0, 1), 1, 0), 0xFF000064u);  // (80 + 120) / 2
    EXPECT_EQ(PixelAt(texture.Image(0, 2), 0, 0), 0xFF00003Cu);  // (20 + 100) / 2
}

// Levels the file holds at the texture's size are used as stored.
TEST(TextureLevels, FileLevelsWinOverMadeOnes)
{
    t_dds_format argb = {0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    // The first 16 bytes are the 2 x 2 top level and the last 4 are the 1 x 1 second level. Their
    // values differ, so each built level shows which source it came from.
    std::string data = std::string(16, '\x10') + std::string(4, '\x77');
    t_image_levels file = ReadFile(Dds(2, 2, 2, argb, data));
    t_image_levels texture = Build(file, {D3DFMT_A8R8G8B8, 2, 2, 2, 1, D3DX_FILTER_LINEAR});
    // A level made by shrinking the top would be 0x10101010. 0x77777777 can only be the file's
    // stored level.
    EXPECT_EQ(PixelAt(texture.Image(0, 1), 0, 0), 0x77777777u);
    // A different size makes every level anew.
    texture = Build(file, {D3DFMT_A8R8G8B8, 1, 1, 1, 1, D3DX_FILTER_LINEAR});
    EXPECT_EQ(PixelAt(texture.Image(0, 0), 0, 0), 0x10101010u);
}

// Dithered R5G6B5: each pixel within one 5- or 6-bit step, and a flat area keeps its
// mean colour better than plain truncation.
TEST(TextureLevels, DitheredR5G6B5StaysNearTheSource)
{
    const uint32_t colour = 0xFF84C2A5u;
    std::vector<uint8_t> bgra = Pattern(8, 8, [&](int, int) { return colour; });
    t_image_levels texture = Build(ReadFile(Tga32(8, 8, bgra)),
                                   {D3DFMT_R5G6B5, 8, 8, 1, 1, D3DX_FILTER_LINEAR | D3DX_FILTER_DITHER});
    const std::vector<uint8_t> &words = texture.Image(0, 0).bytes;
    // 8 * 8 pixels at 2 bytes each is 128 bytes.
    ASSERT_EQ(words.size(), 128u);
    double red = 0, green = 0, blue = 0;
    for (size_t i = 0; i < 64; ++i) {
        unsigned word = words[2 * i] | words[2 * i + 1] << 8;
        // The channels are widened by shifting alone, so one 5-bit step is 8 and one 6-bit step is
        // 4, which matches the tolerances below.
        int r = (word >> 11) << 3, g = ((word >> 5) & 63) << 2, b = (word & 31) << 3;
        EXPECT_NEAR(r, 0x84, 8);
        EXPECT_NEAR(g, 0xC2, 4);
        EXPECT_NEAR(b, 0xA5, 8);
        red += r / 64.0;
        green += g / 64.0;
        blue += b / 64.0;
    }
    EXPECT_NEAR(red, 0x84, 2);
    EXPECT_NEAR(green, 0xC2, 2);
    EXPECT_NEAR(blue, 0xA5, 2);
}

TEST(TextureLevels, SixteenBitLayoutsAreDirect3Ds)
{
    std::vector<uint8_t> bgra = Pattern(1, 1, [](int, int) { return 0x80FF4010u; });
    t_image_levels file = ReadFile(Tga32(1, 1, bgra));
    struct t_row {
        D3DFORMAT format;
        unsigned word;
    };
    // The source is A 0x80, R 0xFF, G 0x40, B 0x10. For R5G6B5: 31 << 11 | 16 << 5 | 2 = 0xFA02.
    // For A1R5G5B5: 0x8000 | 31 << 10 | 8 << 5 | 2 = 0xFD02. For A4R4G4B4: 8 << 12 | 0xF << 8 | 4
    // << 4 | 1 = 0x8F41.
    const t_row rows[] = {{D3DFMT_R5G6B5, 0xFA02}, {D3DFMT_A1R5G5B5, 0xFD02}, {D3DFMT_A4R4G4B4, 0x8F41}};
    for (const t_row &row : rows) {
        SCOPED_TRACE(row.format);
        t_image_levels texture = Build(file, {row.format, 1, 1, 1, 1, D3DX_FILTER_LINEAR});
        const std::vector<uint8_t> &bytes = texture.Image(0, 0).bytes;
        ASSERT_EQ(bytes.size(), 2u);
        EXPECT_EQ(bytes[0] | bytes[1] << 8, static_cast<int>(row.word));
    }
}

// A picture asked for in a DXT format is compressed level by level; a side that is not a
// power of two is refused.
TEST(TextureLevels, CompressesToDxtWhenAskedAndRefusesOddSides)
{
    // Every 4 x 4 block is one flat colour, so DXT5 can hold it exactly and decoding must give
    // back the source bytes.
    std::vector<uint8_t> bgra = Pattern(8, 8, [](int x, int y) { return x < 4 ? 0xFFFF0000u : (y < 4 ? 0xFF00FF00u : 0xFF0000FFu); });
    t_image_levels file = ReadFile(Tga32(8, 8, bgra));
    t_image_levels texture = Build(file, {D3DFMT_DXT5, 8, 8, 4, 1, D3DX_FILTER_LINEAR});
    ASSERT_EQ(texture.Image(0, 0).bytes.size(), 64u);
    EXPECT_EQ(texture.Image(0, 3).bytes.size(), 16u);
    t_image_level decoded;
    ASSERT_TRUE(DecodeLevel(texture.Image(0, 0), D3DFMT_DXT5, decoded));
    EXPECT_EQ(decoded.bytes, bgra);

    t_image_levels refused;
    std::string reason;
    // 6 is not a power of two, so building fails and leaves a reason.
    EXPECT_FALSE(BuildTextureLevels(file, {D3DFMT_DXT1, 6, 6, 1, 1, D3DX_FILTER_LINEAR}, refused, reason));
    EXPECT_FALSE(reason.empty());
}

TEST(TextureLevels, CubeTexturesComeFromCubeMapsOnly)
{
    std::string faces;
    for (int face = 0; face < 6; ++face)
        faces += std::string(4, static_cast<char>(face * 40));
    t_dds_format argb = {0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    // Each of the six 1 x 1 faces holds face * 40 in every byte. Building at 2 x 2 with two levels
    // gives 6 faces * 2 levels = 12 images, indexed as Image(face, level).
    t_image_levels cube = Build(ReadFile(Dds(1, 1, 0, argb, faces, 0xFE00)), {D3DFMT_A8R8G8B8, 2, 2, 2, 6, D3DX_DEFAULT});
    ASSERT_EQ(cube.images.size(), 12u);
    // Enlarging a flat 1 x 1 face keeps its value, so face 5 is 200 everywhere.
    EXPECT_EQ(PixelAt(cube.Image(5, 0), 1, 1), 200u * 0x01010101u);
    EXPECT_EQ(PixelAt(cube.Image(3, 1), 0, 0), 120u * 0x01010101u);

    t_image_levels texture;
    std::string reason;
    // A flat TGA asked for with six faces is refused with this exact reason.
    EXPECT_FALSE(BuildTextureLevels(ReadFile(Tga32(1, 1, Pattern(1, 1, [](int, int) { return 0u; }))),
                                    {D3DFMT_A8R8G8B8, 1, 1, 1, 6, D3DX_DEFAULT}, texture, reason));
    EXPECT_EQ(reason, "the image is not a cube map");
}

// What a cursor or a lock reader gets back from a 16-bit level.
TEST(TextureLevels, SixteenBitLevelsDecodeToTheirChannels)
{
    struct t_row {
        D3DFORMAT format;
        unsigned word;
        uint32_t bgra;
    };
    // Full channels widen to 0xFF (31 becomes 255) and a 4-bit 8 becomes 0x88, so each channel's
    // bits are repeated. A clear alpha bit gives alpha 0.
    const t_row rows[] = {
        {D3DFMT_R5G6B5, 0xF81F, 0xFFFF00FFu},
        {D3DFMT_A1R5G5B5, 0x7C00, 0x00FF0000u},
        {D3DFMT_A1R5G5B5, 0x801F, 0xFF0000FFu},
        {D3DFMT_A4R4G4B4, 0x8F41, 0x88FF4411u},
    };
    for (const t_row &row : rows) {
        // The 16-bit word is stored low byte first.
        t_image_level level = Level(1, 1, {static_cast<uint8_t>(row.word), static_cast<uint8_t>(row.word >> 8)});
        t_image_level bgra;
        ASSERT_TRUE(DecodeLevel(level, row.format, bgra));
        EXPECT_EQ(PixelAt(bgra, 0, 0), row.bgra) << std::hex << row.word;
    }
    t_image_level bgra;
    // A depth-stencil format has no colour decoding, so DecodeLevel reports false.
    EXPECT_FALSE(DecodeLevel(Level(1, 1, {0, 0}), D3DFMT_D24S8, bgra));
}
