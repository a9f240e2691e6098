#pragma once

#include "platform/d3dx/image_levels.h"

#include <cstdint>
#include <string>

// Turning a picture read from a file into the levels of a texture of a given format,
// size and level count, as D3DX's loaders do: scaled with the image filter, each further
// level box-filtered from the one above, packed into the format.

namespace platform {

// Filters, with D3DX's numbers. The low 16 bits choose: D3DX_FILTER_POINT the pixel
// under each centre, any other the box mean; D3DX_DEFAULT also dithers.
constexpr uint32_t D3DX_DEFAULT = 0xFFFFFFFFu;
constexpr uint32_t D3DX_FILTER_POINT = 2;
constexpr uint32_t D3DX_FILTER_LINEAR = 3;
constexpr uint32_t D3DX_FILTER_DITHER = 0x80000;

// What a texture is to hold.
struct t_texture_shape {
    D3DFORMAT format;  // A8R8G8B8, R5G6B5, A1R5G5B5, A4R4G4B4, DXT1, DXT3 or DXT5
    int width;         // level 0
    int height;
    int levels;        // 1 .. FullChainLevels(width, height)
    int faces;         // 1, or 6 for a cube texture (from a cube map only)
    uint32_t filter;   // D3DX_FILTER_* for scaling level 0; D3DX_FILTER_DITHER dithers 16-bit levels
};

// Fills the texture's levels from the file's picture (face 0 of a cube map for a
// single-face texture). Levels the file holds at the texture's size are taken from the
// file, as they are when the format is the same (DXT blocks stay untouched); the others
// are made. False with the reason when the shape cannot be made from the picture.
bool BuildTextureLevels(const t_image_levels &file, const t_texture_shape &shape, t_image_levels &texture,
                        std::string &reason);

}  // namespace platform
