/*
 * Holds an off-screen image in a CLevelMemory. Create checks the format and size first. GetDesc
 * then reports them, and LockRect and UnlockRect pass straight to the memory. No GL object stands
 * behind the pixels.
 */
#include "platform/d3d8/d3d8_surface.h"

namespace platform {

CD3DSurface::CD3DSurface(CD3DDevice *device, int width, int height, D3DFORMAT format)
    : CD3DResource(device), m_memory(format, width, height)
{
}

HRESULT CD3DSurface::Create(CD3DDevice *device, int width, int height, D3DFORMAT format, CD3DSurface **surface)
{
    // X8R8G8B8 and X1R5G5B5 are turned away here even though they have a pixel size, along with
    // any format that has none.
    if (FormatPixelBytes(format) == 0 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_X1R5G5B5 || width < 1 ||
        height < 1)
        return D3DERR_INVALIDCALL;
    *surface = new CD3DSurface(device, width, height, format);
    return D3D_OK;
}

HRESULT CD3DSurface::GetDesc(D3DSURFACE_DESC *desc)
{
    *desc = {m_memory.Format(), D3DPOOL_SYSTEMMEM, static_cast<uint32_t>(m_memory.Width()),
             static_cast<uint32_t>(m_memory.Height())};
    return D3D_OK;
}

HRESULT CD3DSurface::LockRect(D3DLOCKED_RECT *locked, const RECT *rect, uint32_t)
{
    // The flags are ignored, and no changed area is asked for, since there is no GL copy to
    // update.
    return m_memory.Lock(locked, rect, nullptr);
}

HRESULT CD3DSurface::UnlockRect()
{
    return m_memory.Unlock();
}

}  // namespace platform
