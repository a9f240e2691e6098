#pragma once

#include <cstddef>
#include <cstdint>

// The render device's capability record: 146 little-endian 32-bit words, no header.
// It is stored inside the configuration record, so its word order, widths and values
// are fixed. Flag words are 0 or 1 unless said otherwise. The groups of flags follow
// the order of the platform layer's capability groups (platform/d3d8/d3d8_caps.h).
struct t_dev_caps {
    uint32_t hw_rasterization;
    uint32_t hw_tnl;
    uint32_t reserved2;
    uint32_t reserved3;
    uint32_t max_lights;              // 4 for a device with neither a count nor hardware lighting; at most 512
    uint32_t max_clip_planes;
    uint32_t reserved6;
    uint32_t npatches;                // 0 or 0x1000000
    uint32_t max_tex_coords;
    uint32_t fullscreen_gamma;
    uint32_t tex_nonlocal_vidmem;
    uint32_t tex_system_memory;
    uint32_t tex_video_memory;
    uint32_t separate_tex_memories;
    uint32_t min_mip_size;            // 1: the smallest mip level side texture loading makes
    uint32_t max_tex_size;            // the smaller of the maximum width and height
    uint32_t reserved16;
    uint32_t reserved17;
    uint32_t const18;
    uint32_t reserved19;
    uint32_t const20;
    uint32_t reserved21;
    uint32_t const22;
    uint32_t const23;
    uint32_t const24;
    uint32_t wbuffer;
    uint32_t zbias;
    uint32_t fog_range;
    uint32_t fog_table;
    uint32_t fog_vertex;
    uint32_t wfog;
    uint32_t zfog;
    uint32_t z_cmp[8];                // CMPCAP_*
    uint32_t alpha_cmp[8];            // CMPCAP_*
    uint32_t stencil_ops[8];          // STENCILCAP_*
    uint32_t texture_ops[24];         // TEXOPCAP_*
    uint32_t max_blend_stages;
    uint32_t max_textures;
    uint32_t cull_none;
    uint32_t cull_cw;
    uint32_t cull_ccw;
    uint32_t anisotropy;
    uint32_t reserved86[3];
    uint32_t dither;
    uint32_t reserved90[2];
    uint32_t ztest;
    uint32_t reserved93;
    uint32_t src_blend[13];           // BLENDCAP_*
    uint32_t dest_blend[13];          // BLENDCAP_*
    uint32_t mip_linear;
    uint32_t const121;
    uint32_t texture_filters[10];     // FILTERCAP_*
    uint32_t reserved132[8];
    uint32_t dxt[5];                  // DXT1 to DXT5 textures accepted
    uint32_t argb8888;                // A8R8G8B8 textures accepted
};

static_assert(sizeof(t_dev_caps) == 584, "the capability record is 146 words");
static_assert(offsetof(t_dev_caps, max_lights) == 16, "capability record layout");
static_assert(offsetof(t_dev_caps, max_tex_size) == 60, "capability record layout");
static_assert(offsetof(t_dev_caps, wbuffer) == 100, "capability record layout");
static_assert(offsetof(t_dev_caps, z_cmp) == 128, "capability record layout");
static_assert(offsetof(t_dev_caps, texture_ops) == 224, "capability record layout");
static_assert(offsetof(t_dev_caps, max_blend_stages) == 320, "capability record layout");
static_assert(offsetof(t_dev_caps, anisotropy) == 340, "capability record layout");
static_assert(offsetof(t_dev_caps, dither) == 356, "capability record layout");
static_assert(offsetof(t_dev_caps, ztest) == 368, "capability record layout");
static_assert(offsetof(t_dev_caps, src_blend) == 376, "capability record layout");
static_assert(offsetof(t_dev_caps, dest_blend) == 428, "capability record layout");
static_assert(offsetof(t_dev_caps, mip_linear) == 480, "capability record layout");
static_assert(offsetof(t_dev_caps, texture_filters) == 488, "capability record layout");
static_assert(offsetof(t_dev_caps, dxt) == 560, "capability record layout");
static_assert(offsetof(t_dev_caps, argb8888) == 580, "capability record layout");
