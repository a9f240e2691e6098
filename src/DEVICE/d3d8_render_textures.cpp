// The device's texture slots (through the texture server), image surfaces, locking a
// texture, the cursor image and the render texture.

#include "DEVICE/d3d8_render.h"

#include "DEVICE/texture_server.h"
#include "platform/d3d8/d3d8_errors.h"
#include "platform/d3d8/d3d8_surface.h"
#include "platform/d3dx/d3dx_texture.h"
#include "platform/d3dx/image_encode.h"
#include "platform/win/image_cursor.h"

#include <cstring>

using namespace platform;

t_bitmap *CRendDeviceDX8::GetBitmap(const char *name, uint32_t flags)
{
    // A null name gives null without asking the cache.
    return name ? TexCache->GetBitmap(name, flags) : nullptr;
}

CD3DBaseTexture *CRendDeviceDX8::GetCachedBitmap(t_bitmap *handle)
{
    return handle ? TexCache->GetCachedBitmap(handle) : nullptr;
}

void CRendDeviceDX8::ReleaseBitmap(t_bitmap *handle)
{
    TexCache->ReleaseBitmap(handle);
}

void CRendDeviceDX8::GetBitmapInfo(t_bitmap *handle, int *width, int *height, int *bytesPerPixel)
{
    int alpha = 0;
    // The alpha value the cache reports is fetched but not passed on.
    TexCache->GetBitmapInfo(handle, width, height, bytesPerPixel, &alpha);
}

CTextureServer *CRendDeviceDX8::GetTextureServer()
{
    return TexCache;
}

CD3DSurface *CRendDeviceDX8::LoadImageSurface(const char *fileName, int width, int height)
{
    D3DFORMAT format = D3DFMT_UNKNOWN;
    // The first format the device supports wins, tried from 32-bit ARGB down to 16-bit R5G6B5. If
    // none is supported, no surface is made.
    for (D3DFORMAT candidate : {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5, D3DFMT_R5G6B5}) {
        if (IsTextureFormatSupported(candidate)) {
            format = candidate;
            break;
        }
    }
    if (format == D3DFMT_UNKNOWN)
        return nullptr;
    CD3DSurface *surface = nullptr;
    HRESULT result = CD3DSurface::Create(device, width, height, format, &surface);
    if (result != D3D_OK) {
        DebugLog("D3D_error: %s", D3DErrorText(result));
        return nullptr;
    }
    std::string reason;
    result = D3DXLoadSurfaceFromFile(surface, fileName, D3DX_DEFAULT, nullptr, &reason);
    if (result != D3D_OK) {
        // The loader's own reason is preferred over the generic error text.
        DebugLog("D3D_error: %s", reason.empty() ? D3DErrorText(result) : reason.c_str());
        // The surface is released on failure, so callers get either a loaded surface or null.
        surface->Release();
        return nullptr;
    }
    return surface;
}

void *CRendDeviceDX8::LockTexture(CD3DBaseTexture *texture, int *pitch)
{
    // Only flat textures can be locked. A null or other kind of texture takes the invalid-call
    // path and gives null.
    auto *flat = dynamic_cast<CD3DTexture *>(texture);
    D3DLOCKED_RECT locked;
    HRESULT result = flat ? flat->LockRect(0, &locked, nullptr, 0) : D3DERR_INVALIDCALL;
    if (result != D3D_OK) {
        DebugLog("%s: D3D_error: %s", "CRendDeviceDX8::LockTexture():", D3DErrorText(result));
        return nullptr;
    }
    *pitch = locked.Pitch;
    return locked.pBits;
}

int CRendDeviceDX8::UnlockTexture(CD3DBaseTexture *texture)
{
    auto *i_surface = dynamic_cast<CD3DTexture *>(texture);
    ASSERT(i_surface && i_surface->UnlockRect(0) == D3D_OK);
    return 1;
}

int CRendDeviceDX8::SetCursorTexture(CD3DBaseTexture *texture)
{
    static const char *const kPrefix = "CRendDeviceDX8::SetCursorTexture():";
    // A null texture is reported as success and the cursor is left unchanged.
    if (!texture)
        return 1;
    auto *flat = dynamic_cast<CD3DTexture *>(texture);
    D3DLOCKED_RECT locked;
    // The lock only reads the pixels, so no dirty region is recorded.
    HRESULT result = flat ? flat->LockRect(0, &locked, nullptr, D3DLOCK_NO_DIRTY_UPDATE) : D3DERR_INVALIDCALL;
    if (result != D3D_OK) {
        DebugLog("%s: D3D_error: %s", kPrefix, D3DErrorText(result));
        return 0;
    }
    D3DSURFACE_DESC desc;
    flat->GetLevelDesc(0, &desc);
    t_image_level level;
    level.width = static_cast<int>(desc.Width);
    level.height = static_cast<int>(desc.Height);
    const auto *bytes = static_cast<const uint8_t *>(locked.pBits);
    // The level's bytes are copied out so the texture can be unlocked before decoding and showing
    // the cursor.
    level.bytes.assign(bytes, bytes + LevelBytes(desc.Format, level.width, level.height));
    flat->UnlockRect(0);
    t_image_level image;
    // This default is what gets logged when DecodeLevel fails.
    std::string reason = "the texture's format has no cursor form";
    if (!DecodeLevel(level, desc.Format, image) ||
        !ShowImageCursor(image.bytes.data(), image.width, image.height, reason)) {
        DebugLog("%s: %s", kPrefix, reason.c_str());
        return 0;
    }
    return 1;
}

// No operation attaches a render texture, so these give their "none" results.
int CRendDeviceDX8::LockRenderTexture()
{
    return 0;
}

int CRendDeviceDX8::UnlockRenderTexture()
{
    return 0;
}

CD3DBaseTexture *CRendDeviceDX8::GetRenderTexture()
{
    return nullptr;
}

int CRendDeviceDX8::BltRenderTexture()
{
    return 1;
}
