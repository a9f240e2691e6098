#include "platform/d3d8/d3d8_device.h"

#include <cstring>

// Render states, kept as Direct3D numbers and applied to the fixed-function GL state,
// and the default state of a new or reset device. Each state has one case below and
// one default in the table. The states whose GL form depends on the vertex format
// (lighting, colour sources, specular, clip planes) reach GL when a draw begins.

namespace platform {

namespace {

struct t_state_default {
    D3DRENDERSTATETYPE state;
    uint32_t value;
};

constexpr uint32_t kOneFloat = 0x3F800000;  // 1.0f

// The values a new or reset Direct3D device starts with.
const t_state_default kRenderStateDefaults[] = {
    {D3DRS_ZENABLE, D3DZB_TRUE},  // D3DZB_FALSE without a depth buffer
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_ZWRITEENABLE, 1},
    {D3DRS_ALPHATESTENABLE, 0},
    {D3DRS_SRCBLEND, D3DBLEND_ONE},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO},
    {D3DRS_CULLMODE, D3DCULL_CCW},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRS_ALPHAREF, 0},
    {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
    {D3DRS_DITHERENABLE, 0},
    {D3DRS_ALPHABLENDENABLE, 0},
    {D3DRS_FOGENABLE, 0},
    {D3DRS_SPECULARENABLE, 0},
    {D3DRS_FOGCOLOR, 0},
    {D3DRS_FOGTABLEMODE, D3DFOG_NONE},
    {D3DRS_FOGSTART, 0},
    {D3DRS_FOGEND, kOneFloat},
    {D3DRS_FOGDENSITY, kOneFloat},
    {D3DRS_RANGEFOGENABLE, 0},
    {D3DRS_STENCILENABLE, 0},
    {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRS_STENCILREF, 0},
    {D3DRS_STENCILMASK, 0xFFFFFFFFu},
    {D3DRS_STENCILWRITEMASK, 0xFFFFFFFFu},
    {D3DRS_CLIPPING, 1},
    {D3DRS_LIGHTING, 1},
    {D3DRS_LOCALVIEWER, 1},
    {D3DRS_NORMALIZENORMALS, 0},
    {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
    {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
    {D3DRS_CLIPPLANEENABLE, 0},
    {D3DRS_PATCHSEGMENTS, kOneFloat},
};

void Enable(GLenum capability, uint32_t on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

float FloatBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

GLenum CompareFunction(uint32_t function)
{
    static const GLenum kFunctions[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                        GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return kFunctions[function - D3DCMP_NEVER];
}

GLenum BlendFactor(uint32_t blend)
{
    static const GLenum kFactors[] = {GL_ZERO,          GL_ONE,
                                      GL_SRC_COLOR,     GL_ONE_MINUS_SRC_COLOR,
                                      GL_SRC_ALPHA,     GL_ONE_MINUS_SRC_ALPHA,
                                      GL_DST_ALPHA,     GL_ONE_MINUS_DST_ALPHA,
                                      GL_DST_COLOR,     GL_ONE_MINUS_DST_COLOR,
                                      GL_SRC_ALPHA_SATURATE};
    return kFactors[blend - D3DBLEND_ZERO];
}

GLenum StencilOperation(uint32_t operation)
{
    static const GLenum kOperations[] = {GL_KEEP,   GL_ZERO,   GL_REPLACE,   GL_INCR,
                                         GL_DECR,   GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return kOperations[operation - D3DSTENCILOP_KEEP];
}

bool InRange(uint32_t value, uint32_t first, uint32_t last)
{
    return value >= first && value <= last;
}

// 1 when the state is one of this layer's and the value one it can draw.
bool IsValid(D3DRENDERSTATETYPE state, uint32_t value)
{
    switch (state) {
    case D3DRS_ZENABLE:
        return value <= D3DZB_USEW;
    case D3DRS_FILLMODE:
        return InRange(value, D3DFILL_POINT, D3DFILL_SOLID);
    case D3DRS_SHADEMODE:
        return InRange(value, D3DSHADE_FLAT, D3DSHADE_GOURAUD);
    case D3DRS_SRCBLEND:
        return InRange(value, D3DBLEND_ZERO, D3DBLEND_BOTHINVSRCALPHA);
    case D3DRS_DESTBLEND:
        // GL takes the saturated alpha only as a source factor; the "both" factors are
        // set through the source.
        return InRange(value, D3DBLEND_ZERO, D3DBLEND_INVDESTCOLOR);
    case D3DRS_CULLMODE:
        return InRange(value, D3DCULL_NONE, D3DCULL_CCW);
    case D3DRS_ZFUNC:
    case D3DRS_ALPHAFUNC:
    case D3DRS_STENCILFUNC:
        return InRange(value, D3DCMP_NEVER, D3DCMP_ALWAYS);
    case D3DRS_STENCILFAIL:
    case D3DRS_STENCILZFAIL:
    case D3DRS_STENCILPASS:
        return InRange(value, D3DSTENCILOP_KEEP, D3DSTENCILOP_DECR);
    case D3DRS_FOGTABLEMODE:
        return value <= D3DFOG_LINEAR;
    case D3DRS_DIFFUSEMATERIALSOURCE:
    case D3DRS_SPECULARMATERIALSOURCE:
        return value <= D3DMCS_COLOR2;
    default:
        for (const t_state_default &entry : kRenderStateDefaults) {
            if (entry.state == state)
                return true;
        }
        return false;
    }
}

}  // namespace

HRESULT CD3DDevice::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value)
{
    if (!m_context || state >= kRenderStateCount || !IsValid(state, value))
        return D3DERR_INVALIDCALL;
    if (m_recording) {
        m_recording->Record(CStateBlock::kRenderState, state, value);
        return D3D_OK;
    }
    MakeCurrent();
    m_renderStates[state] = value;
    switch (state) {
    case D3DRS_ZENABLE:
        Enable(GL_DEPTH_TEST, value);  // the w-buffer is a depth buffer here
        break;
    case D3DRS_FILLMODE:
        glPolygonMode(GL_FRONT_AND_BACK, value == D3DFILL_POINT ? GL_POINT
                                         : value == D3DFILL_WIREFRAME ? GL_LINE
                                                                      : GL_FILL);
        break;
    case D3DRS_SHADEMODE:
        glShadeModel(value == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
        break;
    case D3DRS_ZWRITEENABLE:
        glDepthMask(value ? GL_TRUE : GL_FALSE);
        break;
    case D3DRS_ALPHATESTENABLE:
        Enable(GL_ALPHA_TEST, value);
        break;
    case D3DRS_ALPHAREF:
    case D3DRS_ALPHAFUNC:
        glAlphaFunc(CompareFunction(m_renderStates[D3DRS_ALPHAFUNC]),
                    static_cast<GLfloat>(m_renderStates[D3DRS_ALPHAREF]) / 255.0f);
        break;
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
        ApplyBlend();
        break;
    case D3DRS_CULLMODE:
        // Both name the winding as seen on screen; GL's front faces are the
        // counter-clockwise ones.
        Enable(GL_CULL_FACE, value != D3DCULL_NONE);
        glCullFace(value == D3DCULL_CCW ? GL_FRONT : GL_BACK);
        break;
    case D3DRS_ZFUNC:
        glDepthFunc(CompareFunction(value));
        break;
    case D3DRS_DITHERENABLE:
        Enable(GL_DITHER, value);
        break;
    case D3DRS_ALPHABLENDENABLE:
        Enable(GL_BLEND, value);
        break;
    case D3DRS_FOGENABLE:
    case D3DRS_FOGCOLOR:
    case D3DRS_FOGTABLEMODE:
    case D3DRS_FOGSTART:
    case D3DRS_FOGEND:
    case D3DRS_FOGDENSITY:
        ApplyFog();
        break;
    case D3DRS_STENCILENABLE:
    case D3DRS_STENCILFAIL:
    case D3DRS_STENCILZFAIL:
    case D3DRS_STENCILPASS:
    case D3DRS_STENCILFUNC:
    case D3DRS_STENCILREF:
    case D3DRS_STENCILMASK:
    case D3DRS_STENCILWRITEMASK:
        ApplyStencil();
        break;
    case D3DRS_SPECULARENABLE:
        ApplyMaterial();
        break;
    case D3DRS_LOCALVIEWER:
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, value ? GL_TRUE : GL_FALSE);
        break;
    case D3DRS_NORMALIZENORMALS:
        Enable(GL_NORMALIZE, value);
        break;
    default:
        // Lighting, colour sources and clip planes reach GL at the next draw; clipping
        // (GL always clips), range fog and patch segments have no GL form.
        break;
    }
    return D3D_OK;
}

HRESULT CD3DDevice::GetRenderState(D3DRENDERSTATETYPE state, uint32_t *value)
{
    if (state >= kRenderStateCount)
        return D3DERR_INVALIDCALL;
    *value = m_renderStates[state];
    return D3D_OK;
}

void CD3DDevice::ApplyBlend()
{
    uint32_t source = m_renderStates[D3DRS_SRCBLEND];
    if (source == D3DBLEND_BOTHSRCALPHA)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    else if (source == D3DBLEND_BOTHINVSRCALPHA)
        glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
    else
        glBlendFunc(BlendFactor(source), BlendFactor(m_renderStates[D3DRS_DESTBLEND]));
}

void CD3DDevice::ApplyFog()
{
    uint32_t mode = m_renderStates[D3DRS_FOGTABLEMODE];
    Enable(GL_FOG, m_renderStates[D3DRS_FOGENABLE] && mode != D3DFOG_NONE);
    glFogi(GL_FOG_MODE, mode == D3DFOG_EXP ? GL_EXP : mode == D3DFOG_EXP2 ? GL_EXP2 : GL_LINEAR);
    glFogf(GL_FOG_START, FloatBits(m_renderStates[D3DRS_FOGSTART]));
    glFogf(GL_FOG_END, FloatBits(m_renderStates[D3DRS_FOGEND]));
    glFogf(GL_FOG_DENSITY, FloatBits(m_renderStates[D3DRS_FOGDENSITY]));
    D3DCOLOR color = m_renderStates[D3DRS_FOGCOLOR];
    const GLfloat rgba[4] = {((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
                             (color >> 24) / 255.0f};
    glFogfv(GL_FOG_COLOR, rgba);
}

void CD3DDevice::ApplyStencil()
{
    Enable(GL_STENCIL_TEST, m_renderStates[D3DRS_STENCILENABLE]);
    glStencilFunc(CompareFunction(m_renderStates[D3DRS_STENCILFUNC]),
                  static_cast<GLint>(m_renderStates[D3DRS_STENCILREF]), m_renderStates[D3DRS_STENCILMASK]);
    glStencilOp(StencilOperation(m_renderStates[D3DRS_STENCILFAIL]),
                StencilOperation(m_renderStates[D3DRS_STENCILZFAIL]),
                StencilOperation(m_renderStates[D3DRS_STENCILPASS]));
    glStencilMask(m_renderStates[D3DRS_STENCILWRITEMASK]);
}

void CD3DDevice::SetDefaultStates()
{
    m_recording.reset();
    ReleaseBindings();

    // What GL must hold for the mapping, whatever the states: no light-model ambient
    // (Direct3D's ambient render state is 0), specular added after texturing, the
    // texture factor opaque white, texture generation planes in eye space.
    static const GLfloat kBlack[4] = {0, 0, 0, 0};
    static const GLfloat kWhite[4] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, kBlack);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    static const GLfloat kPlanes[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    for (uint32_t unit = 0; unit < m_textureUnits; ++unit) {
        g_GL.ActiveTexture(GL_TEXTURE0 + unit);
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, kWhite);
        glTexGenfv(GL_S, GL_EYE_PLANE, kPlanes[0]);
        glTexGenfv(GL_T, GL_EYE_PLANE, kPlanes[1]);
        glTexGenfv(GL_R, GL_EYE_PLANE, kPlanes[2]);
    }
    for (uint32_t light = 0; light < kMaxLights; ++light)
        glDisable(GL_LIGHT0 + light);

    // States that share a GL call read each other: all values first, then GL.
    for (const t_state_default &entry : kRenderStateDefaults)
        m_renderStates[entry.state] = entry.value;
    for (const t_state_default &entry : kRenderStateDefaults)
        SetRenderState(entry.state, entry.value);
    if (!m_params.auto_depth_stencil)
        SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    SetDefaultStageStates();

    static const t_d3d_matrix kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    m_world = m_view = m_projection = kIdentity;
    for (t_d3d_matrix &matrix : m_textureMatrices)
        matrix = kIdentity;
    SetMaterial(t_d3d_material());
    std::memset(m_lights, 0, sizeof m_lights);
    std::memset(m_lightSet, 0, sizeof m_lightSet);
    std::memset(m_lightEnabled, 0, sizeof m_lightEnabled);
    std::memset(m_clipPlanes, 0, sizeof m_clipPlanes);
    SendLightsAndPlanes();

    // Nothing of the draw state is known to be in GL any more.
    m_projectionSent = m_modelviewSent = false;
    m_vertexSent = false;
    ForgetSentBindings();
    m_dirtyStages = (1u << kTextureStages) - 1;
    for (uint32_t stage = 0; stage < kTextureStages; ++stage) {
        m_combinerSent[stage] = false;
        m_textureMatrixKey[stage] = ~0u;
    }
}

}  // namespace platform
