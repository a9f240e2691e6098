#pragma once

#include "DEVICE/texture_flags.h"

#include <cstdint>

// What the terrain block's own files share.

constexpr const char *kDetailTexture = "DATA\\TEXTURES\\FX\\detail.tga";
constexpr const char *kDefaultSkin0 = "DATA\\TEXTURES\\FX\\brown512.dds";
constexpr const char *kDefaultSkin1 = "DATA\\TEXTURES\\FX\\brown512s.dds";

// Skins are private 32-bit copies at the large size limit, uncompressed and without mip
// levels, so that the editor can paint them; loaded skins are also dithered.
constexpr uint32_t kDefaultSkinFlags =
    BITMAP_PRIVATE | BITMAP_LARGE | BITMAP_NOCOMPRESS | BITMAP_NOMIPMAPS | BITMAP_32BIT;
constexpr uint32_t kLoadedSkinFlags = kDefaultSkinFlags | BITMAP_DITHER16;
static_assert(kDefaultSkinFlags == 0x8C28 && kLoadedSkinFlags == 0x9C28, "skin texture flags");
