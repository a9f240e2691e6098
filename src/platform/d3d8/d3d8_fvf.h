#pragma once

#include <cstdint>

// Flexible vertex formats: which fields a vertex holds, in this order: position (with
// blend weights), normal, point size, diffuse, specular, texture-coordinate sets.

namespace platform {

enum : uint32_t {
    D3DFVF_XYZ = 0x002,
    D3DFVF_XYZRHW = 0x004,
    D3DFVF_XYZB1 = 0x006,  // XYZB1 .. XYZB5 add 1 to 5 blend weights
    D3DFVF_XYZB5 = 0x00E,
    D3DFVF_POSITION_MASK = 0x00E,
    D3DFVF_NORMAL = 0x010,
    D3DFVF_PSIZE = 0x020,
    D3DFVF_DIFFUSE = 0x040,
    D3DFVF_SPECULAR = 0x080,
    D3DFVF_TEXCOUNT_MASK = 0xF00,
    D3DFVF_TEXCOUNT_SHIFT = 8,
    D3DFVF_TEX1 = 0x100,
    D3DFVF_TEX2 = 0x200,
    D3DFVF_LASTBETA_UBYTE4 = 0x1000,
};

// Size bits of texture-coordinate set i, at bits 16 + 2i: the default 0 means two floats.
constexpr uint32_t D3DFVF_TEXTUREFORMAT1 = 3;
constexpr uint32_t D3DFVF_TEXTUREFORMAT3 = 1;
constexpr uint32_t D3DFVF_TEXTUREFORMAT4 = 2;

constexpr int kMaxTexCoordSets = 8;

// Where each field of a vertex lies; offsets in bytes, -1 when absent.
struct t_fvf_layout {
    int stride;
    int blend_weights;  // 0 to 5 floats after x, y, z
    int normal;
    int diffuse;
    int specular;
    int tex_sets;
    int tex_offset[kMaxTexCoordSets];
    int tex_size[kMaxTexCoordSets];  // floats in the set, 1 to 4
};

// The layout of a format; all zero (stride 0) for a format without position or with
// more than eight coordinate sets.
t_fvf_layout DecodeFVF(uint32_t fvf);

// 1 when our layer draws the format: untransformed (XYZ) or transformed (XYZRHW)
// positions without blend weights. Blend weights need vertex blending, which GL's
// fixed function does not have.
int IsDrawableFVF(uint32_t fvf);

}  // namespace platform
