#pragma once

#include <cstdint>

// The flag words of texture loading: the bitmap flags callers give the texture server,
// and the surface flags the bitmap turns them into.

// Bitmap flags (GetBitmap, CTextureBitmap::Load).
constexpr uint32_t BITMAP_SYSTEMMEMORY = 0x1;   // a system-memory surface
constexpr uint32_t BITMAP_SERVER = 0x2;         // added by the texture server to every load; no effect
constexpr uint32_t BITMAP_16BIT = 0x4;          // 2 bytes per pixel
constexpr uint32_t BITMAP_32BIT = 0x8;          // 4 bytes per pixel (wins over BITMAP_16BIT)
constexpr uint32_t BITMAP_NOMIPMAPS = 0x20;
constexpr uint32_t BITMAP_CUBE = 0x100;
constexpr uint32_t BITMAP_NOLIMIT = 0x200;      // no size limit, on a machine that can afford it
constexpr uint32_t BITMAP_NOCOMPRESS = 0x400;
constexpr uint32_t BITMAP_LARGE = 0x800;        // size limit: texture option 3 instead of 1
constexpr uint32_t BITMAP_DITHER16 = 0x1000;    // 16-bit without alpha, dithered
constexpr uint32_t BITMAP_MIPSTOP16 = 0x2000;   // mip chain down to 16 pixels
constexpr uint32_t BITMAP_POINTFILTER = 0x4000;
constexpr uint32_t BITMAP_PRIVATE = 0x8000;     // the texture server loads a copy of its own; no effect on loading

// Surface flags (CTextureSurface::Init).
constexpr uint32_t TEXSURF_INIT_DXT1 = 0x1;
constexpr uint32_t TEXSURF_INIT_DXT1_ALT = 0x4;     // DXT1 as well
constexpr uint32_t TEXSURF_INIT_DXT5 = 0x10;        // wins over the DXT1 flags
constexpr uint32_t TEXSURF_INIT_SYSTEMMEMORY = 0x80;
constexpr uint32_t TEXSURF_INIT_CUBE = 0x200;
constexpr uint32_t TEXSURF_INIT_NOMIPMAPS = 0x400;
constexpr uint32_t TEXSURF_INIT_NOLIMIT = 0x800;    // the size comes from the file
constexpr uint32_t TEXSURF_INIT_DITHER16 = 0x1000;  // R5G6B5, dithered
constexpr uint32_t TEXSURF_INIT_MIPSTOP16 = 0x2000;
constexpr uint32_t TEXSURF_INIT_POINTFILTER = 0x4000;

// Texture options (the application's GetTextureOption).
enum : int {
    TEXOPTION_BYTES_PER_PIXEL = 0,
    TEXOPTION_SIZE_LIMIT = 1,
    TEXOPTION_COMPRESS = 2,
    TEXOPTION_LARGE_SIZE_LIMIT = 3,
};
