#pragma once

#include "platform/d3d8/d3d8_state_types.h"

#include <cstdint>

// What our Direct3D layer on OpenGL can do, as the device answers GetDeviceCaps. The
// groups of flags are masks whose bit i is entry i of the group in the order below,
// which is the order of the engine's capability record.

namespace platform {

// Compare functions (depth and alpha tests).
enum : int {
    CMPCAP_ALWAYS, CMPCAP_EQUAL, CMPCAP_GREATER, CMPCAP_GREATEREQUAL,
    CMPCAP_LESS, CMPCAP_LESSEQUAL, CMPCAP_NEVER, CMPCAP_NOTEQUAL,
    CMPCAP_COUNT
};

enum : int {
    STENCILCAP_DECR, STENCILCAP_DECRSAT, STENCILCAP_INCR, STENCILCAP_INCRSAT,
    STENCILCAP_INVERT, STENCILCAP_KEEP, STENCILCAP_REPLACE, STENCILCAP_ZERO,
    STENCILCAP_COUNT
};

enum : int {
    TEXOPCAP_ADD, TEXOPCAP_ADDSIGNED, TEXOPCAP_ADDSIGNED2X, TEXOPCAP_ADDSMOOTH,
    TEXOPCAP_BLENDCURRENTALPHA, TEXOPCAP_BLENDDIFFUSEALPHA, TEXOPCAP_BLENDFACTORALPHA,
    TEXOPCAP_BLENDTEXTUREALPHA, TEXOPCAP_BLENDTEXTUREALPHAPM, TEXOPCAP_BUMPENVMAP,
    TEXOPCAP_BUMPENVMAPLUMINANCE, TEXOPCAP_DISABLE, TEXOPCAP_DOTPRODUCT3, TEXOPCAP_MODULATE,
    TEXOPCAP_MODULATE2X, TEXOPCAP_MODULATE4X, TEXOPCAP_MODULATEALPHA_ADDCOLOR,
    TEXOPCAP_MODULATECOLOR_ADDALPHA, TEXOPCAP_MODULATEINVALPHA_ADDCOLOR,
    TEXOPCAP_MODULATEINVCOLOR_ADDALPHA, TEXOPCAP_PREMODULATE, TEXOPCAP_SELECTARG1,
    TEXOPCAP_SELECTARG2, TEXOPCAP_SUBTRACT,
    TEXOPCAP_COUNT
};

// The texture operation (D3DTOP_*) of each TEXOPCAP_* entry.
constexpr uint32_t kTexOpCapOps[TEXOPCAP_COUNT] = {
    D3DTOP_ADD, D3DTOP_ADDSIGNED, D3DTOP_ADDSIGNED2X, D3DTOP_ADDSMOOTH,
    D3DTOP_BLENDCURRENTALPHA, D3DTOP_BLENDDIFFUSEALPHA, D3DTOP_BLENDFACTORALPHA,
    D3DTOP_BLENDTEXTUREALPHA, D3DTOP_BLENDTEXTUREALPHAPM, D3DTOP_BUMPENVMAP,
    D3DTOP_BUMPENVMAPLUMINANCE, D3DTOP_DISABLE, D3DTOP_DOTPRODUCT3, D3DTOP_MODULATE,
    D3DTOP_MODULATE2X, D3DTOP_MODULATE4X, D3DTOP_MODULATEALPHA_ADDCOLOR,
    D3DTOP_MODULATECOLOR_ADDALPHA, D3DTOP_MODULATEINVALPHA_ADDCOLOR,
    D3DTOP_MODULATEINVCOLOR_ADDALPHA, D3DTOP_PREMODULATE, D3DTOP_SELECTARG1,
    D3DTOP_SELECTARG2, D3DTOP_SUBTRACT,
};

// The TEXOPCAP_* entry of a texture operation, -1 for none.
constexpr int TexOpCapEntry(uint32_t op)
{
    for (int entry = 0; entry < TEXOPCAP_COUNT; ++entry) {
        if (kTexOpCapOps[entry] == op)
            return entry;
    }
    return -1;
}

enum : int {
    BLENDCAP_BOTHINVSRCALPHA, BLENDCAP_BOTHSRCALPHA, BLENDCAP_DESTALPHA, BLENDCAP_DESTCOLOR,
    BLENDCAP_INVDESTALPHA, BLENDCAP_INVDESTCOLOR, BLENDCAP_INVSRCALPHA, BLENDCAP_INVSRCCOLOR,
    BLENDCAP_ONE, BLENDCAP_SRCALPHA, BLENDCAP_SRCALPHASAT, BLENDCAP_SRCCOLOR, BLENDCAP_ZERO,
    BLENDCAP_COUNT
};

enum : int {
    FILTERCAP_MAGFAFLATCUBIC, FILTERCAP_MAGFANISOTROPIC, FILTERCAP_MAGFGAUSSIANCUBIC,
    FILTERCAP_MAGFLINEAR, FILTERCAP_MAGFPOINT, FILTERCAP_MINFANISOTROPIC, FILTERCAP_MINFLINEAR,
    FILTERCAP_MINFPOINT, FILTERCAP_MIPFLINEAR, FILTERCAP_MIPFPOINT,
    FILTERCAP_COUNT
};

enum : int {
    RASTERCAP_WBUFFER, RASTERCAP_ZBIAS, RASTERCAP_FOGRANGE, RASTERCAP_FOGTABLE, RASTERCAP_FOGVERTEX,
    RASTERCAP_WFOG, RASTERCAP_ZFOG, RASTERCAP_ANISOTROPY, RASTERCAP_DITHER, RASTERCAP_ZTEST,
    RASTERCAP_COUNT
};

enum : int {
    CULLCAP_NONE, CULLCAP_CW, CULLCAP_CCW,
    CULLCAP_COUNT
};

constexpr uint32_t CapBit(int entry)
{
    return 1u << entry;
}

struct t_d3d_caps {
    uint32_t hw_rasterization;
    uint32_t hw_tnl;
    uint32_t npatches;
    uint32_t fullscreen_gamma;
    uint32_t tex_nonlocal_vidmem;
    uint32_t tex_system_memory;
    uint32_t tex_video_memory;
    uint32_t separate_tex_memories;
    uint32_t max_active_lights;   // 0xFFFFFFFF: no limit
    uint32_t max_user_clip_planes;
    uint32_t max_tex_coords;
    uint32_t max_texture_width;
    uint32_t max_texture_height;
    uint32_t max_blend_stages;
    uint32_t max_textures;
    uint32_t raster;              // RASTERCAP_*
    uint32_t z_cmp;               // CMPCAP_*
    uint32_t alpha_cmp;           // CMPCAP_*
    uint32_t stencil_ops;         // STENCILCAP_*
    uint32_t texture_ops;         // TEXOPCAP_*
    uint32_t cull;                // CULLCAP_*
    uint32_t src_blend;           // BLENDCAP_*, as source factor
    uint32_t dest_blend;          // BLENDCAP_*, as destination factor
    uint32_t texture_filters;     // FILTERCAP_*
};

}  // namespace platform
