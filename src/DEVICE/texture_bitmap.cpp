/*
 * Wraps one texture surface for the texture server. Load reads texture options 0 to 3 from the
 * application and has BitmapSurfaceRequest turn them and the bitmap flags into a size limit, bytes
 * per pixel and surface flags. It then creates a fresh D3DX surface, initialises it with that
 * request and loads the file. The other methods forward to that surface.
 */
#include "DEVICE/texture_bitmap.h"

#include "DEVICE/d3d8_render.h"
#include "DEVICE/texture_rules.h"
#include "DEVICE/texture_surface_d3dx8.h"
#include "OS/app_services.h"

CTextureBitmap::CTextureBitmap(CRendDeviceDX8 *device) : RDevice(device)
{
    ASSERT(RDevice);
}

CTextureBitmap::~CTextureBitmap()
{
    Release();
}

int CTextureBitmap::Load(const char *fileName, uint32_t bitmapFlags)
{
    int options[4];
    for (int kind = 0; kind < 4; ++kind)
        options[kind] = g_AppServices->GetTextureOption(kind);
    t_surface_request request = BitmapSurfaceRequest(bitmapFlags, options, *RDevice->GetDevCaps(), g_PhysicalMemoryMB);
    // A new surface replaces any earlier one, and the old surface's destructor releases its
    // texture.
    surface = std::make_unique<CTextureSurfaceD3DX8>(RDevice);
    flags = bitmapFlags;
    // One size limit serves as both the width limit and the height limit.
    ASSERT(surface->Init(request.sizeLimit, request.sizeLimit, request.bytesPerPixel, request.flags));
    return surface->LoadFromFile(fileName);
}

CTextureSurface *CTextureBitmap::GetSurface()
{
    return surface.get();
}

void CTextureBitmap::Release()
{
    if (surface)
        surface->ReleaseTexture();
    surface.reset();
}

int CTextureBitmap::GetAlpha()
{
    return alpha;
}

void CTextureBitmap::GetSize(int *width, int *height)
{
    ASSERT(surface);
    int bpp;
    surface->GetInfo(width, height, &bpp);
}

int CTextureBitmap::AddDirtyRect(int x0, int y0, int x1, int y1)
{
    ASSERT(surface);
    return surface->AddDirtyRect(x0, y0, x1, y1);
}
