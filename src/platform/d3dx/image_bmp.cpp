// BMP: uncompressed 24- and 32-bit bitmaps, bottom-up (positive height) or top-down.

#include "platform/d3dx/image_readers.h"

#include <cstdio>

namespace platform {

namespace {

// A 14-byte file header comes first, then an info header of at least 40 bytes. The fields read
// below sit at offsets 10, 18, 22, 28 and 30, which all fall inside these.
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;  // the smallest header with the fields read here
constexpr uint32_t kCompressionNone = 0;

}  // namespace

bool ReadBmp(const uint8_t *bytes, size_t size, int maxSide, ImageRead what, t_image_levels &image,
             std::string &reason)
{
    // The info header starts with its own size; a smaller header lacks the fields read here.
    if (size < kFileHeaderSize + kInfoHeaderSize || ReadLe32(bytes + kFileHeaderSize) < kInfoHeaderSize) {
        reason = "BMP header is truncated or of an unsupported kind";
        return false;
    }
    uint32_t pixelOffset = ReadLe32(bytes + 10);
    // These are signed 32-bit fields, and a negative height marks a top-down bitmap.
    int64_t width = static_cast<int32_t>(ReadLe32(bytes + 18));
    int64_t height = static_cast<int32_t>(ReadLe32(bytes + 22));
    uint32_t bits = ReadLe16(bytes + 28);
    uint32_t compression = ReadLe32(bytes + 30);
    if ((bits != 24 && bits != 32) || compression != kCompressionNone) {
        char text[80];
        std::snprintf(text, sizeof text, "BMP of %u bits with compression %u is not supported", bits, compression);
        reason = text;
        return false;
    }
    bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (!CheckImageSize(width, height, maxSide, reason))
        return false;

    size_t depth = bits / 8;
    size_t rowBytes = static_cast<size_t>(width) * depth;
    // Rows are padded to 4 bytes, so 3 pixels of 24 bits take 9 bytes with a stride of 12. The
    // check below needs every row but the last at full stride, plus the last row's pixels. For 3 x
    // 2 at 24 bits that is 12 + 9 = 21 bytes after pixelOffset. Dividing, rather than multiplying,
    // keeps the size test from overflowing.
    size_t stride = (rowBytes + 3) & ~static_cast<size_t>(3);
    // The last row's padding may be left out.
    if (pixelOffset > size || size - pixelOffset < rowBytes ||
        (size - pixelOffset - rowBytes) / stride < static_cast<size_t>(height - 1)) {
        reason = "BMP pixel data is truncated";
        return false;
    }
    StartBgraImage(static_cast<int>(width), static_cast<int>(height), what, image);
    if (what == ImageRead::Header)
        return true;
    uint8_t *out = image.images[0].bytes.data();
    for (int64_t row = 0; row < height; ++row) {
        // File rows run bottom to top unless topDown, so the file's first row lands on the last
        // output line.
        int64_t y = topDown ? row : height - 1 - row;
        const uint8_t *in = bytes + pixelOffset + static_cast<size_t>(row) * stride;
        uint8_t *line = out + static_cast<size_t>(y) * width * 4;
        for (int64_t x = 0; x < width; ++x, in += depth, line += 4) {
            // BMP stores blue, green, red, which is already the byte order of the A8R8G8B8 output.
            line[0] = in[0];
            line[1] = in[1];
            line[2] = in[2];
            // The fourth byte of an uncompressed 32-bit pixel is unused, not alpha.
            line[3] = 255;
        }
    }
    return true;
}

}  // namespace platform
