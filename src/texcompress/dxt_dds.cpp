// The DDS header that opens the stream written when no level callback is given.

#include "texcompress/dxt.h"
#include "texcompress/dxt_local.h"

#include <cstring>

namespace {

// Surface description flags: caps, height, width, pixel format, mip count, linear size.
constexpr uint32_t kDescriptionFlags = 0xA1007;
// Caps: complex, texture, mip map; written for every stream.
constexpr uint32_t kCaps = 0x401008;
// Both sizes go into the header's own size fields: this one at the start of the description, the
// pixel-format size at the start of its 32-byte block 72 bytes in.
constexpr uint32_t kDescriptionSize = 124;
constexpr uint32_t kPixelFormatSize = 32;
// DDS pixel-format flags: the four-character code is meaningful, and the alpha flag is added only
// for the DXT1 alpha format.
constexpr uint32_t kPixelFourCC = 0x4;
constexpr uint32_t kPixelAlpha = 0x1;

// Byte offsets within the stream (the 124-byte description follows the 4-byte magic).
constexpr size_t kOffsetDescription = 4;
constexpr size_t kOffsetFlags = kOffsetDescription + 4;
constexpr size_t kOffsetHeight = kOffsetDescription + 8;
constexpr size_t kOffsetWidth = kOffsetDescription + 12;
constexpr size_t kOffsetLinearSize = kOffsetDescription + 16;
constexpr size_t kOffsetMipCount = kOffsetDescription + 24;
constexpr size_t kOffsetPixelFormat = kOffsetDescription + 72;
constexpr size_t kOffsetCaps = kOffsetDescription + 104;
static_assert(kOffsetDescription + kDescriptionSize == kDxtDdsHeaderSize, "magic plus description");

// Written at pixel-format offsets 4, 12, 16, 20, 24 and 28; flags 0x40 marks RGB masks and 0x41
// adds the alpha mask, so only the 5:6:5 layout has 0x40 and a zero alpha mask.
struct t_pixel_layout {
    uint32_t flags;
    uint32_t bits;
    uint32_t red;
    uint32_t green;
    uint32_t blue;
    uint32_t alpha;
};

// The uncompressed formats 14-17, in order.
constexpr t_pixel_layout kPixelLayouts[4] = {
    {0x41, 16, 0x0F00, 0x00F0, 0x000F, 0xF000},
    {0x41, 16, 0x7C00, 0x03E0, 0x001F, 0x8000},
    {0x40, 16, 0xF800, 0x07E0, 0x001F, 0},
    {0x41, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
};

// Little-endian: 124 is written as the bytes 7C 00 00 00.
void Put32(uint8_t *out, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[offset + i] = uint8_t(value >> (8 * i));
}

}  // namespace

void DxtDdsHeader(uint8_t out[kDxtDdsHeaderSize], int width, int height, int format, uint32_t linearSize,
                  int mipCount)
{
    // Zeroing first leaves every field not written below, such as the pitch and the reserved
    // words, at zero.
    std::memset(out, 0, kDxtDdsHeaderSize);
    std::memcpy(out, "DDS ", 4);
    Put32(out, kOffsetDescription, kDescriptionSize);
    Put32(out, kOffsetFlags, kDescriptionFlags);
    Put32(out, kOffsetHeight, uint32_t(height));
    Put32(out, kOffsetWidth, uint32_t(width));
    // The caller passes the byte size of level 0.
    Put32(out, kOffsetLinearSize, linearSize);
    // Zero when no mip levels were asked for, though the description flags always include the
    // mip-count bit.
    Put32(out, kOffsetMipCount, uint32_t(mipCount));
    Put32(out, kOffsetCaps, kCaps);

    uint8_t *pixelFormat = out + kOffsetPixelFormat;
    Put32(pixelFormat, 0, kPixelFormatSize);
    // Only the four DXT formats reach here, since DxtCompress refuses formats below
    // kDxtFormatDxt1; both DXT1 variants share the code "DXT1".
    if (format <= kDxtFormatDxt5) {
        static const char *const kFourCC[4] = {"DXT1", "DXT1", "DXT3", "DXT5"};
        static const uint32_t kBitCount[4] = {0, 0, 256, 512};
        int i = format - kDxtFormatDxt1;
        Put32(pixelFormat, 4, format == kDxtFormatDxt1Alpha ? kPixelFourCC | kPixelAlpha : kPixelFourCC);
        std::memcpy(pixelFormat + 8, kFourCC[i], 4);
        Put32(pixelFormat, 12, kBitCount[i]);
        return;
    }
    // Formats from kDxtFormatArgb4444 on index the table in its order: 4444, 1555, 565, 8888.
    const t_pixel_layout &layout = kPixelLayouts[format - kDxtFormatArgb4444];
    Put32(pixelFormat, 4, layout.flags);
    Put32(pixelFormat, 12, layout.bits);
    Put32(pixelFormat, 16, layout.red);
    Put32(pixelFormat, 20, layout.green);
    Put32(pixelFormat, 24, layout.blue);
    Put32(pixelFormat, 28, layout.alpha);
}
