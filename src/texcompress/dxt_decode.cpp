// Decoding DXT1, DXT3 and DXT5 blocks into blue, green, red, alpha pixels, with the
// same endpoint expansion and integer palette as the encoder.

#include "texcompress/dxt.h"
#include "texcompress/dxt_local.h"

namespace {

// Field order matches the byte order written to each output pixel.
struct t_bgra {
    uint8_t b, g, r, a;
};

t_bgra ExpandEndpoint(uint16_t word)
{
    int rgb[3];
    DxtExpand565(word, rgb);
    // Red, green, blue from the expansion are reordered to blue, green, red; alpha starts opaque.
    return {uint8_t(rgb[2]), uint8_t(rgb[1]), uint8_t(rgb[0]), 255};
}

// The four colours of a colour block; DXT3 and DXT5 always use four.
void ColourPalette(const uint8_t *bytes, bool dxt1, t_bgra palette[4])
{
    // Endpoint words are little-endian, c0 at bytes 0-1 and c1 at bytes 2-3.
    unsigned c0 = bytes[0] | bytes[1] << 8;
    unsigned c1 = bytes[2] | bytes[3] << 8;
    t_bgra a = ExpandEndpoint(uint16_t(c0)), b = ExpandEndpoint(uint16_t(c1));
    // Only DXT1 with c0 <= c1 gets three colours plus transparent black; the colour part of DXT3
    // and DXT5 is read as four colours whatever the word order.
    int mode = !dxt1 || c0 > c1 ? 4 : 3;
    int blue[4], green[4], red[4];
    DxtPalette(a.b, b.b, mode, blue);
    DxtPalette(a.g, b.g, mode, green);
    DxtPalette(a.r, b.r, mode, red);
    for (int i = 0; i < mode; ++i)
        palette[i] = {uint8_t(blue[i]), uint8_t(green[i]), uint8_t(red[i]), 255};
    if (mode == 3)
        palette[3] = {0, 0, 0, 0};  // transparent black
}

void ExplicitAlphas(const uint8_t *bytes, uint8_t alpha[16])
{
    // Two 4-bit alphas a byte, low nibble first; 17 * n spreads 0..15 over 0..255, so 15 gives 255
    // and 8 gives 136.
    for (int i = 0; i < 16; ++i)
        alpha[i] = uint8_t(17 * ((bytes[i / 2] >> (4 * (i & 1))) & 15));
}

void InterpolatedAlphas(const uint8_t *bytes, uint8_t alpha[16])
{
    int a0 = bytes[0], a1 = bytes[1];
    int levels[8] = {a0, a1};
    // Six interpolated levels: with a0 = 255 and a1 = 0, level 2 is (6 * 255) / 7 = 218.
    if (a0 > a1) {
        for (int i = 2; i < 8; ++i)
            levels[i] = ((8 - i) * a0 + (i - 1) * a1) / 7;
    } else {
        // Otherwise four interpolated levels plus fixed 0 and 255: with a0 = 0 and a1 = 255, level
        // 2 is 255 / 5 = 51.
        for (int i = 2; i < 6; ++i)
            levels[i] = ((6 - i) * a0 + (i - 1) * a1) / 5;
        levels[6] = 0;
        levels[7] = 255;
    }
    // The six index bytes form one 48-bit little-endian value, 3 bits a pixel, pixel 0 lowest.
    uint64_t indices = 0;
    for (int i = 0; i < 6; ++i)
        indices |= uint64_t(bytes[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        alpha[i] = uint8_t(levels[(indices >> (3 * i)) & 7]);
}

}  // namespace

// Each term truncates on its own, as the encoder expects: a = 255, b = 0 gives 170 and 85; three
// colours take the truncated midpoint.
int DxtPalette(int a, int b, int mode, int out[4])
{
    out[0] = a;
    out[1] = b;
    if (mode == 3) {
        out[2] = (a + b) / 2;
        return 3;
    }
    out[2] = 2 * a / 3 + b / 3;
    out[3] = a / 3 + 2 * b / 3;
    return 4;
}

int DxtDecode(int format, const uint8_t *blocks, size_t byteCount, int width, int height, uint8_t *bgra,
              size_t pitch)
{
    DxtEncodeMode mode;
    if (!DxtFormatMode(format, mode))
        return 0;
    if (width < 1 || width > kDxtMaxSide || height < 1 || height > kDxtMaxSide)
        return 0;
    // The size check comes before any block is read, so a short buffer is refused rather than
    // overread.
    if (!blocks || !bgra || byteCount < DxtEncodedSize(width, height, mode))
        return 0;

    // DXT3 and DXT5 blocks are 16 bytes: the 8-byte alpha part first, then the colour part.
    bool alphaPart = mode.alpha != kDxtAlphaNone;
    for (int by = 0; by < (height + 3) / 4; ++by) {
        for (int bx = 0; bx < (width + 3) / 4; ++bx) {
            uint8_t alpha[16];
            bool hasAlpha = alphaPart;
            if (mode.alpha == kDxtAlphaExplicit)
                ExplicitAlphas(blocks, alpha);
            else if (mode.alpha == kDxtAlphaInterpolated)
                InterpolatedAlphas(blocks, alpha);
            if (alphaPart)
                blocks += 8;
            t_bgra palette[4];
            ColourPalette(blocks, !alphaPart, palette);
            // Colour indices are bytes 4-7 of the colour part, two bits a pixel, pixel 0 lowest.
            uint32_t indices = blocks[4] | blocks[5] << 8 | blocks[6] << 16 | uint32_t(blocks[7]) << 24;
            blocks += 8;
            for (int i = 0; i < 16; ++i) {
                int x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
                // Pixels of edge blocks past the image are skipped; pitch lets output rows be
                // wider than width * 4.
                if (x >= width || y >= height)
                    continue;
                t_bgra pixel = palette[(indices >> (2 * i)) & 3];
                // DXT1 keeps the palette's alpha, so index 3 of a 3-colour block decodes to alpha
                // 0.
                if (hasAlpha)
                    pixel.a = alpha[i];
                uint8_t *out = bgra + size_t(y) * pitch + size_t(x) * 4;
                out[0] = pixel.b;
                out[1] = pixel.g;
                out[2] = pixel.r;
                out[3] = pixel.a;
            }
        }
    }
    // 1 on success; every refused argument above returns 0 without writing.
    return 1;
}
