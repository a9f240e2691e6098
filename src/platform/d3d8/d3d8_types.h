#pragma once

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

// Render states (the device's table of 256) and their values.
enum D3DRENDERSTATETYPE : uint32_t {
    D3DRS_FILLMODE = 8,
    D3DRS_DITHERENABLE = 26,
    D3DRS_CLIPPING = 136,
    D3DRS_LIGHTING = 137,
    D3DRS_LOCALVIEWER = 142,
};
constexpr uint32_t kRenderStateCount = 256;

enum : uint32_t {
    D3DFILL_WIREFRAME = 2,
    D3DFILL_SOLID = 3,
};

// Texture-stage states (32 a stage, 8 stages) and their filter values.
enum D3DTEXTURESTAGESTATETYPE : uint32_t {
    D3DTSS_MAGFILTER = 16,
    D3DTSS_MINFILTER = 17,
    D3DTSS_MIPFILTER = 18,
};
constexpr uint32_t kStageStateCount = 32;
constexpr uint32_t kTextureStages = 8;

enum : uint32_t {
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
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
