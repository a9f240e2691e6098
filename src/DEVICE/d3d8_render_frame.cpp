/*
 * Provides the per-frame device calls: clearing, beginning and ending a scene, and packing
 * colours. Device results go through Succeeded, which gives 1 for D3D_OK and otherwise logs the
 * error text, with an optional prefix, and gives 0. BeginScene, once the device accepts it, zeroes
 * the frame's render statistics but carries the frame counter on by one.
 */
#include "DEVICE/d3d8_render.h"

#include "platform/d3d8/d3d8_device.h"
#include "platform/d3d8/d3d8_errors.h"

using namespace platform;

int CRendDeviceDX8::Succeeded(HRESULT result)
{
    if (result == D3D_OK)
        return 1;
    DebugLog("D3D_error: %s", D3DErrorText(result));
    return 0;
}

int CRendDeviceDX8::Succeeded(const char *prefix, HRESULT result)
{
    if (result == D3D_OK)
        return 1;
    DebugLog("%s: D3D_error: %s", prefix, D3DErrorText(result));
    return 0;
}

int CRendDeviceDX8::Clear(unsigned flags, int r, int g, int b)
{
    // With no device the clear is skipped and reported as success.
    if (!device)
        return 1;
    uint32_t clearFlags = 0;
    if (flags & CLEARFLAG_COLOR)
        clearFlags |= D3DCLEAR_TARGET;
    if (flags & CLEARFLAG_DEPTH) {
        clearFlags |= D3DCLEAR_ZBUFFER;
        if (m_stencilBits)
            clearFlags |= D3DCLEAR_STENCIL;
    }
    if (flags & CLEARFLAG_STENCIL)
        clearFlags |= D3DCLEAR_STENCIL;
    // Packs r<<16 | g<<8 | b with alpha 0; for example (255, 128, 0) gives 0x00FF8000, the same
    // layout MakeColor builds.
    D3DCOLOR color = ((static_cast<uint32_t>(r) << 8) + static_cast<uint32_t>(g)) << 8;
    color += static_cast<uint32_t>(b);
    return Succeeded(device->Clear(clearFlags, color, 1.0f, 0));
}

int CRendDeviceDX8::BeginScene()
{
    ASSERT(device);
    if (!Succeeded(device->BeginScene()))
        return 0;
    int32_t frames = m_renderStats.frames + 1;
    m_renderStats = t_render_stats();
    m_renderStats.frames = frames;
    return 1;
}

int CRendDeviceDX8::EndScene()
{
    ASSERT(device);
    return Succeeded(device->EndScene());
}

uint32_t CRendDeviceDX8::MakeColor(int r, int g, int b)
{
    return (static_cast<uint32_t>(r) << 16) + (static_cast<uint32_t>(g) << 8) + static_cast<uint32_t>(b);
}
