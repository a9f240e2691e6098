#pragma once

#include "platform/d3d8/d3d8_types.h"

#include <cstddef>
#include <cstdint>

// How the texture and surface formats lie in memory, as Direct3D lays them out: rows of
// pixels (32-bit B, G, R, A bytes or little-endian 16-bit words), or rows of 4 x 4 DXT
// blocks, the top row first.

namespace platform {

// Bytes a pixel of an uncompressed format (A8R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5,
// A1R5G5B5, A4R4G4B4); 0 for any other format.
int FormatPixelBytes(D3DFORMAT format);

// True for DXT1, DXT3 and DXT5.
bool IsBlockFormat(D3DFORMAT format);

// Bytes of one row of pixels, or of one row of blocks, of a level of this width.
size_t LevelPitch(D3DFORMAT format, int width);

// Rows of LevelPitch a level of this height has.
int LevelRows(D3DFORMAT format, int height);

// Bytes of a whole level; 0 for a format that is neither uncompressed nor DXT.
size_t LevelBytes(D3DFORMAT format, int width, int height);

// The side of mip level `level` of a level-0 side: halved per level, never below 1.
inline int LevelSide(int side, int level)
{
    int halved = side >> level;
    return halved > 0 ? halved : 1;
}

// How many levels a full mip chain of width x height has (down to 1 x 1).
int FullChainLevels(int width, int height);

// A rectangle of pixels: left and top inside, right and bottom just outside.
struct RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// Where a lock put its pixels: the first pixel (or block) of the rectangle, and the bytes
// from one row (of pixels or blocks) to the next.
struct D3DLOCKED_RECT {
    int Pitch;
    void *pBits;
};

// The lock flag of textures that adds nothing to the level's changed region.
constexpr uint32_t D3DLOCK_NO_DIRTY_UPDATE = 0x8000;

}  // namespace platform
