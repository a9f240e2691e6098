#pragma once

#include <cstdint>

namespace platform {
class CD3DIndexBuffer;
class CD3DVertexBuffer;
}  // namespace platform

// The render device's own identifiers and values, which callers use instead of
// Direct3D's: the device translates them (d3d8_render_states.cpp).

// Render states, 1 to RENDERSTATE_LASTINDEX (6 and 34 are none).
enum : int {
    RENDERSTATE_ZENABLE = 1,  // 0 off, 1 on, 2 w-buffer
    RENDERSTATE_SHADEMODE = 2,
    RENDERSTATE_ZWRITEENABLE = 3,
    RENDERSTATE_SRCBLEND = 4,   // BLENDMODE_*
    RENDERSTATE_DESTBLEND = 5,  // BLENDMODE_*
    RENDERSTATE_CULLMODE = 7,
    RENDERSTATE_ZFUNC = 8,  // CMPFUNC_*
    RENDERSTATE_DITHERENABLE = 9,
    RENDERSTATE_ALPHABLENDENABLE = 10,
    RENDERSTATE_TEXTURE = 11,  // the texture of stage 0, a pointer
    RENDERSTATE_STENCILENABLE = 12,
    RENDERSTATE_STENCILFAIL = 13,   // STENCILOP_*
    RENDERSTATE_STENCILZFAIL = 14,  // STENCILOP_*
    RENDERSTATE_STENCILPASS = 15,   // STENCILOP_*
    RENDERSTATE_STENCILREF = 16,
    RENDERSTATE_STENCILMASK = 17,
    RENDERSTATE_STENCILWRITEMASK = 18,
    RENDERSTATE_STENCILFUNC = 19,  // CMPFUNC_*
    RENDERSTATE_DIFFUSEMATERIALSOURCE = 20,   // MATERIALSOURCE_*
    RENDERSTATE_SPECULARMATERIALSOURCE = 21,  // MATERIALSOURCE_*
    RENDERSTATE_LIGHTING = 22,
    RENDERSTATE_SPECULARENABLE = 23,
    RENDERSTATE_ALPHAFUNC = 24,  // CMPFUNC_*
    RENDERSTATE_ALPHAREF = 25,   // 0..255
    RENDERSTATE_ALPHATESTENABLE = 26,
    RENDERSTATE_FILLMODE = 27,
    RENDERSTATE_FOGCOLOR = 28,  // 0xAARRGGBB
    RENDERSTATE_FOGMODE = 29,   // FOGMODE_*; FOGMODE_NONE also switches fog off
    RENDERSTATE_FOGSTART = 30,  // float bits
    RENDERSTATE_FOGEND = 31,    // float bits
    RENDERSTATE_FOGDENSITY = 32,  // float bits
    RENDERSTATE_RANGEFOGENABLE = 33,
    RENDERSTATE_CLIPPING = 35,
    RENDERSTATE_NORMALIZENORMALS = 36,
    RENDERSTATE_PATCHSEGMENTS = 37,  // float bits
    RENDERSTATE_LASTINDEX = 37,
};

enum : int {
    BLENDMODE_ZERO,
    BLENDMODE_ONE,
    BLENDMODE_SRCCOLOR,
    BLENDMODE_INVSRCCOLOR,
    BLENDMODE_SRCALPHA,
    BLENDMODE_INVSRCALPHA,
    BLENDMODE_DESTALPHA,
    BLENDMODE_INVDESTALPHA,
    BLENDMODE_DESTCOLOR,
    BLENDMODE_INVDESTCOLOR,
    BLENDMODE_SRCALPHASAT,
    BLENDMODE_BOTHSRCALPHA,     // source only: source alpha, destination inverse source alpha
    BLENDMODE_BOTHINVSRCALPHA,  // source only: the reverse
};

enum : int {
    CMPFUNC_NEVER,
    CMPFUNC_LESS,
    CMPFUNC_EQUAL,
    CMPFUNC_LESSEQUAL,
    CMPFUNC_GREATER,
    CMPFUNC_NOTEQUAL,
    CMPFUNC_GREATEREQUAL,
    CMPFUNC_ALWAYS,
};

enum : int {
    STENCILOP_KEEP,
    STENCILOP_ZERO,
    STENCILOP_REPLACE,
    STENCILOP_INCRSAT,
    STENCILOP_DECRSAT,
    STENCILOP_INVERT,
    STENCILOP_INCR,
    STENCILOP_DECR,
};

enum : int { SHADEMODE_FLAT, SHADEMODE_GOURAUD };
enum : int { CULLMODE_CW, CULLMODE_CCW, CULLMODE_NONE };  // the winding on screen that is not drawn
enum : int { FILLMODE_POINT, FILLMODE_WIREFRAME, FILLMODE_SOLID };
enum : int { FOGMODE_NONE, FOGMODE_LINEAR, FOGMODE_EXP, FOGMODE_EXP2 };
enum : int { MATERIALSOURCE_COLOR1, MATERIALSOURCE_COLOR2, MATERIALSOURCE_MATERIAL };

// Texture-stage states, 0 to TEXSTAGESTATE_LASTINDEX, of stages 0 to 7.
enum : int {
    TEXSTAGESTATE_MINFILTER,  // MINFILTER_*
    TEXSTAGESTATE_MAGFILTER,  // MAGFILTER_*
    TEXSTAGESTATE_MIPFILTER,  // MIPFILTER_*
    TEXSTAGESTATE_ADDRESS,    // TEXADDRESS_*, for u and v
    TEXSTAGESTATE_MAXANISOTROPY,
    TEXSTAGESTATE_COLORARG1,  // TEXARG_*
    TEXSTAGESTATE_COLORARG2,
    TEXSTAGESTATE_ALPHAARG1,
    TEXSTAGESTATE_ALPHAARG2,
    TEXSTAGESTATE_TEXTURETRANSFORMFLAGS,  // coordinate count in bits 0-1, TEXTRANSFORM_*
    TEXSTAGESTATE_LASTINDEX = TEXSTAGESTATE_TEXTURETRANSFORMFLAGS,
};

enum : int { MINFILTER_POINT, MINFILTER_LINEAR, MINFILTER_ANISOTROPIC };
enum : int { MAGFILTER_POINT, MAGFILTER_LINEAR, MAGFILTER_FLATCUBIC, MAGFILTER_GAUSSIANCUBIC, MAGFILTER_ANISOTROPIC };
enum : int { MIPFILTER_NONE, MIPFILTER_POINT, MIPFILTER_LINEAR };
enum : int { TEXADDRESS_WRAP, TEXADDRESS_MIRROR, TEXADDRESS_CLAMP, TEXADDRESS_BORDER };
enum : int { TEXARG_CURRENT, TEXARG_DIFFUSE, TEXARG_TEXTURE };
enum : int {
    TEXTRANSFORM_COUNT3 = 0x4,     // in place of the count bits
    TEXTRANSFORM_COUNT4 = 0x8,     // adds 4 to the count
    TEXTRANSFORM_PROJECTED = 0x10,
};

// Texture operations: 1 to 24 are Direct3D's, 25 to 29 the device's own.
enum : int {
    TEXOP_DISABLE = 1,
    TEXOP_SELECTARG1,
    TEXOP_SELECTARG2,
    TEXOP_MODULATE,
    TEXOP_MODULATE2X,
    TEXOP_MODULATE4X,
    TEXOP_ADD,
    TEXOP_ADDSIGNED,
    TEXOP_ADDSIGNED2X,
    TEXOP_SUBTRACT,
    TEXOP_ADDSMOOTH,
    TEXOP_BLENDDIFFUSEALPHA,
    TEXOP_BLENDTEXTUREALPHA,
    TEXOP_BLENDFACTORALPHA,
    TEXOP_BLENDTEXTUREALPHAPM,
    TEXOP_BLENDCURRENTALPHA,
    TEXOP_PREMODULATE,
    TEXOP_MODULATEALPHA_ADDCOLOR,
    TEXOP_MODULATECOLOR_ADDALPHA,
    TEXOP_MODULATEINVALPHA_ADDCOLOR,
    TEXOP_MODULATEINVCOLOR_ADDALPHA,
    TEXOP_BUMPENVMAP,
    TEXOP_BUMPENVMAPLUMINANCE,
    TEXOP_DOTPRODUCT3,
    TEXOP_STAGE_SELECTARG2 = 25,  // refused on stage 0
    TEXOP_STAGE_SELECTARG1 = 26,
    TEXOP_STAGE_MODULATECOLOR_ADDALPHA = 27,  // refused on stage 0
    TEXOP_STAGE_MODULATEALPHA_ADDCOLOR = 28,
    TEXOP_MODULATE_TEXTUREALPHA = 29,  // texture alpha times the current colour
};

// Texture-coordinate indices of SetTextureStage that generate coordinates from the
// camera-space position, normal or reflection vector.
enum : int {
    TEXCOORD_CAMERASPACEPOSITION = 1000,
    TEXCOORD_CAMERASPACENORMAL = 1001,
    TEXCOORD_CAMERASPACEREFLECTION = 1002,
};

// Vertex flags (ConvertVertexFlags).
enum : uint32_t {
    VERTEXFLAG_DIFFUSE = 0x1,
    VERTEXFLAG_NORMAL = 0x2,
    VERTEXFLAG_SPECULAR = 0x4,
    VERTEXFLAG_XYZ = 0x8,
    VERTEXFLAG_XYZRHW = 0x10,
    VERTEXFLAG_WEIGHTS = 0x3E0,  // one bit per blend weight
    VERTEXFLAG_TEXSETS = 0x3FC00,  // one bit per texture-coordinate set
};

// Buffer creation flags.
enum : unsigned {
    BUFFERFLAG_DYNAMIC = 0x1,
    BUFFERFLAG_WRITEONLY = 0x2,
    BUFFERFLAG_MANAGED = 0x4,
    BUFFERFLAG_INDEX32 = 0x10,  // index buffers: 32-bit indices
};

enum : int {
    PRIMITIVE_TRIANGLELIST,
    PRIMITIVE_TRIANGLESTRIP,
    PRIMITIVE_TRIANGLEFAN,
    PRIMITIVE_POINTLIST,
    PRIMITIVE_LINELIST,
    PRIMITIVE_LINESTRIP,
};

// Transform types; TRANSFORM_TEXTURE0 + n is stage n's texture transform.
enum : int { TRANSFORM_PROJECTION, TRANSFORM_WORLD, TRANSFORM_VIEW, TRANSFORM_TEXTURE0 };

// A vertex-buffer handle, owned by the device.
struct t_dx8_vbuffer {
    platform::CD3DVertexBuffer *vbuffer;
    int count;       // vertices
    int stride;      // bytes per vertex
    uint32_t fvf;    // Direct3D vertex format
    uint32_t usage;  // Direct3D usage flags
};

// An index-buffer handle, owned by the device.
struct t_dx8_ibuffer {
    platform::CD3DIndexBuffer *ibuffer;
    int count;  // indices
    int is32;   // 1 for 32-bit indices
    uint32_t usage;
};

// Colours as four floats r, g, b, a.
struct t_rend_color {
    float r, g, b, a;
};

enum : uint8_t { LIGHTTYPE_POINT, LIGHTTYPE_SPOT, LIGHTTYPE_DIRECTIONAL };

// A light in world space: Direct3D's record, but with the device's light type in the
// first byte of the first word. Angles in radians: theta the inner cone, phi the outer.
struct t_rend_light {
    uint8_t type;  // LIGHTTYPE_*
    uint8_t unused[3];
    t_rend_color diffuse;
    t_rend_color specular;
    t_rend_color ambient;
    float position[3];
    float direction[3];
    float range;
    float falloff;
    float attenuation0;
    float attenuation1;
    float attenuation2;
    float theta;
    float phi;
};
static_assert(sizeof(t_rend_light) == 104, "the light record is 104 bytes");
