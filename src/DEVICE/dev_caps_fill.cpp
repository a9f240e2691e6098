/*
 * Translates the platform's Direct3D capability report into the engine's t_dev_caps record, mostly
 * one 0-or-1 word per feature. Single flags come from bits of the raster, cull and filter masks
 * through Has. Whole groups (compare, stencil, texture-operation, blend and filter capabilities)
 * are spread into arrays by FillGroup, with entry i taken from CapBit(i). The static_asserts tie
 * those arrays' lengths to the group counts.
 */
#include "DEVICE/dev_caps_fill.h"

#include <cstring>

using namespace platform;

namespace {

constexpr uint32_t kMaxLights = 512;
// This count is used only when the device reports neither a light limit nor hardware transform and
// lighting.
constexpr uint32_t kLightsWithoutHardware = 4;
constexpr uint32_t kNPatchesFlag = 0x1000000;

// sizeof divided by 4 counts the 32-bit words in each group array.
static_assert(sizeof(t_dev_caps::z_cmp) / 4 == CMPCAP_COUNT, "compare group");
static_assert(sizeof(t_dev_caps::stencil_ops) / 4 == STENCILCAP_COUNT, "stencil group");
static_assert(sizeof(t_dev_caps::texture_ops) / 4 == TEXOPCAP_COUNT, "texture-operation group");
static_assert(sizeof(t_dev_caps::src_blend) / 4 == BLENDCAP_COUNT, "blend group");
static_assert(sizeof(t_dev_caps::texture_filters) / 4 == FILTERCAP_COUNT, "filter group");

uint32_t Has(uint32_t mask, int entry)
{
    return (mask & CapBit(entry)) ? 1 : 0;
}

template <size_t N>
void FillGroup(uint32_t (&words)[N], uint32_t mask)
{
    for (size_t i = 0; i < N; ++i)
        words[i] = Has(mask, static_cast<int>(i));
}

uint32_t MaxLights(const t_d3d_caps &source)
{
    // A device with no reported limit and no hardware T&L gets 4 lights. Otherwise the report is
    // clamped to 512: 1000 gives 512, and 8 gives 8.
    if (source.max_active_lights == 0 && !source.hw_tnl)
        return kLightsWithoutHardware;
    return source.max_active_lights < kMaxLights ? source.max_active_lights : kMaxLights;
}

}  // namespace

void FillDevCaps(const t_d3d_caps &source, t_dev_caps *caps)
{
    // Zeroing first leaves every word that is not set below at 0.
    std::memset(caps, 0, sizeof *caps);
    caps->hw_rasterization = source.hw_rasterization ? 1 : 0;
    caps->hw_tnl = source.hw_tnl ? 1 : 0;
    caps->max_lights = MaxLights(source);
    caps->max_clip_planes = source.max_user_clip_planes;
    // npatches holds kNPatchesFlag rather than 1 when supported.
    caps->npatches = source.npatches ? kNPatchesFlag : 0;
    caps->max_tex_coords = source.max_tex_coords;
    caps->fullscreen_gamma = source.fullscreen_gamma ? 1 : 0;
    caps->tex_nonlocal_vidmem = source.tex_nonlocal_vidmem ? 1 : 0;
    caps->tex_system_memory = source.tex_system_memory ? 1 : 0;
    caps->tex_video_memory = source.tex_video_memory ? 1 : 0;
    caps->separate_tex_memories = source.separate_tex_memories ? 1 : 0;
    caps->min_mip_size = 1;
    // The smaller limit is taken: a 2048x1024 limit gives 1024.
    caps->max_tex_size = source.max_texture_width < source.max_texture_height ? source.max_texture_width
                                                                                : source.max_texture_height;
    // These words are 1 whatever the device reports.
    caps->const18 = 1;
    caps->const20 = 1;
    caps->const22 = 1;
    caps->const23 = 1;
    caps->const24 = 1;

    caps->wbuffer = Has(source.raster, RASTERCAP_WBUFFER);
    caps->zbias = Has(source.raster, RASTERCAP_ZBIAS);
    caps->fog_range = Has(source.raster, RASTERCAP_FOGRANGE);
    caps->fog_table = Has(source.raster, RASTERCAP_FOGTABLE);
    caps->fog_vertex = Has(source.raster, RASTERCAP_FOGVERTEX);
    caps->wfog = Has(source.raster, RASTERCAP_WFOG);
    caps->zfog = Has(source.raster, RASTERCAP_ZFOG);
    FillGroup(caps->z_cmp, source.z_cmp);
    FillGroup(caps->alpha_cmp, source.alpha_cmp);
    FillGroup(caps->stencil_ops, source.stencil_ops);
    FillGroup(caps->texture_ops, source.texture_ops);

    caps->max_blend_stages = source.max_blend_stages;
    caps->max_textures = source.max_textures;
    caps->cull_none = Has(source.cull, CULLCAP_NONE);
    caps->cull_cw = Has(source.cull, CULLCAP_CW);
    caps->cull_ccw = Has(source.cull, CULLCAP_CCW);
    caps->anisotropy = Has(source.raster, RASTERCAP_ANISOTROPY);
    caps->dither = Has(source.raster, RASTERCAP_DITHER);
    caps->ztest = Has(source.raster, RASTERCAP_ZTEST);
    FillGroup(caps->src_blend, source.src_blend);
    FillGroup(caps->dest_blend, source.dest_blend);
    caps->mip_linear = Has(source.texture_filters, FILTERCAP_MIPFLINEAR);
    // Set to 1 whatever the device reports.
    caps->const121 = 1;
    FillGroup(caps->texture_filters, source.texture_filters);
}
