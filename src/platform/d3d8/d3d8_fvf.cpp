/*
 * Decodes a flexible vertex format code into byte offsets, in Direct3D's fixed order: position,
 * normal, point size, diffuse, specular, then texture sets. IsDrawableFVF accepts only codes with
 * an unblended position that decode to a nonzero stride.
 */
#include "platform/d3d8/d3d8_fvf.h"

namespace platform {

namespace {

constexpr int kFloat = 4;

int TexCoordSize(uint32_t fvf, int set)
{
    // Each set has two format bits starting at bit 16; a set whose bits match none of the listed
    // cases is two floats.
    switch ((fvf >> (16 + 2 * set)) & 3) {
    case D3DFVF_TEXTUREFORMAT1:
        return 1;
    case D3DFVF_TEXTUREFORMAT3:
        return 3;
    case D3DFVF_TEXTUREFORMAT4:
        return 4;
    default:
        return 2;
    }
}

}  // namespace

t_fvf_layout DecodeFVF(uint32_t fvf)
{
    t_fvf_layout layout = {};
    layout.normal = layout.diffuse = layout.specular = -1;
    for (int set = 0; set < kMaxTexCoordSets; ++set)
        layout.tex_offset[set] = -1;

    uint32_t position = fvf & D3DFVF_POSITION_MASK;
    int offset = 0;
    if (position == D3DFVF_XYZRHW) {
        offset = 4 * kFloat;
    } else if (position >= D3DFVF_XYZ) {
        // XYZ is 2, XYZB1 .. XYZB5 are 6 .. 14: weights = (code - 4) / 2.
        layout.blend_weights = position == D3DFVF_XYZ ? 0 : static_cast<int>(position - 4) / 2;
        offset = (3 + layout.blend_weights) * kFloat;
    } else {
        // Any other position code leaves stride 0, which marks the layout as not drawable.
        return layout;
    }
    if (fvf & D3DFVF_NORMAL) {
        layout.normal = offset;
        offset += 3 * kFloat;
    }
    if (fvf & D3DFVF_PSIZE)
        offset += kFloat;
    if (fvf & D3DFVF_DIFFUSE) {
        layout.diffuse = offset;
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR) {
        layout.specular = offset;
        offset += 4;
    }
    layout.tex_sets = static_cast<int>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    // Too many sets gives an all-zero layout, stride 0.
    if (layout.tex_sets > kMaxTexCoordSets)
        return t_fvf_layout{};
    for (int set = 0; set < layout.tex_sets; ++set) {
        layout.tex_offset[set] = offset;
        layout.tex_size[set] = TexCoordSize(fvf, set);
        offset += layout.tex_size[set] * kFloat;
    }
    // XYZ, normal, diffuse and one two-float set give 12 + 12 + 4 + 8 = 36 bytes.
    layout.stride = offset;
    return layout;
}

int IsDrawableFVF(uint32_t fvf)
{
    uint32_t position = fvf & D3DFVF_POSITION_MASK;
    // Blended positions are refused here even though DecodeFVF lays them out.
    if (position != D3DFVF_XYZ && position != D3DFVF_XYZRHW)
        return 0;
    return DecodeFVF(fvf).stride > 0;
}

}  // namespace platform
