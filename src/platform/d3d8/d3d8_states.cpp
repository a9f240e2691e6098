#include "platform/d3d8/d3d8_device.h"

#include <algorithm>
#include <iterator>

// Render states, texture-stage states and the material, kept as Direct3D numbers and
// applied to the fixed-function GL state. Each mapped state has one case below and one
// default in the table.

namespace platform {

namespace {

struct t_state_default {
    D3DRENDERSTATETYPE state;
    uint32_t value;
};

// The values a new or reset Direct3D device starts with.
const t_state_default kRenderStateDefaults[] = {
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_DITHERENABLE, 0},
    {D3DRS_CLIPPING, 1},
    {D3DRS_LIGHTING, 1},
    {D3DRS_LOCALVIEWER, 1},
};

struct t_stage_default {
    D3DTEXTURESTAGESTATETYPE type;
    uint32_t value;
};

const t_stage_default kStageStateDefaults[] = {
    {D3DTSS_MAGFILTER, D3DTEXF_POINT},
    {D3DTSS_MINFILTER, D3DTEXF_POINT},
    {D3DTSS_MIPFILTER, D3DTEXF_NONE},
};

void Enable(GLenum capability, uint32_t on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

void SetMaterialColor(GLenum which, const t_color_value &color)
{
    const GLfloat values[4] = {color.r, color.g, color.b, color.a};
    glMaterialfv(GL_FRONT_AND_BACK, which, values);
}

bool IsStageStateMapped(D3DTEXTURESTAGESTATETYPE type)
{
    return std::any_of(std::begin(kStageStateDefaults), std::end(kStageStateDefaults),
                       [type](const t_stage_default &entry) { return entry.type == type; });
}

}  // namespace

HRESULT CD3DDevice::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value)
{
    if (!m_context)
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    switch (state) {
    case D3DRS_FILLMODE:
        if (value != D3DFILL_WIREFRAME && value != D3DFILL_SOLID)
            return D3DERR_INVALIDCALL;
        glPolygonMode(GL_FRONT_AND_BACK, value == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL);
        break;
    case D3DRS_DITHERENABLE:
        Enable(GL_DITHER, value);
        break;
    case D3DRS_CLIPPING:
        // GL always clips; turning clipping off only promised that nothing lies outside.
        break;
    case D3DRS_LIGHTING:
        Enable(GL_LIGHTING, value);
        break;
    case D3DRS_LOCALVIEWER:
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, value ? GL_TRUE : GL_FALSE);
        break;
    default:
        return D3DERR_INVALIDCALL;
    }
    m_renderStates[state] = value;
    return D3D_OK;
}

HRESULT CD3DDevice::GetRenderState(D3DRENDERSTATETYPE state, uint32_t *value)
{
    if (state >= kRenderStateCount)
        return D3DERR_INVALIDCALL;
    *value = m_renderStates[state];
    return D3D_OK;
}

HRESULT CD3DDevice::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value)
{
    if (stage >= kTextureStages || !IsStageStateMapped(type))
        return D3DERR_INVALIDCALL;
    // GL keeps filters with each texture; they are applied when a texture is bound.
    m_stageStates[stage][type] = value;
    return D3D_OK;
}

HRESULT CD3DDevice::GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t *value)
{
    if (stage >= kTextureStages || type >= kStageStateCount)
        return D3DERR_INVALIDCALL;
    *value = m_stageStates[stage][type];
    return D3D_OK;
}

HRESULT CD3DDevice::SetMaterial(const t_d3d_material &material)
{
    if (!m_context)
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    SetMaterialColor(GL_DIFFUSE, material.diffuse);
    SetMaterialColor(GL_AMBIENT, material.ambient);
    SetMaterialColor(GL_SPECULAR, material.specular);
    SetMaterialColor(GL_EMISSION, material.emissive);
    // GL's specular exponent stops at 128.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::min(std::max(material.power, 0.0f), 128.0f));
    return D3D_OK;
}

void CD3DDevice::SetDefaultStates()
{
    for (const t_state_default &entry : kRenderStateDefaults)
        SetRenderState(entry.state, entry.value);
    for (uint32_t stage = 0; stage < kTextureStages; ++stage) {
        for (const t_stage_default &entry : kStageStateDefaults)
            SetTextureStageState(stage, entry.type, entry.value);
    }
    SetMaterial(t_d3d_material());
}

}  // namespace platform
