/*
 * Loading decisions taken from their inputs alone. BitmapSurfaceRequest maps bitmap flags and
 * texture options to a surface request, and the bitmap uses it before Init. SurfaceFormat picks
 * the uncompressed and loaded formats through the caller's support test, and MipLevelCount counts
 * mip levels; the surface calls both during a file load.
 */
#include "DEVICE/texture_rules.h"

#include "COMMON/reporters.h"
#include "DEVICE/texture_flags.h"

using namespace platform;

namespace {

// Machines with less memory keep the size limit even for BITMAP_NOLIMIT.
constexpr int kNoLimitMemoryMB = 60;

}  // namespace

t_surface_request BitmapSurfaceRequest(uint32_t bitmapFlags, const int options[4], const t_dev_caps &caps,
                                       int physicalMemoryMB)
{
    // Starts from the application's size limit and bytes per pixel with no flags. Compression
    // comes only from option 2 and the device's DXT caps, with DXT5 (caps.dxt[4]) preferred over
    // DXT1 (caps.dxt[0]).
    t_surface_request request = {0, options[TEXOPTION_SIZE_LIMIT], options[TEXOPTION_BYTES_PER_PIXEL]};
    if (options[TEXOPTION_COMPRESS]) {
        if (caps.dxt[4])
            request.flags |= TEXSURF_INIT_DXT5;
        else if (caps.dxt[0])
            request.flags |= TEXSURF_INIT_DXT1;
    }
    if (bitmapFlags & BITMAP_LARGE)
        request.sizeLimit = options[TEXOPTION_LARGE_SIZE_LIMIT];
    // The no-limit flag takes effect only when the device can texture from non-local video memory
    // and the machine has at least 60 MB; otherwise the size limit stands.
    if ((bitmapFlags & BITMAP_NOLIMIT) && caps.tex_nonlocal_vidmem && physicalMemoryMB >= kNoLimitMemoryMB)
        request.flags |= TEXSURF_INIT_NOLIMIT;
    if (bitmapFlags & BITMAP_CUBE)
        request.flags |= TEXSURF_INIT_CUBE;
    // This runs after compression was chosen, so it clears whichever DXT flag was set.
    if (bitmapFlags & BITMAP_NOCOMPRESS)
        request.flags &= ~(TEXSURF_INIT_DXT1 | TEXSURF_INIT_DXT5);
    if (bitmapFlags & BITMAP_NOMIPMAPS)
        request.flags |= TEXSURF_INIT_NOMIPMAPS;
    if (bitmapFlags & BITMAP_DITHER16)
        request.flags |= TEXSURF_INIT_DITHER16;
    if (bitmapFlags & BITMAP_MIPSTOP16)
        request.flags |= TEXSURF_INIT_MIPSTOP16;
    if (bitmapFlags & BITMAP_POINTFILTER)
        request.flags |= TEXSURF_INIT_POINTFILTER;
    if (bitmapFlags & BITMAP_SYSTEMMEMORY)
        request.flags |= TEXSURF_INIT_SYSTEMMEMORY;
    if (bitmapFlags & BITMAP_32BIT)
        request.bytesPerPixel = 4;
    else if (bitmapFlags & BITMAP_16BIT)
        request.bytesPerPixel = 2;
    return request;
}

t_surface_format SurfaceFormat(int bytesPerPixel, uint32_t surfaceFlags,
                               const std::function<bool(D3DFORMAT)> &isSupported)
{
    ASSERT(bytesPerPixel == 2 || bytesPerPixel == 4);
    D3DFORMAT format = D3DFMT_UNKNOWN;
    // Four bytes per pixel fall back to the 16-bit choice when the device rejects A8R8G8B8.
    // DITHER16 takes R5G6B5 without asking the device.
    if (bytesPerPixel == 4 && isSupported(D3DFMT_A8R8G8B8)) {
        format = D3DFMT_A8R8G8B8;
    } else if (surfaceFlags & TEXSURF_INIT_DITHER16) {
        format = D3DFMT_R5G6B5;
    } else {
        // The first supported format wins: 4-bit alpha, then 1-bit alpha, then no alpha.
        for (D3DFORMAT candidate : {D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5, D3DFMT_R5G6B5}) {
            if (isSupported(candidate)) {
                format = candidate;
                break;
            }
        }
    }
    if (format == D3DFMT_UNKNOWN)
        return {D3DFMT_UNKNOWN, D3DFMT_UNKNOWN};
    if (surfaceFlags & TEXSURF_INIT_DXT5)
        return {format, D3DFMT_DXT5};
    if (surfaceFlags & (TEXSURF_INIT_DXT1 | TEXSURF_INIT_DXT1_ALT))
        return {format, D3DFMT_DXT1};
    return {format, format};
}

// Example with 256x64 and minMipSize 1: side 256 halves down to 1, giving 9 levels. With MIPSTOP16
// the loop stops once side reaches 16, giving 5 levels (256, 128, 64, 32, 16).
int MipLevelCount(int width, int height, uint32_t surfaceFlags, int minMipSize)
{
    int side = width > height ? width : height;
    if ((surfaceFlags & TEXSURF_INIT_NOMIPMAPS) || side <= minMipSize)
        return 1;
    int levels = 1;
    while (!((surfaceFlags & TEXSURF_INIT_MIPSTOP16) && side <= 16)) {
        side /= 2;
        ++levels;
        if (side <= minMipSize)
            break;
    }
    return levels;
}
