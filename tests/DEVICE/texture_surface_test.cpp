/*
 * Tests what CTextureSurfaceD3DX8 makes from image files. This covers the bytes seen through Lock
 * for TGA, DDS, PNG, BMP and JPEG, and the format, size and level count chosen. It also covers
 * cube maps, dirty rectangles, and the single log line of each failed load. Most tests Load a file
 * and compare Locked against expected bytes.
 */
#include "texture_fixture.h"

#include "DEVICE/texture_bitmap.h"

using namespace platform;
using namespace fixtures;

namespace {

using TextureSurface = TextureTest;

// Pixels as bytes B, G, R, A, the order Locked returns for A8R8G8B8.
const std::string kRed = Bytes({0, 0, 255, 255});
const std::string kGreen = Bytes({0, 255, 0, 128});
const std::string kBlue = Bytes({255, 0, 0, 255});
const std::string kWhite = Bytes({255, 255, 255, 0});

// A 4 x 4 DXT1 block: colour 0 red, colour 1 blue; rows of indices 0, 1, 2, 3.
std::string RedBlueBlock()
{
    return Bytes({0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0xFF});
}

}  // namespace

TEST_F(TextureSurface, RunLengthTgaLocksAsDirect3DBytes)
{
    // Raw packet header 0x00 holds 1 pixel, and run headers 0x84 and 0x81 repeat one pixel 5 and 2
    // times. That gives 1 + 5 + 2 = 8 = 4 x 2 pixels.
    std::string packets = Bytes({0x00}) + kBlue + Bytes({0x84}) + kWhite + Bytes({0x81}) + kGreen;
    // Descriptor 0x08 is bottom-up, so the file's first row (blue, then three white) is the bottom
    // row. Read top row first, the result is white, white, green, green, then blue, white, white,
    // white.
    Write("rle.tga", Tga(10, 32, 4, 2, 0x08, packets));
    ASSERT_EQ(Load("rle.tga", 1024, 4, TEXSURF_INIT_NOMIPMAPS), 1);
    EXPECT_EQ(FormatOf(), D3DFMT_A8R8G8B8);
    EXPECT_EQ(Locked(), kWhite + kWhite + kGreen + kGreen + kBlue + kWhite + kWhite + kWhite);
}

TEST_F(TextureSurface, TopDownTwentyFourBitTga)
{
    // Descriptor 0x20 marks top-down rows, and 24-bit pixels gain alpha 255.
    Write("top.tga", Tga(2, 24, 2, 1, 0x20, Bytes({1, 2, 3, 4, 5, 6})));
    ASSERT_EQ(Load("top.tga"), 1);
    EXPECT_EQ(Locked(), Bytes({1, 2, 3, 255, 4, 5, 6, 255}));
}

// A 4 x 4 TGA is 66 bytes: shorter than the 128 bytes of a header read.
TEST_F(TextureSurface, FilesShorterThanAHeaderReadLoad)
{
    Write("tiny.tga", Tga(2, 32, 4, 4, 8, std::string(64, '\x40')));
    // The whole file loads although it is smaller than a header read.
    ASSERT_EQ(Load("tiny.tga"), 1);
    EXPECT_EQ(Locked(), std::string(64, '\x40'));
}

TEST_F(TextureSurface, Dxt1KeptWhenAskedAndDecodedOtherwise)
{
    Write("block.dds", Dds(4, 4, 0, DdsFourCC("DXT1"), RedBlueBlock()));
    ASSERT_EQ(Load("block.dds", 1024, 4, TEXSURF_INIT_DXT1 | TEXSURF_INIT_NOMIPMAPS), 1);
    EXPECT_EQ(FormatOf(), D3DFMT_DXT1);
    // Kept compressed, the locked level is the block itself, byte for byte.
    EXPECT_EQ(Locked(), RedBlueBlock());

    // Without a DXT flag, the same file is decoded to A8R8G8B8.
    ASSERT_EQ(Load("block.dds", 1024, 4, TEXSURF_INIT_NOMIPMAPS), 1);
    EXPECT_EQ(FormatOf(), D3DFMT_A8R8G8B8);
    auto row = [](const std::string &pixel) { return pixel + pixel + pixel + pixel; };
    // Index 2 is two thirds colour 0 plus one third colour 1: red 255 * 2 / 3 = 170 = 0xAA and
    // blue 255 / 3 = 85 = 0x55. Index 3 is the reverse.
    EXPECT_EQ(Locked(), row(kRed) + row(kBlue) + row(Bytes({0x55, 0, 0xAA, 255})) + row(Bytes({0xAA, 0, 0x55, 255})));
}

TEST_F(TextureSurface, PngAndBmpExactJpegClose)
{
    std::vector<uint8_t> bgra = Pattern(16, 8, [](int x, int y) { return 0xFF000000u | (x * 12u) << 16 | (y * 20u) << 8 | 90; });
    Write("pic.png", Png(16, 8, bgra));
    Write("pic.bmp", Bmp(16, 8, 24, bgra));
    Write("pic.jpg", Jpeg(16, 8, bgra));
    // Lossless formats must lock to exactly the source pixels.
    for (const char *name : {"pic.png", "pic.bmp"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Load(name), 1);
        EXPECT_EQ(Locked(), std::string(bgra.begin(), bgra.end()));
    }
    ASSERT_EQ(Load("pic.jpg"), 1);
    std::string jpeg = Locked();
    ASSERT_EQ(jpeg.size(), bgra.size());
    for (size_t i = 0; i < bgra.size(); ++i)
        EXPECT_NEAR(static_cast<uint8_t>(jpeg[i]), bgra[i], 12) << i;
}

// The limit case: the size reported is the texture's, so a walk over width x height
// stays inside the locked level.
TEST_F(TextureSurface, LargeFileUnderALimitReportsTheTexturesSize)
{
    Write("big.tga", Tga32(1024, 1024, std::vector<uint8_t>(1024 * 1024 * 4, 0x11)));
    // A 1024 x 1024 file under limit 512 becomes a 512 x 512 texture with levels 512 down to 1,
    // ten of them.
    ASSERT_EQ(Load("big.tga", 512), 1);
    int width, height, bpp;
    m_surface->GetInfo(&width, &height, &bpp);
    EXPECT_EQ(width, 512);
    EXPECT_EQ(height, 512);
    EXPECT_EQ(Texture()->LevelCount(), 10);
    void *bits = nullptr;
    int pitch = 0;
    ASSERT_EQ(m_surface->Lock(&bits, 0, &pitch), 1);
    // Writes width * 4 bytes per row over 512 rows. A walk using the file's 1024 would run past
    // the locked level.
    for (int y = 0; y < height; ++y) {
        auto *row = static_cast<uint8_t *>(bits) + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < width * 4; ++x)
            row[x] = 0x22;
    }
    EXPECT_EQ(m_surface->Unlock(0), 1);
}

TEST_F(TextureSurface, MipLevelsFollowTheFlags)
{
    Write("wide.tga", Tga32(256, 128, std::vector<uint8_t>(256 * 128 * 4, 0x33)));
    struct t_row {
        uint32_t flags;
        int levels;
    };
    // The same counts MipLevelCount gives for 256 x 128: 9 levels, 5 when stopping at 16, 1
    // without mipmaps.
    for (t_row row : {t_row{0, 9}, t_row{TEXSURF_INIT_MIPSTOP16, 5}, t_row{TEXSURF_INIT_NOMIPMAPS, 1}}) {
        ASSERT_EQ(Load("wide.tga", 1024, 4, row.flags), 1);
        EXPECT_EQ(Texture()->LevelCount(), row.levels) << row.flags;
    }
}

TEST_F(TextureSurface, FormatsFollowBytesAndFlags)
{
    Write("square.tga", Tga32(8, 8, std::vector<uint8_t>(256, 0x80)));
    Write("odd.tga", Tga32(6, 6, std::vector<uint8_t>(144, 0x80)));
    struct t_row {
        const char *file;
        int bpp;
        uint32_t flags;
        D3DFORMAT format;
    };
    const t_row rows[] = {
        {"square.tga", 2, 0, D3DFMT_A4R4G4B4},
        {"square.tga", 2, TEXSURF_INIT_DITHER16, D3DFMT_R5G6B5},
        {"square.tga", 4, TEXSURF_INIT_DXT1 | TEXSURF_INIT_DXT5, D3DFMT_DXT5},
        // DXT takes power-of-two sides only: the format of the bytes per pixel instead.
        {"odd.tga", 4, TEXSURF_INIT_DXT1, D3DFMT_A8R8G8B8},
    };
    for (const t_row &row : rows) {
        SCOPED_TRACE(row.format);
        ASSERT_EQ(Load(row.file, 1024, row.bpp, row.flags), 1);
        EXPECT_EQ(FormatOf(), row.format);
    }
}

TEST_F(TextureSurface, CubeTexturesFromCubeMaps)
{
    std::string faces;
    for (int face = 0; face < 6; ++face)
        faces += RedBlueBlock();
    Write("sky.dds", Dds(4, 4, 0, DdsFourCC("DXT1"), faces, 0xFE00));
    // 4 x 4 faces under limit 4 give levels 4, 2 and 1, three in all.
    ASSERT_EQ(Load("sky.dds", 4, 4, TEXSURF_INIT_CUBE), 1);
    EXPECT_EQ(Texture()->Target(), static_cast<GLenum>(GL_TEXTURE_CUBE_MAP));
    EXPECT_EQ(Texture()->LevelCount(), 3);
}

// Edits through Lock are not uploaded until reported; the corners reported are pixels
// of the edit and are clamped into the texture.
TEST_F(TextureSurface, AddDirtyRectClampsAndSkipsEmptyRectangles)
{
    Write("skin.tga", Tga32(8, 8, std::vector<uint8_t>(256, 0)));
    ASSERT_EQ(Load("skin.tga", 1024, 4, TEXSURF_INIT_NOMIPMAPS), 1);
    // x0 equal to x1 is an empty rectangle; it is skipped and still returns 0.
    EXPECT_EQ(m_surface->AddDirtyRect(5, 5, 5, 20), 0);
    // (-3, -3) to (100, 100) on an 8 x 8 texture is clamped to (0, 0) to (7, 7) and returns 0.
    EXPECT_EQ(m_surface->AddDirtyRect(-3, -3, 100, 100), 0);
}

TEST_F(TextureSurface, BitmapSizeAndDirtyRectNeedALoad)
{
    CTextureBitmap bitmap(m_device.get());
    int width, height;
    // A bitmap that has loaded nothing has no size, so both calls assert and the process exits
    // with 255.
    EXPECT_EXIT(bitmap.GetSize(&width, &height), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(bitmap.AddDirtyRect(0, 0, 1, 1), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

TEST_F(TextureSurface, CorruptFilesFailWithOneLine)
{
    std::string tga = Tga32(4, 4, std::vector<uint8_t>(64, 1));
    struct t_row {
        const char *name;
        std::string bytes;
        const char *line;
    };
    // In levels.dds, level 0 of an 8 x 8 DXT1 texture takes four blocks (32 bytes) and level 1 one
    // block (8 bytes), so 40 bytes end before level 2. In zero.tga, a side of 0 is outside the
    // allowed range.
    const t_row rows[] = {
        {"short.tga", tga.substr(0, tga.size() - 1), "short.tga: TGA pixel data is truncated\n"},
        {"rle.tga", Tga(10, 24, 2, 2, 0, Bytes({0x84, 1, 2, 3})), "rle.tga: TGA run-length packet runs past the image\n"},
        {"zero.tga", Tga(2, 32, 0, 4, 8, ""), "zero.tga: image size 0 x 4 is outside 1.."},
        {"levels.dds", Dds(8, 8, 4, DdsFourCC("DXT1"), std::string(40, 'x')), "levels.dds: DDS level 2 of face 0 runs past the end of the file\n"},
        {"code.dds", Dds(4, 4, 0, DdsFourCC("ATI2"), std::string(16, 'x')), "code.dds: unknown DDS pixel format\n"},
        {"text.png", "\x89PNG\r\n\x1A\nnot really", "text.png: PNG: "},
        {"none.tga", "", "none.tga: unknown image file format\n"},
    };
    for (const t_row &row : rows) {
        SCOPED_TRACE(row.name);
        Write(row.name, row.bytes);
        CapturedLog log;
        EXPECT_EQ(Load(row.name), 0);
        // find returning 0 means the log starts with the expected text, so the size and PNG rows
        // match only a prefix.
        EXPECT_EQ(log.str().find(row.line), 0u) << log.str();
        // Exactly one newline: each failure logs a single line.
        EXPECT_EQ(std::count(log.str().begin(), log.str().end(), '\n'), 1) << log.str();
        // A failed load leaves no texture behind.
        EXPECT_EQ(m_surface->GetSurface(), nullptr);
    }
    CapturedLog log;
    // A missing file fails at the header read, and the path is logged as it was given.
    EXPECT_EQ(Load("DATA\\missing.tga"), 0);
    EXPECT_EQ(log.str(), "Cannot load DATA\\missing.tga image header\n");
}
