#pragma once

#include "COMMON/root_object.h"

#include <cstdint>

class CRendDevice;
namespace platform {
class CD3DBaseTexture;
}

// One Direct3D texture of a texture bitmap: a size limit and flags are set, then a file
// is loaded; the terrain locks level 0 to edit its pixels and reports what it changed.
class CTextureSurface : public CRootObject {
public:
    ~CTextureSurface() override = default;

    // Stores the size limit, the bytes per pixel (2 or 4) and the TEXSURF_INIT_* flags
    // for the next load. 1.
    virtual int Init(int width, int height, int bytesPerPixel, uint32_t flags) = 0;
    // Lets go of the texture.
    virtual void ReleaseTexture() = 0;
    // The size of the texture's level 0 after a load (the limits before) and the bytes
    // per pixel asked for.
    virtual void GetInfo(int *width, int *height, int *bytesPerPixel) = 0;
    // Level 0 whole (mipLevel must be 0, and a texture must exist: assertion), its
    // edits not tracked: 1 with the pixels and the pitch, or 0 with pitch 0 after a
    // logged failure.
    virtual int Lock(void **bits, int mipLevel, int *pitch) = 0;
    virtual int Unlock(int mipLevel) = 0;
    // The texture, or null before a load.
    virtual platform::CD3DBaseTexture *GetSurface() = 0;
    // Reports edits of level 0 inside the corners (x0, y0) and (x1, y1), both included,
    // clamped into the texture; nothing when x0 = x1 or y0 = y1. A texture must exist.
    virtual int AddDirtyRect(int x0, int y0, int x1, int y1) = 0;
    // Loads the file: 1, or 0 after a logged failure with the surface left without a
    // texture, ready to load again.
    virtual int LoadFromFile(const char *fileName) = 0;
};
