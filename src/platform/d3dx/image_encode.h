#pragma once

#include "platform/d3dx/image_levels.h"

// Converting single levels between A8R8G8B8 and the formats a texture can have. The
// packing is the texture compressor's (16-bit pixels with its ordered dither, DXT
// blocks), so a texture loaded from a file and a skin compressed by the terrain come
// out of the same code. Main thread only, like the compressor.

namespace platform {

// Converts A8R8G8B8 pixels into A8R8G8B8, R5G6B5, A1R5G5B5, A4R4G4B4, DXT1, DXT3 or
// DXT5; dither applies to the 16-bit formats. False when the compressor refuses the
// level (a DXT side that is not a power of two) or the format is none of these.
bool EncodeLevel(const t_image_level &bgra, D3DFORMAT format, bool dither, t_image_level &out);

// The level as A8R8G8B8: DXT blocks decoded, 16-bit pixels widened, A8R8G8B8 pixels
// copied. False for any other format.
bool DecodeLevel(const t_image_level &level, D3DFORMAT format, t_image_level &bgra);

}  // namespace platform
