#pragma once

#include "platform/d3d8/d3d8_level_memory.h"
#include "platform/d3d8/d3d8_resource.h"
#include "platform/d3d8/d3d8_textures.h"

namespace platform {

// An off-screen image surface: pixels in memory only, which nothing draws with. Formats:
// A8R8G8B8, R5G6B5, A1R5G5B5, A4R4G4B4.
class CD3DSurface : public CD3DResource {
public:
    // A surface with one reference, its pixels zero; D3DERR_INVALIDCALL for another
    // format or an empty size.
    static HRESULT Create(CD3DDevice *device, int width, int height, D3DFORMAT format, CD3DSurface **surface);

    HRESULT GetDesc(D3DSURFACE_DESC *desc);
    HRESULT LockRect(D3DLOCKED_RECT *locked, const RECT *rect, uint32_t flags);
    HRESULT UnlockRect();

private:
    CD3DSurface(CD3DDevice *device, int width, int height, D3DFORMAT format);
    ~CD3DSurface() override = default;
    void ForgetGLObjects() override {}

    CLevelMemory m_memory;
};

}  // namespace platform
