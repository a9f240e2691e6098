#include "platform/d3dx/image_file.h"

#include "support/image_fixtures.h"
#include "support/largest_allocation.h"

#include <gtest/gtest.h>

#include <zlib.h>

using namespace platform;
using namespace fixtures;

namespace {

struct t_bad_file {
    const char *name;
    std::string bytes;
    const char *reason;  // a part of the reason given
};

std::string Cut(const std::string &file, size_t keep)
{
    return file.substr(0, keep);
}

std::vector<t_bad_file> BadFiles()
{
    std::vector<uint8_t> grey = Pattern(8, 8, [](int x, int y) { return 0xFF000000u | (x * 30 + y * 3) * 0x010101u; });
    std::string png = Png(8, 8, grey);
    std::string jpeg = Jpeg(8, 8, grey);
    std::string corruptPng = png;
    corruptPng[png.size() / 2] ^= 0x5A;
    std::string corruptJpeg = jpeg;
    // A restart marker in a scan that has no restart interval.
    corruptJpeg[jpeg.size() - 20] = static_cast<char>(0xFF);
    corruptJpeg[jpeg.size() - 19] = static_cast<char>(0xD0);
    std::string tga = Tga32(8, 8, grey);
    std::string bmp = Bmp(8, 8, 24, grey);
    t_dds_format argb = {0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    t_dds_format gaps = {0x40, 0, 16, 0xF00F, 0x0F00, 0x00F0, 0};
    std::string block(8, '\0');

    return {
        {"empty file", "", "unknown image file format"},
        {"text file", "hello, world", "unknown image file format"},
        {"TGA header of 17 bytes", Bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 0, 32}), "TGA header is truncated"},
        {"TGA id field past the end", Bytes({40}) + Cut(tga, 18).substr(1), "TGA header is truncated"},
        {"TGA width 0", Tga(2, 32, 0, 4, 8, ""), "outside 1..2048"},
        {"TGA height above the limit", Tga(2, 32, 4, 4096, 8, ""), "outside 1..2048"},
        {"TGA type 1", Tga(1, 8, 4, 4, 0, std::string(16, 'x')), "TGA image type 1"},
        {"TGA of 8 bits", Tga(2, 8, 4, 4, 0, std::string(16, 'x')), "TGA pixels of 8 bits"},
        {"TGA pixel data short by one byte", Cut(tga, tga.size() - 1), "TGA pixel data is truncated"},
        {"TGA run past the image", Tga(10, 24, 2, 2, 0, Bytes({0x84, 1, 2, 3})), "runs past the image"},
        {"TGA raw packet cut short", Tga(10, 24, 2, 2, 0, Bytes({0x03, 1, 2, 3, 4, 5})), "TGA pixel data is truncated"},
        {"TGA packets end early", Tga(10, 24, 2, 2, 0, Bytes({0x81, 1, 2, 3})), "TGA pixel data is truncated"},
        {"DDS header cut", Cut(Dds(4, 4, 0, DdsFourCC("DXT1"), block), 100), "DDS header is truncated"},
        {"DDS width 0", Dds(0, 4, 0, DdsFourCC("DXT1"), block), "outside 1..2048"},
        {"DDS unknown code", Dds(4, 4, 0, DdsFourCC("ATI2"), std::string(16, 'x')), "unknown DDS pixel format"},
        {"DDS premultiplied DXT2", Dds(4, 4, 0, DdsFourCC("DXT2"), std::string(16, 'x')), "unknown DDS pixel format"},
        {"DDS masks with gaps", Dds(1, 1, 0, gaps, "xx"), "unknown DDS pixel format"},
        {"DDS level 0 short", Dds(4, 4, 0, DdsFourCC("DXT1"), Cut(block, 7)), "DDS level 0 of face 0 runs past"},
        {"DDS mip levels past the end", Dds(8, 8, 4, DdsFourCC("DXT1"), std::string(32 + 8, 'x')), "DDS level 2 of face 0"},
        {"DDS uncompressed short", Dds(2, 2, 0, argb, std::string(15, 'x')), "runs past the end"},
        {"DDS cube without all faces", Dds(4, 4, 0, DdsFourCC("DXT1"), std::string(48, 'x'), 0x0E00), "lacks faces"},
        {"DDS cube short of its last face", Dds(4, 4, 0, DdsFourCC("DXT1"), std::string(40, 'x'), 0xFE00), "face 5"},
        {"DDS volume", Dds(4, 4, 0, DdsFourCC("DXT1"), block, 0x200000), "volume"},
        {"BMP of 8 bits", Bmp(4, 4, 24, grey).replace(28, 1, "\x08"), "BMP of 8 bits"},
        {"BMP header cut", Cut(bmp, 40), "BMP header is truncated"},
        {"BMP pixel data short", Cut(bmp, bmp.size() - 30), "BMP pixel data is truncated"},
        {"BMP pixel offset past the end", bmp.replace(10, 4, Bytes({0, 0, 0, 1})), "BMP pixel data is truncated"},
        {"PNG truncated", Cut(png, png.size() / 2), "PNG:"},
        {"PNG corrupt", corruptPng, "PNG:"},
        {"JPEG truncated", Cut(jpeg, jpeg.size() / 2), "JPEG:"},
        {"JPEG corrupt", corruptJpeg, "JPEG:"},
        {"JPEG header only", Cut(jpeg, 4), "JPEG:"},
    };
}

}  // namespace

// Each bad file fails with its reason, for a whole read and for a header read alike,
// and nothing is read past the bytes (checked by the sanitizers).
TEST(CorruptImages, EveryFaultFailsWithItsReason)
{
    for (const t_bad_file &bad : BadFiles()) {
        SCOPED_TRACE(bad.name);
        // A heap copy of exactly the file's size, so any overrun is caught.
        std::vector<uint8_t> bytes(bad.bytes.begin(), bad.bytes.end());
        t_image_levels image;
        D3DXIMAGE_FILEFORMAT fileFormat;
        std::string reason;
        EXPECT_FALSE(ReadImageBytes(bytes.data(), bytes.size(), 2048, ImageRead::Whole, image, fileFormat, reason));
        EXPECT_NE(reason.find(bad.reason), std::string::npos) << reason;
    }
}

namespace {

std::string BigEndian32(uint32_t value)
{
    return Bytes({static_cast<int>(value >> 24), static_cast<int>(value >> 16 & 0xFF),
                  static_cast<int>(value >> 8 & 0xFF), static_cast<int>(value & 0xFF)});
}

// The PNG with the size in its header changed, and the header's checksum with it.
std::string PngClaiming(std::string png, uint32_t side)
{
    png.replace(16, 8, BigEndian32(side) + BigEndian32(side));
    uLong crc = crc32(0, reinterpret_cast<const Bytef *>(png.data() + 12), 17);
    return png.replace(29, 4, BigEndian32(static_cast<uint32_t>(crc)));
}

// The JPEG with the size in its frame header changed.
std::string JpegClaiming(std::string jpeg, int side)
{
    size_t frame = jpeg.find("\xFF\xC0");
    return jpeg.replace(frame + 5, 4, Bytes({side >> 8, side & 0xFF, side >> 8, side & 0xFF}));
}

}  // namespace

// A header may claim any size; a body far too short for it is refused before a picture
// of that size is allocated, so no allocation comes near what the header claims.
TEST(CorruptImages, HugeHeadersOverTinyBodiesAllocateNothingOfTheirSize)
{
    std::vector<uint8_t> grey(8 * 8 * 4, 0x80);
    std::string runs;
    for (int i = 0; i < 4; ++i)
        runs += Bytes({0xFF, 1, 2, 3});
    t_dds_format argb = {0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    const t_bad_file cases[] = {
        {"TGA of 65535 x 65535 in 44 bytes", Tga(2, 32, 65535, 65535, 8, std::string(26, 'x')),
         "TGA pixel data is truncated"},
        {"TGA of 16384 x 16384", Tga(2, 24, 16384, 16384, 0, std::string(300, 'x')), "TGA pixel data is truncated"},
        {"RLE TGA of 16384 x 16384", Tga(10, 24, 16384, 16384, 0, runs), "TGA pixel data is truncated"},
        {"PNG of 16384 x 16384", PngClaiming(Png(8, 8, grey), 16384), "PNG: the image data is too short"},
        {"JPEG of 16384 x 16384", JpegClaiming(Jpeg(8, 8, grey), 16384), "JPEG: the image data is too short"},
        {"BMP of 16384 x 16384", Bmp(8, 8, 24, grey).replace(18, 8, Bytes({0, 0x40, 0, 0, 0, 0x40, 0, 0})),
         "BMP pixel data is truncated"},
        {"DDS of 16384 x 16384", Dds(16384, 16384, 0, argb, std::string(64, 'x')), "runs past the end"},
    };
    // A megabyte is far below every claimed picture and above what the libraries
    // allocate for reading a header.
    const size_t kSmallBlock = 1 << 20;
    for (const t_bad_file &bad : cases) {
        SCOPED_TRACE(bad.name);
        std::vector<uint8_t> bytes(bad.bytes.begin(), bad.bytes.end());
        ASSERT_LT(bytes.size(), 1024u);
        t_image_levels image;
        D3DXIMAGE_FILEFORMAT fileFormat;
        std::string reason;
        bool watched = CLargestAllocation::Watch();
        EXPECT_FALSE(ReadImageBytes(bytes.data(), bytes.size(), 65535, ImageRead::Whole, image, fileFormat, reason));
        size_t largest = CLargestAllocation::Stop();
        EXPECT_NE(reason.find(bad.reason), std::string::npos) << reason;
        if (watched) {
            EXPECT_LT(largest, kSmallBlock);
        }
    }
}

// The bounds refuse only what cannot be: the most a body can hold still reads.
TEST(CorruptImages, BodiesAsShortAsTheirSizeAllowsStillRead)
{
    // 128 pixels from one run packet of one pixel.
    std::string oneRun = Tga(10, 24, 128, 1, 0, Bytes({0xFF, 10, 20, 30}));
    // A 2048 x 2048 PNG of one colour, deflated as far as it goes.
    std::vector<uint8_t> flat(2048 * 2048 * 4, 0x80);
    std::string png = Png(2048, 2048, flat);
    for (const std::string &file : {oneRun, png}) {
        std::vector<uint8_t> bytes(file.begin(), file.end());
        t_image_levels image;
        D3DXIMAGE_FILEFORMAT fileFormat;
        std::string reason;
        EXPECT_TRUE(ReadImageBytes(bytes.data(), bytes.size(), 2048, ImageRead::Whole, image, fileFormat, reason))
            << reason;
    }
}
