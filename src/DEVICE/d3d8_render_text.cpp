// Reading the back and depth buffers, and the debug-text font.

#include "DEVICE/d3d8_render.h"

#include "platform/d3d8/d3d8_device.h"
#include "platform/d3d8/d3d8_errors.h"
#include "platform/d3dapp/d3d_font.h"

using namespace platform;

int CRendDeviceDX8::LockBuffer(int which, void **bits, int *pitch)
{
    static const char *const kPrefix = "CRendDeviceDX8::LockBuffer():";
    // Stencil alone is refused, with bits set to null and pitch set to -1. Any type other than
    // colour or depth does nothing and reports success.
    if (which == BUFFERBITS_STENCIL) {
        DebugLog("%s: unsupported", kPrefix);
        *bits = nullptr;
        *pitch = -1;
        return 0;
    }
    if (which != BUFFERBITS_COLOR && which != BUFFERBITS_DEPTH)
        return 1;
    ASSERT(device);
    // The buffers live in GL: a lock reads them into memory, rows top-down, one 32-bit
    // word a pixel (X8R8G8B8, or D24S8 with the stencil in the low byte).
    m_lockedBuffer.assign(static_cast<size_t>(m_width) * m_height, 0);
    HRESULT result = which == BUFFERBITS_COLOR ? device->ReadBackBuffer(m_lockedBuffer.data())
                                               : device->ReadDepthStencil(m_lockedBuffer.data());
    if (result != D3D_OK) {
        DebugLog("%s: D3D_error: %s", kPrefix, D3DErrorText(result));
        // The buffer is emptied so that a failed lock leaves no stale pixels.
        m_lockedBuffer.clear();
        return 0;
    }
    *bits = m_lockedBuffer.data();
    *pitch = m_width * 4;
    return 1;
}

int CRendDeviceDX8::UnlockBuffer(int which)
{
    if (which == BUFFERBITS_STENCIL) {
        DebugLog("%s: unsupported", "CRendDeviceDX8::UnlockBuffer():");
        return 0;
    }
    if (which == BUFFERBITS_COLOR || which == BUFFERBITS_DEPTH)
        std::vector<uint32_t>().swap(m_lockedBuffer);
    return 1;
}

int CRendDeviceDX8::DrawText(int x, int y, int r, int g, int b, const char *text)
{
    if (!font_drv)
        return 0;
    // The colour is packed as 0xAARRGGBB with full alpha: r=255, g=128, b=0 gives 0xFFFF8000. A
    // component above 255 spills into the next byte.
    D3DCOLOR color = 0xFF000000u + static_cast<uint32_t>(r) * 65536 + static_cast<uint32_t>(g) * 256 +
                     static_cast<uint32_t>(b);
    // The method gives 1 only when the font reports D3D_OK.
    return font_drv->DrawText(static_cast<float>(x), static_cast<float>(y), color, text, D3DFONT_FILTERED) == D3D_OK;
}

int CRendDeviceDX8::InitFontEngine()
{
    // Releasing first lets this be called again without leaving the old font alive.
    ReleaseFontEngine();
    font_drv = std::make_unique<CD3DFont>("Arial", 10, D3DFONT_BOLD);
    ASSERT(font_drv->InitDeviceObjects(device) == D3D_OK);
    ASSERT(font_drv->RestoreDeviceObjects() == D3D_OK);
    return 1;
}

int CRendDeviceDX8::ReleaseFontEngine()
{
    font_drv.reset();
    return 1;
}
