/*
 * Tests the rules behind texture loading that run without a device. These are header parsing, mip
 * level counts, the choice of surface format from what the device supports, and turning bitmap
 * flags, texture options and a capability record into a surface request. Each test is a table of
 * rows run under SCOPED_TRACE, so a failure names its row.
 */
#include "DEVICE/image_header.h"
#include "DEVICE/texture_flags.h"
#include "DEVICE/texture_rules.h"

#include "support/image_fixtures.h"

#include <gtest/gtest.h>

#include <set>

using namespace platform;
using namespace fixtures;

TEST(ParseImageHeader, RecognisesDdsAndTrueColourTgaOnly)
{
    struct t_row {
        const char *name;
        std::string header;
        int result, width, height, bpp;
    };
    // "DDS " then eight zero bytes, then height and width as 32-bit values: 20 bytes in all, so
    // the 19-byte row below falls one byte short.
    std::string dds = "DDS " + std::string(8, '\0');
    Put32(dds, 64);   // height
    Put32(dds, 128);  // width
    // bpp is in bytes: 32 bits gives 4 and 24 gives 3, while a DDS header reports -1.
    // Colour-mapped type 1 and nonzero origins are rejected, and 17 bytes is short of the 18-byte
    // TGA header. Failing rows expect width, height and bpp still 0.
    const t_row rows[] = {
        {"DDS 128 x 64", dds, 1, 128, 64, -1},
        {"TGA type 2", Tga(2, 32, 300, 20, 8, ""), 1, 300, 20, 4},
        {"TGA type 10", Tga(10, 24, 7, 9, 0, ""), 1, 7, 9, 3},
        {"TGA type 1", Tga(1, 8, 4, 4, 0, ""), 0, 0, 0, 0},
        {"TGA with an x origin", Tga(2, 32, 4, 4, 8, "", 1, 0), 0, 0, 0, 0},
        {"TGA with a y origin", Tga(2, 32, 4, 4, 8, "", 0, 4), 0, 0, 0, 0},
        {"17 bytes of TGA", Tga(2, 32, 4, 4, 8, "").substr(0, 17), 0, 0, 0, 0},
        {"19 bytes of DDS", dds.substr(0, 19), 0, 0, 0, 0},
        {"PNG", "\x89PNG\r\n\x1A\n" + std::string(20, '\0'), 0, 0, 0, 0},
    };
    for (const t_row &row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<uint8_t> buffer(row.header.begin(), row.header.end());
        int width = 0, height = 0, bpp = 0;
        EXPECT_EQ(ParseImageHeader(buffer.data(), static_cast<int>(buffer.size()), width, height, bpp), row.result);
        EXPECT_EQ(width, row.width);
        EXPECT_EQ(height, row.height);
        EXPECT_EQ(bpp, row.bpp);
    }
}

TEST(TextureRules, MipLevelCounts)
{
    struct t_row {
        int width, height;
        uint32_t flags;
        int levels;
    };
    // Levels halve the larger side down to 1, so 256 x 128 gives 256, 128, 64, 32, 16, 8, 4, 2, 1
    // = 9. MIPSTOP16 stops once the larger side reaches 16, giving 5, and leaves a 16 x 8 texture
    // with 1. 3 x 5 halves 5 to 2 to 1, giving 3.
    const t_row rows[] = {
        {256, 128, 0, 9},
        {256, 128, TEXSURF_INIT_MIPSTOP16, 5},
        {256, 128, TEXSURF_INIT_NOMIPMAPS, 1},
        {16, 8, TEXSURF_INIT_MIPSTOP16, 1},
        {1, 1, 0, 1},
        {1024, 1024, 0, 11},  // the surface then clamps it to the levels of what it makes
        {3, 5, 0, 3},
    };
    for (const t_row &row : rows)
        EXPECT_EQ(MipLevelCount(row.width, row.height, row.flags, 1), row.levels) << row.width << " x " << row.height;
}

TEST(TextureRules, SurfaceFormatFollowsTheDevice)
{
    // only turns a set of formats into the device-support predicate that SurfaceFormat takes.
    auto only = [](std::set<D3DFORMAT> formats) {
        return [formats](D3DFORMAT format) { return formats.count(format) > 0; };
    };
    auto all = only({D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5, D3DFMT_R5G6B5});
    struct t_row {
        const char *name;
        int bpp;
        uint32_t flags;
        std::function<bool(D3DFORMAT)> supported;
        D3DFORMAT uncompressed, format;
    };
    // The uncompressed choice falls back through the supported formats. 32-bit without A8R8G8B8
    // takes A1R5G5B5, and dithered or 5-6-5-only 16-bit takes R5G6B5. DXT5 beats DXT1 when both
    // flags are set. The last row keeps DXT5 although the predicate rejects it. With nothing
    // supported, both fields are UNKNOWN.
    const t_row rows[] = {
        {"32-bit", 4, 0, all, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8},
        {"32-bit without A8R8G8B8", 4, 0, only({D3DFMT_A1R5G5B5}), D3DFMT_A1R5G5B5, D3DFMT_A1R5G5B5},
        {"16-bit", 2, 0, all, D3DFMT_A4R4G4B4, D3DFMT_A4R4G4B4},
        {"16-bit dithered", 2, TEXSURF_INIT_DITHER16, all, D3DFMT_R5G6B5, D3DFMT_R5G6B5},
        {"16-bit on a 5-6-5 device", 2, 0, only({D3DFMT_R5G6B5}), D3DFMT_R5G6B5, D3DFMT_R5G6B5},
        {"nothing supported", 2, TEXSURF_INIT_DXT1, only({}), D3DFMT_UNKNOWN, D3DFMT_UNKNOWN},
        {"DXT1", 4, TEXSURF_INIT_DXT1, all, D3DFMT_A8R8G8B8, D3DFMT_DXT1},
        {"DXT1 by the other flag", 2, TEXSURF_INIT_DXT1_ALT, all, D3DFMT_A4R4G4B4, D3DFMT_DXT1},
        {"DXT5 wins", 4, TEXSURF_INIT_DXT1 | TEXSURF_INIT_DXT5, all, D3DFMT_A8R8G8B8, D3DFMT_DXT5},
        {"DXT asked of a device without it", 4, TEXSURF_INIT_DXT5, only({D3DFMT_A8R8G8B8}), D3DFMT_A8R8G8B8,
         D3DFMT_DXT5},
    };
    for (const t_row &row : rows) {
        SCOPED_TRACE(row.name);
        t_surface_format format = SurfaceFormat(row.bpp, row.flags, row.supported);
        EXPECT_EQ(format.uncompressed, row.uncompressed);
        EXPECT_EQ(format.format, row.format);
    }
    // 3 bytes per pixel has no surface format: the call asserts and the process exits with 255.
    EXPECT_EXIT(SurfaceFormat(3, 0, all), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

// Bitmap flags x texture options x capability record -> surface flags, limit, bytes.
TEST(TextureRules, BitmapFlagsBecomeASurfaceRequest)
{
    // dxt[0] and dxt[4] are the entries the rows tie to DXT1 and DXT5 respectively.
    t_dev_caps dxt1Only = {};
    dxt1Only.dxt[0] = 1;
    dxt1Only.tex_nonlocal_vidmem = 1;
    t_dev_caps both = dxt1Only;
    both.dxt[4] = 1;
    t_dev_caps none = {};
    // The two arrays differ in their second and third entries. The rows take the usual size limit
    // from the second entry and the limit for BITMAP_LARGE and the skin row from the fourth.
    // Compression is offered only when the third entry is nonzero.
    const int compressing[4] = {2, 1024, 1, 512};
    const int plain[4] = {2, 256, 0, 512};
    struct t_row {
        const char *name;
        uint32_t bitmapFlags;
        const int *options;
        const t_dev_caps *caps;
        int memoryMB;
        uint32_t flags;
        int limit, bpp;
    };
    // Compression needs both the nonzero third option and a DXT-capable device, and
    // BITMAP_NOCOMPRESS turns it off. NOLIMIT is passed on with 64 MB and non-local video memory,
    // not with 32 MB or without that memory, and the limit stays 256 either way. BITMAP_32BIT
    // beats BITMAP_16BIT, giving 4 bytes.
    const t_row rows[] = {
        {"DXT1-only device", BITMAP_SERVER, compressing, &dxt1Only, 128, TEXSURF_INIT_DXT1, 1024, 2},
        {"DXT5 preferred", 0, compressing, &both, 128, TEXSURF_INIT_DXT5, 1024, 2},
        {"no compression on a device without DXT", 0, compressing, &none, 128, 0, 1024, 2},
        {"compression not allowed", 0, plain, &both, 128, 0, 256, 2},
        {"never compress", BITMAP_NOCOMPRESS, compressing, &both, 128, 0, 1024, 2},
        {"larger limit", BITMAP_LARGE, plain, &none, 128, 0, 512, 2},
        {"no limit with 32 MB", BITMAP_NOLIMIT, plain, &dxt1Only, 32, 0, 256, 2},
        {"no limit with 64 MB", BITMAP_NOLIMIT, plain, &dxt1Only, 64, TEXSURF_INIT_NOLIMIT, 256, 2},
        {"no limit without non-local memory", BITMAP_NOLIMIT, plain, &none, 64, 0, 256, 2},
        {"cube, system memory, 32-bit", BITMAP_CUBE | BITMAP_SYSTEMMEMORY | BITMAP_32BIT | BITMAP_16BIT, plain, &none,
         64, TEXSURF_INIT_CUBE | TEXSURF_INIT_SYSTEMMEMORY, 256, 4},
        {"16-bit", BITMAP_16BIT, plain, &none, 64, 0, 256, 2},
        {"mip, filter and dither flags", BITMAP_NOMIPMAPS | BITMAP_MIPSTOP16 | BITMAP_POINTFILTER | BITMAP_DITHER16,
         plain, &none, 64,
         TEXSURF_INIT_NOMIPMAPS | TEXSURF_INIT_MIPSTOP16 | TEXSURF_INIT_POINTFILTER | TEXSURF_INIT_DITHER16, 256, 2},
        // The terrain skins: the private-copy bit and the server's bit change nothing.
        {"skin 0x9C28", 0x9C28 | BITMAP_SERVER, compressing, &both, 128, TEXSURF_INIT_NOMIPMAPS | TEXSURF_INIT_DITHER16,
         512, 4},
    };
    for (const t_row &row : rows) {
        SCOPED_TRACE(row.name);
        t_surface_request request = BitmapSurfaceRequest(row.bitmapFlags, row.options, *row.caps, row.memoryMB);
        EXPECT_EQ(request.flags, row.flags);
        EXPECT_EQ(request.sizeLimit, row.limit);
        EXPECT_EQ(request.bytesPerPixel, row.bpp);
    }
}
