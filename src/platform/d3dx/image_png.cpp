// PNG through libpng's simplified reader, which catches libpng's own errors inside
// libpng and reports them as a message, so no jump ever crosses our code.

#include "platform/d3dx/image_readers.h"

#include <png.h>

#include <cstring>

namespace platform {

namespace {

// Deflate, which holds a PNG's rows, expands no byte to more than 1032 bytes.
constexpr uint64_t kMostDeflateExpansion = 1032;

// The fewest bytes the image's filtered rows can take: a filter byte and one bit a
// pixel each (an interlaced image has more rows, so more bytes).
uint64_t FewestRowBytes(uint32_t width, uint32_t height)
{
    return static_cast<uint64_t>(height) * (1 + (static_cast<uint64_t>(width) + 7) / 8);
}

}  // namespace

bool ReadPng(const uint8_t *bytes, size_t size, int maxSide, ImageRead what, t_image_levels &image,
             std::string &reason)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes, size)) {
        reason = std::string("PNG: ") + png.message;
        return false;
    }
    if (!CheckImageSize(png.width, png.height, maxSide, reason)) {
        png_image_free(&png);
        return false;
    }
    if (FewestRowBytes(png.width, png.height) > size * kMostDeflateExpansion) {
        reason = "PNG: the image data is too short for its size";
        png_image_free(&png);
        return false;
    }
    StartBgraImage(static_cast<int>(png.width), static_cast<int>(png.height), what, image);
    if (what == ImageRead::Header) {
        png_image_free(&png);
        return true;
    }
    png.format = PNG_FORMAT_BGRA;
    if (!png_image_finish_read(&png, nullptr, image.images[0].bytes.data(), 0, nullptr)) {
        reason = std::string("PNG: ") + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

}  // namespace platform
