/*
 * Converts single image levels between A8R8G8B8 and the formats the DXT compressor packs.
 * EncodeLevel maps the Direct3D format to the compressor's number and points the file-scope
 * g_encoded at the caller's level. The compressor's callback TakeLevel then copies the packed
 * bytes into that level. g_encoded is cleared afterwards, so encodes must not overlap. DecodeLevel
 * copies A8R8G8B8 as it is, hands DXT blocks to the compressor's decoder, and widens 16-bit pixels
 * one at a time through Expand16.
 */
#include "platform/d3dx/image_encode.h"

#include "platform/d3dx/image_readers.h"
#include "texcompress/dxt.h"

namespace platform {

namespace {

// The compressor's format number, or 0.
int CompressorFormat(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_A8R8G8B8:
        return kDxtFormatArgb8888;
    case D3DFMT_R5G6B5:
        return kDxtFormatRgb565;
    case D3DFMT_A1R5G5B5:
        return kDxtFormatArgb1555;
    case D3DFMT_A4R4G4B4:
        return kDxtFormatArgb4444;
    // DXT1 keeps a pixel of alpha at or below the compressor's reference transparent,
    // as a Direct3D DXT1 texture can.
    case D3DFMT_DXT1:
        return kDxtFormatDxt1Alpha;
    case D3DFMT_DXT3:
        return kDxtFormatDxt3;
    case D3DFMT_DXT5:
        return kDxtFormatDxt5;
    default:
        // Any other format, X1R5G5B5 among them, gives 0, which EncodeLevel takes as a refusal.
        return 0;
    }
}

// One 16-bit pixel as blue, green, red, alpha; X1R5G5B5 and R5G6B5 are opaque.
void Expand16(uint32_t word, D3DFORMAT format, uint8_t *out)
{
    switch (format) {
    case D3DFMT_R5G6B5:
        // Blue is the low 5 bits; ExpandBits(16, 5) repeats 10000 into 10000100, which is 132, and
        // 31 becomes 255.
        out[0] = ExpandBits(word & 31, 5);
        out[1] = ExpandBits((word >> 5) & 63, 6);
        out[2] = ExpandBits(word >> 11, 5);
        out[3] = 255;
        break;
    case D3DFMT_A4R4G4B4:
        out[0] = ExpandBits(word & 15, 4);
        out[1] = ExpandBits((word >> 4) & 15, 4);
        out[2] = ExpandBits((word >> 8) & 15, 4);
        out[3] = ExpandBits(word >> 12, 4);
        break;
    default:
        out[0] = ExpandBits(word & 31, 5);
        out[1] = ExpandBits((word >> 5) & 31, 5);
        out[2] = ExpandBits((word >> 10) & 31, 5);
        // The default case also serves X1R5G5B5, whose top bit is ignored so alpha is 255; only
        // A1R5G5B5 reads bit 15, where 0 means transparent.
        out[3] = format == D3DFMT_A1R5G5B5 && !(word & 0x8000) ? 0 : 255;
        break;
    }
}

// The compressor hands its level to a callback without user data.
t_image_level *g_encoded = nullptr;

void TakeLevel(const uint8_t *data, int, int32_t size)
{
    g_encoded->bytes.assign(data, data + size);
}

}  // namespace

bool EncodeLevel(const t_image_level &bgra, D3DFORMAT format, bool dither, t_image_level &out)
{
    int compressorFormat = CompressorFormat(format);
    if (!compressorFormat)
        return false;
    out.width = bgra.width;
    out.height = bgra.height;
    // TakeLevel gets no user-data argument, so the destination is reached through this global
    // while DxtCompress runs.
    g_encoded = &out;
    int result = DxtCompress(bgra.bytes.data(), bgra.width, bgra.height, compressorFormat, false, dither, 4,
                             TakeLevel);
    g_encoded = nullptr;
    // Success also needs the packed size to equal LevelBytes for the format and sides, so output
    // of the wrong length fails.
    return result == kDxtOk && out.bytes.size() == LevelBytes(format, out.width, out.height);
}

bool DecodeLevel(const t_image_level &level, D3DFORMAT format, t_image_level &bgra)
{
    if (format == D3DFMT_A8R8G8B8) {
        bgra = level;
        return true;
    }
    bgra.width = level.width;
    bgra.height = level.height;
    // Allocated before the branch so the DXT decoder and the 16-bit loop both write into it, as
    // rows of width x 4 bytes.
    bgra.bytes.resize(static_cast<size_t>(level.width) * level.height * 4);
    if (IsBlockFormat(format))
        return DxtDecode(CompressorFormat(format), level.bytes.data(), level.bytes.size(), level.width,
                         level.height, bgra.bytes.data(), static_cast<size_t>(level.width) * 4) == 1;
    // A 16-bit level needs 2 bytes a pixel, which is half the A8R8G8B8 size; a 4 x 2 level needs
    // 16 bytes for 32 output bytes.
    if (FormatPixelBytes(format) != 2 || level.bytes.size() < bgra.bytes.size() / 2)
        return false;
    for (size_t i = 0; i < bgra.bytes.size() / 4; ++i)
        Expand16(level.bytes[2 * i] | level.bytes[2 * i + 1] << 8, format, &bgra.bytes[4 * i]);
    return true;
}

}  // namespace platform
