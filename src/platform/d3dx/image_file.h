#pragma once

#include "platform/d3dx/image_levels.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Reading image files: TGA (types 2 and 10, 16, 24 and 32 bits, either row order), DDS
// (DXT1, DXT3, DXT5 and uncompressed RGB masks, with mip levels and cube maps), BMP (24
// and 32 bits), PNG and JPEG. The format is told by the file's contents, not its name.

namespace platform {

// D3DX's numbers for the file formats.
enum D3DXIMAGE_FILEFORMAT : uint32_t {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_DDS = 4,
};

enum class ImageRead {
    Header,  // size, format and levels only; images stays empty
    Whole,
};

// Decodes a whole file held in memory. DDS keeps its format (DXT blocks, or A8R8G8B8
// for its uncompressed masks), its levels and its faces; every other file gives one
// A8R8G8B8 level. A side of 0 or above maxSide, any field that disagrees with the byte
// count and any unknown format fail: false with the reason in the program's words.
bool ReadImageBytes(const uint8_t *bytes, size_t size, int maxSide, ImageRead what, t_image_levels &image,
                    D3DXIMAGE_FILEFORMAT &fileFormat, std::string &reason);

// The same for a file named as the system names files (backslashes, any letter case).
bool ReadImageFile(const char *path, int maxSide, ImageRead what, t_image_levels &image,
                   D3DXIMAGE_FILEFORMAT &fileFormat, std::string &reason);

}  // namespace platform
