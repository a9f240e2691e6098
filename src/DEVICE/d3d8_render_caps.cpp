/*
 * Reads what the device can do into the capability record, adding support flags for the five DXT
 * formats and for A8R8G8B8 textures. It answers colour-depth and buffer-bit queries from the
 * render-target and depth-stencil formats, through a format-to-bytes table. It also puts the
 * device into its starting render and texture-stage state. That step reads the stage count from
 * the capability record, so the record must be filled before SetDeviceDefaultState runs.
 */
#include "DEVICE/d3d8_render.h"

#include "DEVICE/dev_caps_fill.h"
#include "platform/d3d8/d3d8_device.h"
#include "platform/d3d8/d3d8_errors.h"

// What the device can do and how its buffers are made, and the state it starts from.

using namespace platform;

namespace {

// Bytes per pixel for the formats the device reports; depth formats include their stencil or
// padding bits, so D24S8 is 4.
int FormatBytes(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_R8G8B8:
        return 3;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
        return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
        return 2;
    default:
        ASSERT(0);
    }
}

constexpr D3DFORMAT kCompressedFormats[5] = {D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3, D3DFMT_DXT4, D3DFMT_DXT5};

}  // namespace

int CRendDeviceDX8::GetDeviceCaps(t_dev_caps *caps)
{
    ASSERT(d3d_context);
    t_d3d_caps source;
    // A missing device is treated as an invalid call, so it is logged like any other failure.
    HRESULT result = device ? device->GetDeviceCaps(&source) : D3DERR_INVALIDCALL;
    if (result != D3D_OK) {
        DebugLog("%s: %s", "RENDERER.D3DRENDERER.GetDeviceCaps():", D3DErrorText(result));
        return 0;
    }
    FillDevCaps(source, caps);
    // Entries 0 to 4 of dxt follow DXT1 to DXT5 in order.
    for (int i = 0; i < 5; ++i)
        caps->dxt[i] = IsTextureFormatSupported(kCompressedFormats[i]);
    caps->argb8888 = IsTextureFormatSupported(D3DFMT_A8R8G8B8);
    return 1;
}

int CRendDeviceDX8::IsTextureFormatSupported(D3DFORMAT format)
{
    D3DFORMAT target;
    // The render-target query only makes a missing or failing device log and answer 0; the check
    // that follows does not use its format.
    HRESULT result = device ? device->GetRenderTargetFormat(&target) : D3DERR_INVALIDCALL;
    if (result != D3D_OK) {
        DebugLog("%s", D3DErrorText(result));
        return 0;
    }
    return device->CheckTextureFormat(format) == D3D_OK ? 1 : 0;
}

int CRendDeviceDX8::GetCapsLimit()
{
    // Both this and GetCapsEntry read dev_caps, which starts zeroed, so they give 0 until the
    // record has been filled.
    return static_cast<int>(dev_caps.max_lights);
}

int CRendDeviceDX8::GetCapsEntry()
{
    return static_cast<int>(dev_caps.max_textures);
}

int CRendDeviceDX8::GetDeviceColordepth()
{
    ASSERT(device);
    D3DFORMAT format;
    HRESULT result = device->GetRenderTargetFormat(&format);
    if (result != D3D_OK) {
        DebugLog("%s: D3D_error: %s", "CRendDeviceDX8::GetDeviceColordepth():", D3DErrorText(result));
        return 0;
    }
    // Gives bytes, not bits: an X8R8G8B8 target gives 4.
    return FormatBytes(format);
}

int CRendDeviceDX8::GetBufferBits(int which)
{
    ASSERT(which == BUFFERBITS_COLOR || which == BUFFERBITS_DEPTH || which == BUFFERBITS_STENCIL);
    ASSERT(device);
    D3DFORMAT format;
    HRESULT result = which == BUFFERBITS_COLOR ? device->GetRenderTargetFormat(&format)
                                               : device->GetDepthStencilFormat(&format);
    if (result != D3D_OK) {
        DebugLog("%s: D3D_error: %s", "CRendDeviceDX8::GetBufferBits():", D3DErrorText(result));
        return 0;
    }
    // Stencil bits are 8 only for D24S8; colour and depth give bytes times 8, so D24X8 gives 32
    // depth bits.
    if (which == BUFFERBITS_STENCIL)
        return format == D3DFMT_D24S8 ? 8 : 0;
    return FormatBytes(format) * 8;
}

int CRendDeviceDX8::DepthStencilBits()
{
    // Without the depth flag there is no depth-stencil surface to query, so the answer is 0
    // without asking the device.
    return (m_initFlags & DEVICEINIT_DEPTH) ? GetBufferBits(BUFFERBITS_STENCIL) : 0;
}

int CRendDeviceDX8::SetDeviceDefaultState()
{
    ASSERT(device);
    // The capability record has no local-viewer word; GL, like Direct3D, has it.
    int wireframe = (m_initFlags & DEVICEINIT_WIREFRAME) != 0;
    device->SetRenderState(D3DRS_LIGHTING, 1);
    device->SetRenderState(D3DRS_LOCALVIEWER, wireframe ? 0 : 1);
    if (wireframe) {
        device->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
        device->SetRenderState(D3DRS_CLIPPING, 0);
    }
    device->SetRenderState(D3DRS_DITHERENABLE, 1);
    // If the record's stage count is still zero, no stage gets its filters set.
    for (uint32_t stage = 0; stage < dev_caps.max_textures; ++stage) {
        device->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(stage, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
    }
    // Emissive stays zero from the value-initialisation; diffuse, ambient and specular are set to
    // white.
    t_d3d_material material = {};
    material.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    material.ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    material.specular = {1.0f, 1.0f, 1.0f, 1.0f};
    ASSERT(device->SetMaterial(material) == D3D_OK);
    return 1;
}
