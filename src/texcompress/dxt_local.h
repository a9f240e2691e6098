#pragma once

#include <cstddef>
#include <cstdint>

// What the compressor's own files share: the working image, the encode modes, the
// surface encoder and the block coders it calls.

constexpr int kDxtMaxSide = 32767;
constexpr int kDxtAlphaReference = 128;  // alpha at or below it is transparent in alpha compare

// Allocates through the installed allocation function; nullptr when it fails.
void *DxtAlloc(size_t bytes);
void DxtFree(void *block);

// The image being compressed: four bytes a pixel (blue, green, red, alpha), rows packed.
struct DxtWorkImage {
    int width;
    int height;
    uint8_t *pixels;
};

enum DxtColourMode {
    kDxtColourAll = 0,           // every pixel takes part in the colour fit
    kDxtColourAlphaCompare = 2,  // transparent pixels are left out and may take index 3
};

enum DxtAlphaMode {
    kDxtAlphaNone = 0,
    kDxtAlphaExplicit = 256,      // DXT3
    kDxtAlphaInterpolated = 512,  // DXT5
};

struct DxtEncodeMode {
    int colour;  // DxtColourMode
    int alpha;   // DxtAlphaMode
};

// The block modes of a DXT format (10-13); false for any other format.
bool DxtFormatMode(int format, DxtEncodeMode &mode);

// Bytes of one level: 8 or 16 per 4 x 4 block, partial blocks counted whole.
size_t DxtEncodedSize(int width, int height, const DxtEncodeMode &mode);

// Encodes the image block by block, in row order, into out (DxtEncodedSize bytes).
// weights are red, green, blue. False after a broken invariant (already logged).
bool DxtEncodeSurface(const DxtWorkImage &surface, uint8_t *out, const DxtEncodeMode &mode, const double weights[3]);

// The byte a 5- or 6-bit level q (held in the top bits of a byte) decodes to.
inline int DxtExpand(int q, int bits)
{
    return q + (q >> bits);
}

constexpr int kDxtChannelBits[3] = {5, 6, 5};  // red, green, blue

// The red, green and blue bytes a 5:6:5 endpoint decodes to.
inline void DxtExpand565(uint16_t word, int rgb[3])
{
    rgb[0] = DxtExpand((word >> 11) << 3, 5);
    rgb[1] = DxtExpand(((word >> 5) & 63) << 2, 6);
    rgb[2] = DxtExpand((word & 31) << 3, 5);
}

// One channel of the palette of a 3- or 4-colour block from its expanded endpoints, in
// integers exactly as the decoder builds it; returns the number of colours.
int DxtPalette(int a, int b, int mode, int out[4]);

// Sorts the few elements of one block (at most sixteen) keeping equal ones in their
// order, as std::stable_sort does, but without the buffer it allocates on every call:
// the coders sort millions of times per texture.
template <typename T, typename Less>
void DxtStableSort(T *first, T *last, Less less)
{
    for (T *next = first + 1; next < last; ++next) {
        T value = *next;
        T *slot = next;
        for (; slot > first && less(value, *(slot - 1)); --slot)
            *slot = *(slot - 1);
        *slot = value;
    }
}

// One 4 x 4 block as the coders see it, pixels in row order.
struct DxtBlock {
    double colour[16][3];  // red, green, blue in 0..1
    int slot[16];          // the pixel's number, or -1 when outside the image or left out by alpha compare
    bool inside[16];       // inside the image
    uint8_t alpha[16];
};

struct DxtColourBlock {
    uint16_t c0;
    uint16_t c1;
    uint32_t indices;  // two bits a pixel, pixel 0 lowest
    int mode;          // 3 or 4 colours, as coded
};

struct DxtAlphaBlock {
    uint8_t a0;
    uint8_t a1;
    uint64_t indices;  // three bits a pixel, pixel 0 lowest
    int values;        // 8 or 6 interpolated values, as coded
};

// The colour part of a block. modeLimit is 3 when alpha compare left out a pixel inside
// the image, else 4; alphaPart forces 4-colour coding. False after a broken invariant.
bool DxtFitColours(const DxtBlock &block, int modeLimit, bool alphaPart, const double weights[3], DxtColourBlock &out);

// The DXT3 alpha part: four 16-bit rows of 4-bit alphas.
void DxtExplicitAlpha(const DxtBlock &block, uint8_t out[8]);

// The DXT5 alpha part.
DxtAlphaBlock DxtInterpolatedAlpha(const DxtBlock &block);

// Bytes a pixel of the uncompressed formats (14-17).
int DxtPixelBytes(int format);

// Copies the input pixels of the given depth into the image (already sized), through the
// format's ordered dither when dither is set; alpha is 255 for depth 3.
void DxtFillWorkImage(const uint8_t *pixels, int depth, int format, bool dither, DxtWorkImage &image);

// Halves the image in place to ((w + 1) / 2) x ((h + 1) / 2), each pixel the truncating
// mean of its 2 x 2 source; the last column or row of an odd side stands in for its
// missing neighbour.
void DxtHalveWorkImage(DxtWorkImage &image);

// Converts the image into the 16- or 32-bit pixels of the format (14-17).
void DxtConvertPixels(const DxtWorkImage &image, int format, uint8_t *out);

// The 128 bytes that open a DDS stream: "DDS " and the surface description.
constexpr size_t kDxtDdsHeaderSize = 128;
void DxtDdsHeader(uint8_t out[kDxtDdsHeaderSize], int width, int height, int format, uint32_t linearSize,
                  int mipCount);
