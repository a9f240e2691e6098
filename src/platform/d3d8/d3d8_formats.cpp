/*
 * Computes mip chain lengths, pixel sizes and the byte sizes of level rows and whole levels for
 * uncompressed formats and 4 x 4 DXT block formats.
 */
#include "platform/d3d8/d3d8_formats.h"

namespace platform {

// The larger side is halved until it reaches 1: 256 x 64 gives 9 levels, and a side of 0 or 1
// gives 1.
int FullChainLevels(int width, int height)
{
    int side = width > height ? width : height;
    int levels = 1;
    while (side > 1) {
        side >>= 1;
        ++levels;
    }
    return levels;
}

int FormatPixelBytes(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
        return 2;
    default:
        return 0;
    }
}

bool IsBlockFormat(D3DFORMAT format)
{
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT3 || format == D3DFMT_DXT5;
}

size_t LevelPitch(D3DFORMAT format, int width)
{
    if (IsBlockFormat(format))
        return (static_cast<size_t>(width) + 3) / 4 * (format == D3DFMT_DXT1 ? 8 : 16);
    return static_cast<size_t>(width) * FormatPixelBytes(format);
}

int LevelRows(D3DFORMAT format, int height)
{
    return IsBlockFormat(format) ? (height + 3) / 4 : height;
}

size_t LevelBytes(D3DFORMAT format, int width, int height)
{
    return LevelPitch(format, width) * static_cast<size_t>(LevelRows(format, height));
}

}  // namespace platform
