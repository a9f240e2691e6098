#pragma once

#include "platform/d3d8/d3d8_state_types.h"
#include "platform/win/window_messages.h"

#include <cstdint>

// Result codes, formats, states and records of our Direct3D 8 layer on OpenGL, with
// the numbers the render device and the stored records rely on.

namespace platform {

typedef int32_t HRESULT;

constexpr HRESULT D3D_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT D3DERR_NOTFOUND = static_cast<HRESULT>(0x88760866u);
constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868u);
constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);

constexpr uint32_t MakeFourCC(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

enum D3DFORMAT : uint32_t {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_D24S8 = 75,
    D3DFMT_D24X8 = 77,
    D3DFMT_INDEX16 = 101,
    D3DFMT_INDEX32 = 102,
    D3DFMT_DXT1 = MakeFourCC('D', 'X', 'T', '1'),
    D3DFMT_DXT2 = MakeFourCC('D', 'X', 'T', '2'),
    D3DFMT_DXT3 = MakeFourCC('D', 'X', 'T', '3'),
    D3DFMT_DXT4 = MakeFourCC('D', 'X', 'T', '4'),
    D3DFMT_DXT5 = MakeFourCC('D', 'X', 'T', '5'),
};

// A colour as 0xAARRGGBB.
typedef uint32_t D3DCOLOR;

// Clear flags.
enum : uint32_t {
    D3DCLEAR_TARGET = 0x1,
    D3DCLEAR_ZBUFFER = 0x2,
    D3DCLEAR_STENCIL = 0x4,
};

struct t_color_value {
    float r, g, b, a;
};

// The lighting material: colours of the lit surface and the specular exponent.
struct t_d3d_material {
    t_color_value diffuse;
    t_color_value ambient;
    t_color_value specular;
    t_color_value emissive;
    float power;
};

// A 4 x 4 matrix in Direct3D's layout: points are row vectors, p' = p M, so the
// translation is row 3. GL reads the same 16 floats as its column-major matrix.
struct t_d3d_matrix {
    float m[4][4];
};

struct t_d3d_vector {
    float x, y, z;
};

enum D3DTRANSFORMSTATETYPE : uint32_t {
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_TEXTURE0 = 16,  // to D3DTS_TEXTURE7 = 23
    D3DTS_WORLD = 256,
};

enum D3DLIGHTTYPE : uint32_t {
    D3DLIGHT_POINT = 1,
    D3DLIGHT_SPOT = 2,
    D3DLIGHT_DIRECTIONAL = 3,
};

// A light in world space. Angles are in radians, theta the inner and phi the outer cone.
struct t_d3d_light {
    D3DLIGHTTYPE type;
    t_color_value diffuse;
    t_color_value specular;
    t_color_value ambient;
    t_d3d_vector position;
    t_d3d_vector direction;
    float range;
    float falloff;
    float attenuation0;
    float attenuation1;
    float attenuation2;
    float theta;
    float phi;
};
static_assert(sizeof(t_d3d_light) == 104, "the light record is 104 bytes");

enum D3DPRIMITIVETYPE : uint32_t {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

// Buffer usage, memory pools and lock flags.
enum : uint32_t {
    D3DUSAGE_WRITEONLY = 0x8,
    D3DUSAGE_DYNAMIC = 0x200,
};
enum D3DPOOL : uint32_t { D3DPOOL_DEFAULT = 0, D3DPOOL_MANAGED = 1, D3DPOOL_SYSTEMMEM = 2 };
enum : uint32_t {
    D3DLOCK_READONLY = 0x10,
    D3DLOCK_NOSYSLOCK = 0x800,
    D3DLOCK_NOOVERWRITE = 0x1000,
    D3DLOCK_DISCARD = 0x2000,
};

// The states a state block made by CreateStateBlock holds.
enum D3DSTATEBLOCKTYPE : uint32_t { D3DSBT_PIXELSTATE = 2 };

// Three channels of 256 16-bit entries.
struct t_gamma_ramp {
    uint16_t red[256];
    uint16_t green[256];
    uint16_t blue[256];
};
enum : uint32_t { D3DSGR_NO_CALIBRATION = 0 };

// How the device presents: the back buffer (always X8R8G8B8 here) and its depth buffer.
struct t_present_params {
    int back_buffer_width;
    int back_buffer_height;
    D3DFORMAT back_buffer_format;
    int multisample_samples;  // 0 single-sampled, else 2 to 4 samples resolved at Present
    int windowed;
    int auto_depth_stencil;   // a depth buffer of depth_format comes with the back buffer
    D3DFORMAT depth_format;   // D3DFMT_D24S8 or D3DFMT_D24X8
    HWND window;
};

}  // namespace platform
