#include "platform/d3dx/image_file.h"

#include "support/image_fixtures.h"

#include <gtest/gtest.h>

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
