#pragma once

#include "DEVICE/rend_device.h"
#include "DEVICE/texture_bitmap.h"
#include "DEVICE/texture_server.h"
#include "DEVICE/texture_surface.h"
#include "platform/d3d8/d3d8_textures.h"
#include "platform/d3dx/image_encode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Whether a picture the game shows as drawn comes out of loading in hard bands: a smooth
// ramp like a sky, the texels a device loaded from it, and the steps between the means
// of their 4 x 4 blocks. Dithering keeps a block's mean where the picture has it, so
// its steps stay as small as the ramp's; 4 bits a channel makes steps of 17 levels,
// 5 bits without dithering steps of 8.

namespace bands {

constexpr int kRampWidth = 256;
constexpr int kRampHeight = 16;
constexpr int kBlock = 4;

// BGRA, top row first: blue, green and red each rise a level every 4 or 5 pixels, from
// dark to light as a sky does; alpha is the given one, or rises from half to opaque.
inline std::vector<uint8_t> Ramp(bool softAlpha)
{
    std::vector<uint8_t> bgra;
    for (int y = 0; y < kRampHeight; ++y) {
        for (int x = 0; x < kRampWidth; ++x) {
            bgra.push_back(static_cast<uint8_t>(40 + x / 4));
            bgra.push_back(static_cast<uint8_t>(70 + x / 5));
            bgra.push_back(static_cast<uint8_t>(100 + x / 4));
            bgra.push_back(static_cast<uint8_t>(softAlpha ? 128 + x / 2 : 255));
        }
    }
    return bgra;
}

// The loaded picture's first level as the device samples it, as BGRA; empty (and a
// failure) when it is not loaded.
inline platform::t_image_level LoadedTexels(CRendDevice &device, t_bitmap *picture)
{
    platform::t_image_level texels;
    CTextureBitmap *bitmap = picture ? device.GetTextureServer()->GetTextureBitmap(picture) : nullptr;
    CTextureSurface *surface = bitmap ? bitmap->GetSurface() : nullptr;
    auto *texture = surface ? static_cast<platform::CD3DLevelTexture *>(surface->GetSurface()) : nullptr;
    if (!texture) {
        ADD_FAILURE() << "the picture is not loaded";
        return texels;
    }
    platform::D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    void *bits = nullptr;
    int pitch = 0;
    if (surface->Lock(&bits, 0, &pitch) != 1) {
        ADD_FAILURE() << "the picture does not lock";
        return texels;
    }
    platform::t_image_level stored;
    stored.width = static_cast<int>(desc.Width);
    stored.height = static_cast<int>(desc.Height);
    const size_t rowBytes = platform::LevelPitch(desc.Format, stored.width);
    stored.bytes.resize(platform::LevelBytes(desc.Format, stored.width, stored.height));
    for (size_t row = 0; row * rowBytes < stored.bytes.size(); ++row)
        std::memcpy(&stored.bytes[row * rowBytes], static_cast<const uint8_t *>(bits) + row * pitch, rowBytes);
    surface->Unlock(0);
    EXPECT_TRUE(platform::DecodeLevel(stored, desc.Format, texels)) << "format " << desc.Format;
    return texels;
}

// The mean of channel (0 blue .. 3 alpha) over the 4 x 4 block at block column and row.
inline double BlockMean(const std::vector<uint8_t> &bgra, int width, int column, int row, int channel)
{
    int sum = 0;
    for (int y = row * kBlock; y < (row + 1) * kBlock; ++y)
        for (int x = column * kBlock; x < (column + 1) * kBlock; ++x)
            sum += bgra[(static_cast<size_t>(y) * width + x) * 4 + channel];
    return sum / double(kBlock * kBlock);
}

// The largest step, in levels, between the means of two neighbouring blocks of a row,
// over blue, green and red.
inline double LargestStep(const platform::t_image_level &texels)
{
    double largest = 0.0;
    for (int row = 0; row < texels.height / kBlock; ++row)
        for (int column = 1; column < texels.width / kBlock; ++column)
            for (int channel = 0; channel < 3; ++channel)
                largest = std::max(largest, std::abs(BlockMean(texels.bytes, texels.width, column, row, channel) -
                                                     BlockMean(texels.bytes, texels.width, column - 1, row, channel)));
    return largest;
}

// The largest difference, in levels, between a block's mean alpha in the texels and in
// the picture.
inline double LargestAlphaError(const platform::t_image_level &texels, const std::vector<uint8_t> &picture)
{
    double largest = 0.0;
    for (int row = 0; row < texels.height / kBlock; ++row)
        for (int column = 0; column < texels.width / kBlock; ++column)
            largest = std::max(largest, std::abs(BlockMean(texels.bytes, texels.width, column, row, 3) -
                                                 BlockMean(picture, kRampWidth, column, row, 3)));
    return largest;
}

}  // namespace bands
