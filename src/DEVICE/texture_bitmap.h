#pragma once

#include "COMMON/root_object.h"

#include <cstdint>
#include <memory>

class CRendDeviceDX8;
class CTextureSurface;

// One texture as the texture server keeps it: turns the caller's bitmap flags
// (BITMAP_*, texture_flags.h) and the application's texture options into what its
// surface loads.
class CTextureBitmap : public CRootObject {
public:
    explicit CTextureBitmap(CRendDeviceDX8 *device);  // the device must not be null
    ~CTextureBitmap() override;                       // Release

    // Loads the file into a new surface: 1, or 0 with the surface left without a texture.
    virtual int Load(const char *fileName, uint32_t flags);
    // The surface; null before a load.
    virtual CTextureSurface *GetSurface();
    // Lets go of the surface and its texture.
    virtual void Release();
    // Always 0.
    virtual int GetAlpha();
    // The size of the surface's level 0. A surface must exist (assertion).
    virtual void GetSize(int *width, int *height);
    // Reports edits of level 0 to the surface, which must exist (assertion).
    virtual int AddDirtyRect(int x0, int y0, int x1, int y1);

private:
    CRendDeviceDX8 *RDevice;
    std::unique_ptr<CTextureSurface> surface;
    uint32_t flags = 0;  // of the last Load
    int32_t alpha = 0;
};
