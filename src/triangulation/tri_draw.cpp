// The triangulation drawn through the render device, for looking at it while debugging:
// the numbered regions filled, every triangle outlined.

#include "triangulation/triangle.h"

#include "DEVICE/rend_device.h"
#include "DEVICE/rend_types.h"
#include "platform/win/crt_rand.h"

#include <cstdint>

namespace {

constexpr uint32_t kColourBits = 0xFFFFFF;
// Added to the fill colour of the triangles of parts 1 and 2, so the parts stand apart.
constexpr uint32_t kPart1Tint = 0x7FFF00;
constexpr uint32_t kPart2Tint = 0x2FFF00;
constexpr uint32_t kOutlineColour = 0xFF000000;  // opaque black
constexpr uint32_t kFillVertexFlags = VERTEXFLAG_XYZ | VERTEXFLAG_DIFFUSE;

struct t_fill_vertex {
    float x, y, z;
    uint32_t colour;
};

// The fill's states: unlit, solid, over everything, both windings, added onto the picture.
const struct {
    int state;
    intptr_t value;
} kFillStates[] = {
    {RENDERSTATE_LIGHTING, 0},
    {RENDERSTATE_FILLMODE, FILLMODE_SOLID},
    {RENDERSTATE_ZENABLE, 0},
    {RENDERSTATE_CULLMODE, CULLMODE_NONE},
    {RENDERSTATE_ALPHABLENDENABLE, 1},
    {RENDERSTATE_SRCBLEND, BLENDMODE_ONE},
    {RENDERSTATE_DESTBLEND, BLENDMODE_INVSRCALPHA},
};
// Given back after the fill; lighting stays off for the outlines.
const int kFillStatesPopped[] = {RENDERSTATE_SRCBLEND,  RENDERSTATE_DESTBLEND, RENDERSTATE_ALPHABLENDENABLE,
                                 RENDERSTATE_CULLMODE,  RENDERSTATE_ZENABLE,   RENDERSTATE_FILLMODE};

// One colour for the whole run, drawn from the program's random sequence the first time.
uint32_t FillColour()
{
    static const uint32_t colour = static_cast<uint32_t>(platform::CrtRand()) & kColourBits;
    return colour;
}

}  // namespace

// The triangulation lies at height 0, its y along the world's z axis, in caller units.
void CTriangle::Draw(CRendDevice *device)
{
    const uint32_t colour = FillColour();
    for (const auto &setting : kFillStates) {
        device->PushRenderState(setting.state);
        device->SetRenderState(setting.state, setting.value);
    }
    const uint32_t format = device->ConvertVertexFlags(kFillVertexFlags);
    device->PushVertexShader(format);

    // Visit words hold the region numbers after the output passes: 0 outside every region.
    for (int t = 0; t < m_triCount; ++t) {
        const t_tri &tri = m_tris[t];
        if (tri.visit == -1 || tri.visit == 0)
            continue;
        const uint32_t tint = tri.part == 1 ? kPart1Tint : tri.part == 2 ? kPart2Tint : 0;
        t_fill_vertex corners[3];
        for (int k = 0; k < 3; ++k) {
            float xy[2];
            InPointGet(tri.v[k], xy);
            corners[k] = {xy[0], 0.0f, xy[1], colour | tint};
        }
        device->DrawPrimitive(PRIMITIVE_TRIANGLELIST, format, corners, 3);
    }

    device->PopVertexShader();
    for (int state : kFillStatesPopped)
        device->PopRenderState(state);

    // A free record is no triangle: its vertices are left over from an earlier one.
    for (int t = 0; t < m_triCount; ++t) {
        const t_tri &tri = m_tris[t];
        if (tri.visit == -1)
            continue;
        for (int k = 0; k < 3; ++k) {
            float from[2], to[2];
            InPointGet(tri.v[k], from);
            InPointGet(tri.v[Next(k)], to);
            const float a[3] = {from[0], 0.0f, from[1]};
            const float b[3] = {to[0], 0.0f, to[1]};
            device->AddLine3D(a, b, kOutlineColour);
        }
    }
    device->FlushLines3D();
    device->PopRenderState(RENDERSTATE_LIGHTING);
}
