// The working image: filling it (with ordered dither), halving it for the next mip
// level, and converting it into the uncompressed pixel formats.

#include "texcompress/dxt.h"
#include "texcompress/dxt_local.h"

#include <algorithm>

namespace {

// A 4 x 4 pattern written as rows "abcd/efgh/..."; bit (row * 4 + column) of the result.
constexpr uint16_t PatternMask(const char *rows)
{
    uint16_t mask = 0;
    int bit = 0;
    for (const char *c = rows; *c; ++c) {
        if (*c == '/')
            continue;
        if (*c == '1')
            mask = uint16_t(mask | (1u << bit));
        ++bit;
    }
    return mask;
}

// Two pattern sets; pattern r of a set turns on 2r of its 16 cells, so a channel whose
// dropped low bits are r eighths is rounded up at about r eighths of the pixels.
constexpr uint16_t kPatterns[2][8] = {
    {0, PatternMask("1000/0000/0010/0000"), PatternMask("1010/0000/1010/0000"),
     PatternMask("1010/0100/1010/0001"), PatternMask("1010/0101/1010/0101"),
     PatternMask("1110/0101/1011/0101"), PatternMask("1111/0101/1111/0101"),
     PatternMask("1111/1101/1111/0111")},
    {0, PatternMask("0010/0000/1000/0000"), PatternMask("0000/0101/0000/0101"),
     PatternMask("1010/0001/1010/0100"), PatternMask("1010/0101/1010/0101"),
     PatternMask("1011/0101/1110/0101"), PatternMask("1010/1111/1010/1111"),
     PatternMask("1111/0111/1111/1101")},
};

constexpr bool PatternsHaveTheirCounts()
{
    for (int set = 0; set < 2; ++set) {
        for (int r = 0; r < 8; ++r) {
            int ones = 0;
            for (int bit = 0; bit < 16; ++bit)
                ones += (kPatterns[set][r] >> bit) & 1;
            if (ones != 2 * r)
                return false;
        }
    }
    return true;
}
static_assert(PatternsHaveTheirCounts(), "each dither pattern r has 2r cells on");

// Which pattern set a 4 x 4 tile of the image uses, by tile row and column.
constexpr uint8_t kSelector[4][4] = {{1, 0, 0, 1}, {1, 1, 0, 1}, {1, 1, 0, 0}, {0, 0, 0, 0}};

bool PatternOn(int set, int r, int x, int y)
{
    return (kPatterns[set][r] >> ((y & 3) * 4 + (x & 3))) & 1;
}

uint8_t Dither5(uint8_t value, int set, int x, int y)
{
    int r = value & 7;
    int out = value & 0xF8;
    if (r != 0 && value < 248 && PatternOn(set, r, x, y))
        out += 8;
    return uint8_t(out);
}

uint8_t Dither6(uint8_t value, int set, int x, int y)
{
    int r = value & 3;
    int out = value & 0xFC;
    if (r != 0 && value < 252 && PatternOn(set, 2 * r, x, y))
        out += 4;
    return uint8_t(out);
}

// bgra in place; format 15 dithers to 5-5-5-1, every other format to 5-6-5.
void DitherPixel(uint8_t *bgra, int format, int x, int y)
{
    int set = kSelector[(y >> 2) & 3][(x >> 2) & 3];
    bgra[0] = Dither5(bgra[0], set, x, y);
    bgra[2] = Dither5(bgra[2], set, x, y);
    if (format == kDxtFormatArgb1555) {
        bgra[1] = Dither5(bgra[1], 1 - set, x, y);
        bgra[3] = uint8_t(bgra[3] & 0x80);
    } else {
        bgra[1] = Dither6(bgra[1], 1 - set, x, y);
        bgra[3] = Dither5(bgra[3], set, x, y);
    }
}

void Store16(uint8_t *out, unsigned value)
{
    out[0] = uint8_t(value);
    out[1] = uint8_t(value >> 8);
}

}  // namespace

int DxtPixelBytes(int format)
{
    return format == kDxtFormatArgb8888 ? 4 : 2;
}

void DxtFillWorkImage(const uint8_t *pixels, int depth, int format, bool dither, DxtWorkImage &image)
{
    bool dithered = dither && format != kDxtFormatArgb8888;
    uint8_t *out = image.pixels;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x, pixels += depth, out += 4) {
            out[0] = pixels[0];
            out[1] = pixels[1];
            out[2] = pixels[2];
            out[3] = depth == 4 ? pixels[3] : 255;
            if (dithered)
                DitherPixel(out, format, x, y);
            if (depth == 3)
                out[3] = 255;
        }
    }
}

void DxtHalveWorkImage(DxtWorkImage &image)
{
    int width = image.width;
    int height = image.height;
    int newWidth = (width + 1) / 2;
    int newHeight = (height + 1) / 2;
    // In place: every pixel written lies before every source pixel still to be read.
    uint8_t *pixels = image.pixels;
    for (int y = 0; y < newHeight; ++y) {
        const uint8_t *row0 = pixels + size_t(2 * y) * width * 4;
        const uint8_t *row1 = pixels + size_t(std::min(2 * y + 1, height - 1)) * width * 4;
        for (int x = 0; x < newWidth; ++x) {
            int x0 = 2 * x * 4;
            int x1 = std::min(2 * x + 1, width - 1) * 4;
            uint8_t *out = pixels + (size_t(y) * newWidth + x) * 4;
            for (int c = 0; c < 4; ++c)
                out[c] = uint8_t((row0[x0 + c] + row0[x1 + c] + row1[x0 + c] + row1[x1 + c]) >> 2);
        }
    }
    image.width = newWidth;
    image.height = newHeight;
}

void DxtConvertPixels(const DxtWorkImage &image, int format, uint8_t *out)
{
    size_t count = size_t(image.width) * size_t(image.height);
    const uint8_t *in = image.pixels;
    for (size_t i = 0; i < count; ++i, in += 4) {
        unsigned b = in[0], g = in[1], r = in[2], a = in[3];
        switch (format) {
        case kDxtFormatArgb4444:
            Store16(out, (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4);
            break;
        case kDxtFormatArgb1555:
            Store16(out, (a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
            break;
        case kDxtFormatRgb565:
            Store16(out, (r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
            break;
        default:
            std::copy(in, in + 4, out);
            break;
        }
        out += DxtPixelBytes(format);
    }
}
