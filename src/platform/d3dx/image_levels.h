#pragma once

#include "platform/d3d8/d3d8_formats.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Pictures as the image loaders pass them around: what an image file holds and what a
// texture is filled with, level by level, in Direct3D's memory layout.

namespace platform {

// One level of one face. A8R8G8B8 pixels are blue, green, red, alpha bytes; 16-bit
// pixels are little-endian words; DXT levels are rows of 4 x 4 blocks. Rows are packed
// and the top row comes first.
struct t_image_level {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
};

// Every level of every face of one picture, face by face: images[face * levels + level].
struct t_image_levels {
    D3DFORMAT format = D3DFMT_UNKNOWN;
    int width = 0;   // level 0
    int height = 0;
    int faces = 1;   // 6 for a cube map, in the order +x, -x, +y, -y, +z, -z
    int levels = 1;  // per face
    std::vector<t_image_level> images;

    t_image_level &Image(int face, int level) { return images[static_cast<size_t>(face) * levels + level]; }
    const t_image_level &Image(int face, int level) const
    {
        return images[static_cast<size_t>(face) * levels + level];
    }
};

}  // namespace platform
