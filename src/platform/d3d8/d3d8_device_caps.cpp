#include "platform/d3d8/d3d8_device.h"

#include <SDL_video.h>

#include <algorithm>

// What the device reports it can do. Each flag states what this layer on GL does, or
// promises what the state, blending and texture code built beside the device does.

namespace platform {

namespace {

constexpr uint32_t AllOf(int count)
{
    return (1u << count) - 1;
}

GLint GetInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

bool HasAnisotropy()
{
    return SDL_GL_ExtensionSupported("GL_EXT_texture_filter_anisotropic");
}

bool HasS3TC()
{
    return SDL_GL_ExtensionSupported("GL_EXT_texture_compression_s3tc");
}

}  // namespace

HRESULT CD3DDevice::GetDeviceCaps(t_d3d_caps *caps)
{
    if (!m_context)
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    *caps = t_d3d_caps();

    caps->hw_rasterization = 1;
    caps->hw_tnl = 1;
    caps->npatches = 0;
    // SDL answers a gamma ramp only where it can set one.
    Uint16 ramp[3][256];
    caps->fullscreen_gamma = SDL_GetWindowGammaRamp(m_window, ramp[0], ramp[1], ramp[2]) == 0;
    caps->tex_nonlocal_vidmem = 1;
    caps->tex_video_memory = 1;

    caps->max_active_lights = std::min(static_cast<uint32_t>(GetInteger(GL_MAX_LIGHTS)), kMaxLights);
    caps->max_user_clip_planes = std::min(static_cast<uint32_t>(GetInteger(GL_MAX_CLIP_PLANES)), kMaxClipPlanes);
    uint32_t units = std::min(static_cast<uint32_t>(GetInteger(GL_MAX_TEXTURE_UNITS)), kTextureStages);
    caps->max_tex_coords = units;
    caps->max_blend_stages = units;
    caps->max_textures = units;
    caps->max_texture_width = static_cast<uint32_t>(GetInteger(GL_MAX_TEXTURE_SIZE));
    caps->max_texture_height = caps->max_texture_width;

    caps->raster = CapBit(RASTERCAP_ZBIAS) | CapBit(RASTERCAP_FOGTABLE) | CapBit(RASTERCAP_FOGVERTEX) |
                   CapBit(RASTERCAP_ZFOG) | CapBit(RASTERCAP_DITHER) | CapBit(RASTERCAP_ZTEST);
    caps->z_cmp = AllOf(CMPCAP_COUNT);
    caps->alpha_cmp = AllOf(CMPCAP_COUNT);
    caps->stencil_ops = AllOf(STENCILCAP_COUNT);
    for (int entry = 0; entry < TEXOPCAP_COUNT; ++entry) {
        if (IsTextureOpDrawable(kTexOpCapOps[entry], m_combine3))
            caps->texture_ops |= CapBit(entry);
    }
    caps->cull = AllOf(CULLCAP_COUNT);
    caps->src_blend = AllOf(BLENDCAP_COUNT);
    // GL 2.1 takes the saturated source alpha only as a source factor, and the "both"
    // factors set source and destination together from the source position.
    caps->dest_blend = AllOf(BLENDCAP_COUNT) & ~(CapBit(BLENDCAP_BOTHINVSRCALPHA) | CapBit(BLENDCAP_BOTHSRCALPHA) |
                                                 CapBit(BLENDCAP_SRCALPHASAT));
    caps->texture_filters = CapBit(FILTERCAP_MAGFLINEAR) | CapBit(FILTERCAP_MAGFPOINT) |
                            CapBit(FILTERCAP_MINFLINEAR) | CapBit(FILTERCAP_MINFPOINT) |
                            CapBit(FILTERCAP_MIPFLINEAR) | CapBit(FILTERCAP_MIPFPOINT);
    if (HasAnisotropy()) {
        caps->raster |= CapBit(RASTERCAP_ANISOTROPY);
        caps->texture_filters |= CapBit(FILTERCAP_MAGFANISOTROPIC) | CapBit(FILTERCAP_MINFANISOTROPIC);
    }
    return D3D_OK;
}

HRESULT CD3DDevice::CheckTextureFormat(D3DFORMAT format)
{
    if (!m_context)
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
        return D3D_OK;
    // DXT2 and DXT4 hold premultiplied alpha, which GL's S3TC formats do not.
    case D3DFMT_DXT1:
    case D3DFMT_DXT3:
    case D3DFMT_DXT5:
        return HasS3TC() ? D3D_OK : D3DERR_NOTAVAILABLE;
    default:
        return D3DERR_NOTAVAILABLE;
    }
}

int CD3DDevice::GetMaxSamples()
{
    if (!m_context)
        return 0;
    MakeCurrent();
    return GetInteger(GL_MAX_SAMPLES);
}

}  // namespace platform
