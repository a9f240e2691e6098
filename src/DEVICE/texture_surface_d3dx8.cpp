/*
 * Holds one Direct3D texture made by the D3DX loader. Init only stores a size limit, bytes per
 * pixel and flags. LoadFromFile drops any earlier texture, asks SurfaceFormat for formats, reads
 * the image size from its header or from D3DX, and creates a plain or cube texture. It then
 * replaces width and height with level 0's real size. Lock, Unlock and AddDirtyRect work on level
 * 0 of a plain texture and return D3DERR_INVALIDCALL for a cube. Pixels written under Lock are not
 * marked dirty, so AddDirtyRect must report them.
 */
#include "DEVICE/texture_surface_d3dx8.h"

#include "DEVICE/d3d8_render.h"
#include "DEVICE/image_header.h"
#include "DEVICE/texture_flags.h"
#include "DEVICE/texture_rules.h"
#include "platform/d3d8/d3d8_errors.h"
#include "platform/d3dx/d3dx_texture.h"
#include "platform/d3dx/texture_levels.h"
#include "platform/win/files.h"

#include <algorithm>
#include <cstdio>
#include <string>

using namespace platform;

namespace {

constexpr int kHeaderBytes = 128;

bool IsPowerOfTwo(int value)
{
    // Subtracting 1 flips the lowest set bit and the bits below it, so the AND is zero only for a
    // single set bit: 64 & 63 is 0, but 96 & 95 is 64.
    return value > 0 && (value & (value - 1)) == 0;
}

}  // namespace

CTextureSurfaceD3DX8::CTextureSurfaceD3DX8(CRendDeviceDX8 *device) : RDevice(device)
{
    ASSERT(RDevice);
}

CTextureSurfaceD3DX8::~CTextureSurfaceD3DX8()
{
    ReleaseTexture();
}

int CTextureSurfaceD3DX8::Init(int widthLimit, int heightLimit, int bytesPerPixel, uint32_t surfaceFlags)
{
    width = widthLimit;
    height = heightLimit;
    bpp = bytesPerPixel;
    flags = surfaceFlags;
    return 1;
}

void CTextureSurfaceD3DX8::ReleaseTexture()
{
    if (surf)
        surf->Release();
    surf = nullptr;
}

void CTextureSurfaceD3DX8::GetInfo(int *outWidth, int *outHeight, int *outBpp)
{
    *outWidth = width;
    *outHeight = height;
    *outBpp = bpp;
}

CD3DBaseTexture *CTextureSurfaceD3DX8::GetSurface()
{
    return surf;
}

int CTextureSurfaceD3DX8::Lock(void **bits, int mipLevel, int *pitch)
{
    ASSERT(mipLevel == 0);
    ASSERT(surf);
    // A cube texture fails the cast and gets D3DERR_INVALIDCALL, which is logged like any other
    // lock failure.
    auto *texture = dynamic_cast<CD3DTexture *>(surf);
    D3DLOCKED_RECT locked;
    HRESULT result = texture ? texture->LockRect(0, &locked, nullptr, D3DLOCK_NO_DIRTY_UPDATE) : D3DERR_INVALIDCALL;
    if (result != D3D_OK) {
        DebugLog("%s: %s", "CTextureSurfaceD3DX8::Lock():", D3DErrorText(result));
        *pitch = 0;
        return 0;
    }
    *bits = locked.pBits;
    *pitch = locked.Pitch;
    return 1;
}

int CTextureSurfaceD3DX8::Unlock(int mipLevel)
{
    ASSERT(mipLevel == 0);
    ASSERT(surf);
    auto *texture = dynamic_cast<CD3DTexture *>(surf);
    HRESULT result = texture ? texture->UnlockRect(0) : D3DERR_INVALIDCALL;
    if (result != D3D_OK) {
        DebugLog("%s: %s", "CTextureSurfaceD3DX8::Unlock():", D3DErrorText(result));
        return 0;
    }
    return 1;
}

int CTextureSurfaceD3DX8::AddDirtyRect(int x0, int y0, int x1, int y1)
{
    ASSERT(surf);
    // An empty span returns D3D_OK, the same value as success, and touches nothing.
    if (x0 == x1 || y0 == y1)
        return D3D_OK;
    // Keeps a corner within 0 to side-1. For width 256, x0 -5 and x1 300 become 0 and 255, so the
    // rectangle spans 0 to 256.
    auto clamp = [](int value, int side) { return std::min(std::max(value, 0), side - 1); };
    // The corners are pixels of the edit, so the rectangle reaches one past them.
    RECT rect = {clamp(x0, width), clamp(y0, height), clamp(x1, width) + 1, clamp(y1, height) + 1};
    auto *texture = dynamic_cast<CD3DTexture *>(surf);
    return texture ? texture->AddDirtyRect(&rect) : D3DERR_INVALIDCALL;
}

int CTextureSurfaceD3DX8::LoadFromFile(const char *fileName)
{
    // Releasing first means that any failure below leaves the surface without a texture.
    ReleaseTexture();
    const t_dev_caps *caps = RDevice->GetDevCaps();
    ASSERT(caps);
    t_surface_format format = SurfaceFormat(bpp, flags, [this](D3DFORMAT candidate) {
        return RDevice->IsTextureFormatSupported(candidate) != 0;
    });
    // When the device takes no uncompressed format, the load fails before the file is opened.
    if (format.format == D3DFMT_UNKNOWN)
        return 0;
    D3DPOOL pool = (flags & TEXSURF_INIT_SYSTEMMEMORY) ? D3DPOOL_SYSTEMMEM : D3DPOOL_MANAGED;
    bool limited = !(flags & TEXSURF_INIT_NOLIMIT);

    // The image's size from its first bytes, or from its reader when the header is not
    // one the table knows.
    FILE *file = OpenInputFile(fileName, "rb", FileKind::Image);
    if (!file) {
        DebugLog("Cannot load %s image header", fileName);
        return 0;
    }
    uint8_t buffer[kHeaderBytes];
    // A short file yields fewer than 128 bytes, and length tells ParseImageHeader how many of them
    // are valid.
    int length = static_cast<int>(std::fread(buffer, 1, sizeof buffer, file));
    std::fclose(file);
    int imageWidth = 0, imageHeight = 0, imageBpp = 0;
    std::string reason;
    // When the header is not recognised, D3DX reads the size from the file, and its error text in
    // reason is logged on failure.
    if (!ParseImageHeader(buffer, length, imageWidth, imageHeight, imageBpp)) {
        D3DXIMAGE_INFO info;
        if (D3DXGetImageInfoFromFile(fileName, &info, &reason) != D3D_OK) {
            DebugLog("%s: %s", fileName, reason.c_str());
            return 0;
        }
        imageWidth = static_cast<int>(info.Width);
        imageHeight = static_cast<int>(info.Height);
    }

    // DXT takes power-of-two sides only; nothing locks a compressed texture, so the
    // uncompressed format does as well.
    auto formatFor = [&format](int madeWidth, int madeHeight) {
        // With a 512 limit, a 1024x300 image is made 512x300. Since 300 is not a power of two, it
        // loads uncompressed even when DXT was asked for.
        return IsPowerOfTwo(madeWidth) && IsPowerOfTwo(madeHeight) ? format.format : format.uncompressed;
    };
    HRESULT result;
    if (flags & TEXSURF_INIT_CUBE) {
        // A limited cube uses the width limit as its edge. Unlimited, it passes 0 as the size and
        // the image width only for choosing the format.
        int edge = limited ? width : imageWidth;
        CD3DCubeTexture *cube = nullptr;
        result = D3DXCreateCubeTextureFromFileEx(RDevice->GetD3DDevice(), fileName, limited ? width : 0, 0,
                                                 formatFor(edge, edge), pool, D3DX_DEFAULT, nullptr, &cube, &reason);
        surf = cube;
    } else {
        uint32_t filter = (flags & TEXSURF_INIT_POINTFILTER) ? D3DX_FILTER_POINT : D3DX_FILTER_LINEAR;
        if (flags & TEXSURF_INIT_DITHER16)
            filter |= D3DX_FILTER_DITHER;
        // A limited load caps each side on its own, so the aspect ratio can change; an unlimited
        // load keeps the image's size.
        int madeWidth = limited ? std::min(imageWidth, width) : imageWidth;
        int madeHeight = limited ? std::min(imageHeight, height) : imageHeight;
        // Levels are counted from the image's own size and capped by FullChainLevels of the made
        // size, whose sides are at least 1. For a 1024-pixel side and minMipSize 1, MipLevelCount
        // gives 11.
        int levels = std::min(MipLevelCount(imageWidth, imageHeight, flags, static_cast<int>(caps->min_mip_size)),
                              FullChainLevels(std::max(madeWidth, 1), std::max(madeHeight, 1)));
        CD3DTexture *texture = nullptr;
        result = D3DXCreateTextureFromFileEx(RDevice->GetD3DDevice(), fileName, static_cast<uint32_t>(madeWidth),
                                             static_cast<uint32_t>(madeHeight), static_cast<uint32_t>(levels),
                                             formatFor(madeWidth, madeHeight), pool, filter, nullptr, &texture,
                                             &reason);
        surf = texture;
    }
    if (result != D3D_OK) {
        // surf was taken from the out pointer, and clearing it keeps the surface without a texture
        // after a failed create.
        surf = nullptr;
        // The D3DX reason text is preferred, with the HRESULT text as the fallback.
        DebugLog("%s: %s", fileName, reason.empty() ? D3DErrorText(result) : reason.c_str());
        return 0;
    }
    D3DSURFACE_DESC desc;
    // From here on, width and height hold level 0's size, which GetInfo reports and AddDirtyRect
    // clamps against.
    surf->GetLevelDesc(0, &desc);
    width = static_cast<int>(desc.Width);
    height = static_cast<int>(desc.Height);
    return 1;
}
