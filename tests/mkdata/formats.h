#pragma once

// Readers of the formats mkdata writes. Textures load through the game's own path, so
// the checks see what the game sees; sounds and models have small readers of our own.

#include "DEVICE/image_header.h"
#include "platform/d3dx/image_file.h"
#include "support/file_bytes.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline uint32_t Little(const std::string &bytes, size_t offset, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[offset + i]);
    return value;
}

// A texture file as the texture surface loads it: the size and depth from its first
// bytes, then the picture from the image reader; error says why it would not load.
struct t_texture_file {
    int width = 0, height = 0, bytesPerPixel = 0;  // from the header; -1 bytes a pixel for DDS
    platform::t_image_levels picture;
    platform::D3DXIMAGE_FILEFORMAT fileFormat = platform::D3DXIFF_BMP;
    size_t fileSize = 0;
    std::string error;
};

inline t_texture_file LoadTextureFile(const std::string &path)
{
    constexpr size_t kSurfaceHeaderBytes = 128;  // what the texture surface reads first
    t_texture_file file;
    std::string bytes = FileBytes(path);
    file.fileSize = bytes.size();
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.data());
    int headerBytes = static_cast<int>(std::min(bytes.size(), kSurfaceHeaderBytes));
    if (!ParseImageHeader(data, headerBytes, file.width, file.height, file.bytesPerPixel))
        return file.error = "the header is not one the texture surface reads", file;
    if (!platform::ReadImageBytes(data, bytes.size(), INT_MAX, platform::ImageRead::Whole, file.picture,
                                  file.fileFormat, file.error))
        return file;
    if (file.picture.width != file.width || file.picture.height != file.height)
        return file.error = "the image reader's size differs from the header's", file;
    return file;
}

// An uncompressed true-colour TGA with zero origins, as the game loads it.
struct t_tga {
    int width = 0, height = 0, bits = 0;
    std::vector<uint8_t> pixels;  // the reader's picture: rows from the top, blue, green, red, alpha
    std::string error;

    // Channel k (0 blue, 1 green, 2 red, 3 alpha) of the texel x, y counted from the top.
    int Texel(int x, int y, int k) const { return pixels.at((static_cast<size_t>(y) * width + x) * 4 + k); }
};

inline t_tga ReadTga(const std::string &path)
{
    t_tga tga;
    t_texture_file file = LoadTextureFile(path);
    if (!file.error.empty())
        return tga.error = file.error, tga;
    if (file.fileFormat != platform::D3DXIFF_TGA)
        return tga.error = "not a TGA", tga;
    tga.width = file.width;
    tga.height = file.height;
    tga.bits = file.bytesPerPixel * 8;
    // Nothing but the 18-byte header and the pixels: no run-length coding, no
    // identification field or colour map.
    if (file.fileSize != 18 + static_cast<size_t>(tga.width) * tga.height * file.bytesPerPixel)
        return tga.error = "size does not match the header", tga;
    tga.pixels = std::move(file.picture.images[0].bytes);
    return tga;
}
