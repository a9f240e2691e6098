#pragma once

#include "DEVICE/texture_surface.h"

class CRendDeviceDX8;
namespace platform {
class CD3DLevelTexture;
}

// A texture surface loaded through our D3DX layer, in the best format the device takes,
// compressed to DXT1 or DXT5 when asked.
class CTextureSurfaceD3DX8 : public CTextureSurface {
public:
    explicit CTextureSurfaceD3DX8(CRendDeviceDX8 *device);  // the device must not be null
    ~CTextureSurfaceD3DX8() override;                       // releases the texture

    int Init(int width, int height, int bytesPerPixel, uint32_t flags) override;
    void ReleaseTexture() override;
    void GetInfo(int *width, int *height, int *bytesPerPixel) override;
    int Lock(void **bits, int mipLevel, int *pitch) override;
    int Unlock(int mipLevel) override;
    platform::CD3DBaseTexture *GetSurface() override;
    int AddDirtyRect(int x0, int y0, int x1, int y1) override;
    int LoadFromFile(const char *fileName) override;

private:
    int width = 0;   // the size limit before a load, level 0's size after
    int height = 0;
    int bpp = 0;
    uint32_t flags = 0;
    platform::CD3DLevelTexture *surf = nullptr;
    CRendDeviceDX8 *RDevice;
};
