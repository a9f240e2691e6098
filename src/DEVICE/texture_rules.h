#pragma once

#include "COMMON/dev_caps.h"
#include "platform/d3d8/d3d8_types.h"

#include <cstdint>
#include <functional>

// The decisions texture loading makes before it touches a file: what the bitmap asks of
// its surface, the surface's pixel format and its number of mip levels.

// What a bitmap load asks of its surface.
struct t_surface_request {
    uint32_t flags;     // TEXSURF_INIT_*
    int sizeLimit;      // for both sides
    int bytesPerPixel;  // 2 or 4
};

// The surface request for a load with the bitmap flags, given texture options 0 to 3,
// the device's capability record and the machine's memory in megabytes.
t_surface_request BitmapSurfaceRequest(uint32_t bitmapFlags, const int options[4], const t_dev_caps &caps,
                                       int physicalMemoryMB);

// A surface's pixel format: the uncompressed one for its bytes per pixel (2 or 4;
// another value is a broken invariant), and the one it is loaded in, which the DXT
// surface flags replace whether or not the device takes it. D3DFMT_UNKNOWN in both
// when the device takes none of the uncompressed formats.
struct t_surface_format {
    platform::D3DFORMAT uncompressed;
    platform::D3DFORMAT format;
};
t_surface_format SurfaceFormat(int bytesPerPixel, uint32_t surfaceFlags,
                               const std::function<bool(platform::D3DFORMAT)> &isSupported);

// Mip levels for an image of width x height: the chain of the larger side down to
// minMipSize, or down to 16 pixels with TEXSURF_INIT_MIPSTOP16; 1 with
// TEXSURF_INIT_NOMIPMAPS.
int MipLevelCount(int width, int height, uint32_t surfaceFlags, int minMipSize);
