/*
 * Checks the image readers behind ReadImageBytes and ReadImageFile against small TGA, DDS, BMP,
 * PNG and JPEG files built in memory by the fixtures. Every read goes through the Read helper. It
 * passes the bytes, the largest side allowed and whether to decode the whole image or only its
 * header, and gathers success, levels, detected format and failure reason into one struct.
 * ExpectBgra checks the common result: a single-level, single-face A8R8G8B8 image compared with a
 * string of B, G, R, A bytes, so the colour constants are written in that order.
 */
#include "platform/d3dx/image_file.h"

#include "support/image_fixtures.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace fixtures;

namespace {

// Largest side passed to every read; each image built here is far smaller, so no test depends on
// this limit.
constexpr int kMaxSide = 2048;

// Everything one read gives back: success, the decoded levels, the format the reader detected and,
// on failure, the reason text.
struct t_read {
    bool ok;
    t_image_levels image;
    D3DXIMAGE_FILEFORMAT fileFormat;
    std::string reason;
};

t_read Read(const std::string &file, ImageRead what = ImageRead::Whole)
{
    t_read result;
    // Gives the format a known starting value so the struct never holds an indeterminate enum.
    result.fileFormat = D3DXIFF_BMP;
    result.ok = ReadImageBytes(reinterpret_cast<const uint8_t *>(file.data()), file.size(), kMaxSide, what,
                               result.image, result.fileFormat, result.reason);
    return result;
}

// Level 0 of face 0 as bytes, for comparing with a string of expected bytes.
std::string Level0(const t_read &read)
{
    const std::vector<uint8_t> &bytes = read.image.Image(0, 0).bytes;
    return std::string(bytes.begin(), bytes.end());
}

// Turns a BGRA byte vector from the fixtures into a string so EXPECT_EQ can compare it with
// Level0.
std::string Pixels(const std::vector<uint8_t> &bgra)
{
    return std::string(bgra.begin(), bgra.end());
}

void ExpectBgra(const t_read &read, int width, int height, const std::string &expected)
{
    // ASSERT_TRUE returns from this helper only, so a failed read skips the remaining checks here
    // while the calling test goes on.
    ASSERT_TRUE(read.ok) << read.reason;
    EXPECT_EQ(read.image.format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(read.image.width, width);
    EXPECT_EQ(read.image.height, height);
    EXPECT_EQ(read.image.levels, 1);
    EXPECT_EQ(read.image.faces, 1);
    EXPECT_EQ(Level0(read), expected);
}

// Alphas differ (255, 128, 255, 0), so a reader that drops, forces or moves alpha shows up in the
// comparison.
const std::string kRed = Bytes({0, 0, 255, 255});
const std::string kGreen = Bytes({0, 255, 0, 128});
const std::string kBlue = Bytes({255, 0, 0, 255});
const std::string kWhite = Bytes({255, 255, 255, 0});

}  // namespace

// Rows stored from the bottom up, and a run that goes on from one row into the next.
TEST(TgaReader, RunLengthBottomUpGivesTopRowFirst)
{
    // Top row: white white green green; bottom row: blue white white white.
    std::string packets = Bytes({0x00}) + kBlue + Bytes({0x84}) + kWhite + Bytes({0x81}) + kGreen;
    // Packet headers: 0x00 is a raw packet of 0+1 = 1 pixel (blue), 0x84 a run of 4+1 = 5 whites,
    // 0x81 a run of 2 greens, 8 pixels in all for 4 by 2. Descriptor 0x08 gives 8 alpha bits and a
    // bottom origin, so the bottom row is stored first: blue and three whites, and the run's last
    // two whites begin the top row.
    t_read read = Read(Tga(10, 32, 4, 2, 0x08, packets));
    EXPECT_EQ(read.fileFormat, D3DXIFF_TGA);
    ExpectBgra(read, 4, 2, kWhite + kWhite + kGreen + kGreen + kBlue + kWhite + kWhite + kWhite);
}

TEST(TgaReader, TwentyFourBitTopDownIsOpaque)
{
    // Type 2 is uncompressed; descriptor 0x20 sets a top origin with no alpha bits, so each 3-byte
    // pixel keeps B, G, R and gains alpha 255.
    std::string data = Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    ExpectBgra(Read(Tga(2, 24, 2, 2, 0x20, data)), 2, 2,
               Bytes({1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}));
}

TEST(TgaReader, SixteenBitChannelsAndAlphaBit)
{
    // Red with the alpha bit, then blue without it; one alpha bit declared.
    std::string data;
    // 0x8000 | 31 << 10 is 0xFC00: the alpha bit plus full red, which expands to 255 as in kRed;
    // 0x001F is full blue with the alpha bit clear, giving alpha 0.
    Put16(data, 0x8000 | (31 << 10));
    Put16(data, 0x001F);
    ExpectBgra(Read(Tga(2, 16, 2, 1, 0x01, data)), 2, 1, kRed + Bytes({255, 0, 0, 0}));
}

TEST(TgaReader, AlphaCountsOnlyWhenTheDescriptorDeclaresIt)
{
    std::string data = Bytes({10, 20, 30, 40, 50, 60, 70, 80});
    // Descriptor 0x20 declares no alpha bits, so the fourth bytes 40 and 80 become 255; 0x28
    // declares 8 and the bytes come back unchanged.
    ExpectBgra(Read(Tga(2, 32, 2, 1, 0x20, data)), 2, 1, Bytes({10, 20, 30, 255, 50, 60, 70, 255}));
    ExpectBgra(Read(Tga(2, 32, 2, 1, 0x28, data)), 2, 1, data);
}

TEST(TgaReader, MirroredRowsAndANonZeroOriginLoad)
{
    std::string data = kRed + kBlue;
    // Descriptor 0x18 sets bit 4, right-to-left order, so stored red, blue come back as blue, red;
    // 5 and 7 fill the header's origin fields, which must not stop the load.
    ExpectBgra(Read(Tga(2, 32, 2, 1, 0x18, data, 5, 7)), 2, 1, kBlue + kRed);
}

TEST(DdsReader, DxtBlocksStayAsStored)
{
    // Eight bytes are one DXT1 block, the whole of a 4 by 4 image.
    std::string block = Bytes({0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0xFF});
    t_read read = Read(Dds(4, 4, 0, DdsFourCC("DXT1"), block));
    ASSERT_TRUE(read.ok) << read.reason;
    EXPECT_EQ(read.fileFormat, D3DXIFF_DDS);
    EXPECT_EQ(read.image.format, D3DFMT_DXT1);
    EXPECT_EQ(Level0(read), block);
}

TEST(DdsReader, UncompressedMasksBecomeBgra)
{
    struct t_row {
        const char *name;
        t_dds_format format;
        std::string pixel;
        std::string expected;
    };
    // Each format gives flags, FourCC, bit count and R, G, B, A masks; 0x41 adds the alpha flag to
    // 0x40, and without it alpha becomes 255. A1R5G5B5 bytes read 0x8010: alpha set, red and green
    // 0, blue 16 of 31 scaled to 132 (0x84). A4R4G4B4 reads 0x4321 and each nibble n becomes n
    // times 17.
    const t_row rows[] = {
        {"A8R8G8B8", {0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000}, Bytes({1, 2, 3, 4}), Bytes({1, 2, 3, 4})},
        {"X8R8G8B8", {0x40, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0}, Bytes({1, 2, 3, 4}), Bytes({1, 2, 3, 255})},
        {"A8B8G8R8", {0x41, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000}, Bytes({1, 2, 3, 4}), Bytes({3, 2, 1, 4})},
        {"R8G8B8", {0x40, 0, 24, 0xFF0000, 0xFF00, 0xFF, 0}, Bytes({1, 2, 3}), Bytes({1, 2, 3, 255})},
        {"R5G6B5", {0x40, 0, 16, 0xF800, 0x07E0, 0x001F, 0}, Bytes({0xE0, 0x07}), Bytes({0, 255, 0, 255})},
        {"A1R5G5B5", {0x41, 0, 16, 0x7C00, 0x03E0, 0x001F, 0x8000}, Bytes({0x10, 0x80}),
         Bytes({0x84, 0, 0, 255})},
        {"A4R4G4B4", {0x41, 0, 16, 0x0F00, 0x00F0, 0x000F, 0xF000}, Bytes({0x21, 0x43}),
         Bytes({0x11, 0x22, 0x33, 0x44})},
    };
    for (const t_row &row : rows) {
        SCOPED_TRACE(row.name);
        ExpectBgra(Read(Dds(1, 1, 0, row.format, row.pixel)), 1, 1, row.expected);
    }
}

TEST(DdsReader, MipLevelsAndCubeFaces)
{
    t_dds_format argb = {0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    // Three levels of a 4 by 2 image: 32 bytes at 4 by 2, 8 at 2 by 1, 4 at 1 by 1, each filled
    // with its own letter so a wrong split shows.
    std::string levels = std::string(4 * 2 * 4, 'a') + std::string(2 * 1 * 4, 'b') + std::string(4, 'c');
    t_read read = Read(Dds(4, 2, 3, argb, levels));
    ASSERT_TRUE(read.ok) << read.reason;
    ASSERT_EQ(read.image.levels, 3);
    EXPECT_EQ(read.image.Image(0, 1).width, 2);
    EXPECT_EQ(read.image.Image(0, 1).height, 1);
    EXPECT_EQ(read.image.Image(0, 1).bytes, std::vector<uint8_t>(8, 'b'));
    EXPECT_EQ(read.image.Image(0, 2).bytes, std::vector<uint8_t>(4, 'c'));

    std::string faces;
    for (char face = '0'; face < '6'; ++face)
        faces += std::string(8, face);
    // 0xFE00 sets the cube map flag and all six face flags; each face is one 8-byte DXT1 block of
    // its digit, stored one after another.
    read = Read(Dds(4, 4, 0, DdsFourCC("DXT1"), faces, 0xFE00));
    ASSERT_TRUE(read.ok) << read.reason;
    ASSERT_EQ(read.image.faces, 6);
    EXPECT_EQ(read.image.Image(5, 0).bytes, std::vector<uint8_t>(8, '5'));
}

// A count beyond the chain is cut to the chain; 0 means one level.
TEST(DdsReader, MipCountIsClampedToTheChain)
{
    std::string data = std::string(8, 'x') + std::string(8, 'y') + std::string(8, 'z');
    // A 4 by 4 chain has 3 levels, 4, 2 and 1 wide, and a DXT5 level of each size is one 16-byte
    // block, so the 48 bytes hold exactly the 3 levels that a count of 9 is cut to.
    t_read read = Read(Dds(4, 4, 9, DdsFourCC("DXT5"), data + data));
    ASSERT_TRUE(read.ok) << read.reason;
    EXPECT_EQ(read.image.levels, 3);
    // The 24 bytes would hold three DXT1 blocks, yet a count of 0 still gives one level.
    EXPECT_EQ(Read(Dds(4, 4, 0, DdsFourCC("DXT1"), data)).image.levels, 1);
}

TEST(BmpReader, BottomUpRowsWithPaddingAndTopDownRows)
{
    // A row of 3 pixels at 24 bits is 9 bytes, padded to 12 in the file, and a positive height
    // stores the rows bottom up.
    std::vector<uint8_t> bgra = Pattern(3, 2, [](int x, int y) { return 0xFF000000u | (x * 40 + y * 7) * 0x010101u; });
    ExpectBgra(Read(Bmp(3, 2, 24, bgra)), 3, 2, Pixels(bgra));

    // The fourth byte of a 32-bit pixel is not alpha.
    std::vector<uint8_t> translucent = Pattern(2, 2, [](int x, int y) { return 0x10000000u | (x * 100 + y); });
    std::vector<uint8_t> opaque = Pattern(2, 2, [](int x, int y) { return 0xFF000000u | (x * 100 + y); });
    // A height of -2 stores the rows top down.
    t_read read = Read(Bmp(2, -2, 32, translucent));
    EXPECT_EQ(read.fileFormat, D3DXIFF_BMP);
    ExpectBgra(read, 2, 2, Pixels(opaque));
}

TEST(PngReader, EightBitRgbaIsExact)
{
    // Alpha steps 0, 80, 160 across x, so translucent PNG pixels are checked byte for byte.
    std::vector<uint8_t> bgra = Pattern(3, 2, [](int x, int y) { return (x * 80u) << 24 | (y * 0x123456u + x); });
    std::string png = Png(3, 2, bgra);
    ASSERT_FALSE(png.empty());
    t_read read = Read(png);
    EXPECT_EQ(read.fileFormat, D3DXIFF_PNG);
    ExpectBgra(read, 3, 2, Pixels(bgra));
}

TEST(JpegReader, DecodesWithinATolerance)
{
    std::vector<uint8_t> bgra = Pattern(16, 8, [](int x, int y) { return 0xFF000000u | (x * 12) << 16 | (y * 20) << 8 | 90; });
    t_read read = Read(Jpeg(16, 8, bgra));
    EXPECT_EQ(read.fileFormat, D3DXIFF_JPG);
    ASSERT_TRUE(read.ok) << read.reason;
    ASSERT_EQ(read.image.Image(0, 0).bytes.size(), bgra.size());
    // JPEG is lossy, so each byte, alpha included, need only be within 12 of its source.
    for (size_t i = 0; i < bgra.size(); ++i)
        EXPECT_NEAR(read.image.Image(0, 0).bytes[i], bgra[i], 12) << "byte " << i;
}

// The header read gives size and format without pixels.
TEST(ImageFile, HeaderReadGivesTheSizeOnly)
{
    std::vector<uint8_t> bgra = Pattern(5, 3, [](int, int) { return 0xFF336699u; });
    // The same 5 by 3 image in four formats; a header read must fill width and height and leave
    // the image list empty.
    for (const std::string &file : {Png(5, 3, bgra), Jpeg(5, 3, bgra), Bmp(5, 3, 24, bgra), Tga32(5, 3, bgra)}) {
        t_read read = Read(file, ImageRead::Header);
        ASSERT_TRUE(read.ok) << read.reason;
        EXPECT_EQ(read.image.width, 5);
        EXPECT_EQ(read.image.height, 3);
        EXPECT_TRUE(read.image.images.empty());
    }
}

TEST(ImageFile, FileNamesGoThroughThePathLayer)
{
    TempFolder folder;
    std::vector<uint8_t> bgra = Pattern(2, 2, [](int x, int y) { return 0xFF000000u | (x + 2 * y); });
    // Written with one letter case and a forward slash, then read below with another case and
    // backslashes, so the read succeeds only if the path layer resolves both.
    folder.Write("Data/Pic.TGA", Tga32(2, 2, bgra));
    // Makes the relative names below resolve inside the temporary folder.
    CurrentDirectory here(folder.Path());
    t_image_levels image;
    D3DXIMAGE_FILEFORMAT fileFormat;
    std::string reason;
    ASSERT_TRUE(ReadImageFile("DATA\\pic.tga", kMaxSide, ImageRead::Whole, image, fileFormat, reason)) << reason;
    EXPECT_EQ(image.Image(0, 0).bytes, bgra);
    EXPECT_FALSE(ReadImageFile("DATA\\none.tga", kMaxSide, ImageRead::Whole, image, fileFormat, reason));
    EXPECT_EQ(reason, "cannot read the file");
}
