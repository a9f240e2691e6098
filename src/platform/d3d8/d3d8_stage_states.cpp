/*
 * SetTextureStageState stores a value and marks stage bits in m_dirtyStages; while a state block
 * is recording, it diverts the value there instead. ApplyStage turns a stage into GL state. It
 * goes through BindStageTexture to ApplySampler, and it sets the combiner and texture generation.
 * Three caches skip GL calls whose result is already in place: m_unitBindings per unit,
 * m_combiners per stage, and m_samplerKey per texture. SetTexture changes only the texture pointer
 * and its references.
 */
#include "platform/d3d8/d3d8_device.h"

#include <algorithm>

// Texture-stage states and the stages' textures, kept as Direct3D numbers. A stage's
// GL texture unit (texture, filters, combiner, coordinate generation) is set when a
// draw begins after a change to the stage, or to an earlier stage's DISABLE.

namespace platform {

namespace {

// The default table also serves as the list of known stage-state types, both for IsStageState and
// for pixel-state blocks.
struct t_stage_default {
    D3DTEXTURESTAGESTATETYPE type;
    uint32_t value;
};

// The values every stage of a new or reset Direct3D device starts with, but for the
// operations of stage 0 and the coordinate index (SetDefaultStageStates).
const t_stage_default kStageStateDefaults[] = {
    {D3DTSS_COLOROP, D3DTOP_DISABLE},
    {D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {D3DTSS_COLORARG2, D3DTA_CURRENT},
    {D3DTSS_ALPHAOP, D3DTOP_DISABLE},
    {D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
    {D3DTSS_ALPHAARG2, D3DTA_CURRENT},
    {D3DTSS_TEXCOORDINDEX, 0},
    {D3DTSS_ADDRESSU, D3DTADDRESS_WRAP},
    {D3DTSS_ADDRESSV, D3DTADDRESS_WRAP},
    {D3DTSS_MAGFILTER, D3DTEXF_POINT},
    {D3DTSS_MINFILTER, D3DTEXF_POINT},
    {D3DTSS_MIPFILTER, D3DTEXF_NONE},
    {D3DTSS_MAXANISOTROPY, 1},
    {D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
};

// The cap on MAXANISOTROPY: 32 is sent as 16, and 0 as 1.
constexpr uint32_t kMaxAnisotropy = 16;

GLint AddressMode(uint32_t address)
{
    // The wrap mode, and any value outside the other three cases, give GL_REPEAT.
    // IsStageValueValid already limits the values to WRAP through BORDER.
    switch (address) {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    default:
        return GL_REPEAT;
    }
}

// The cubic filters are linear here.
GLint MinFilter(uint32_t min, uint32_t mip)
{
    // Every minification filter but POINT counts as linear, anisotropic included. A mip filter of
    // NONE gives a filter without mipmaps. For example, min LINEAR with mip POINT gives
    // GL_LINEAR_MIPMAP_NEAREST.
    bool linear = min != D3DTEXF_POINT;
    if (mip == D3DTEXF_POINT)
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    if (mip == D3DTEXF_LINEAR)
        return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    return linear ? GL_LINEAR : GL_NEAREST;
}

GLint TexGenMode(uint32_t mode)
{
    // Any other mode, camera-space position among them, gives eye-linear generation. With the
    // identity eye planes from SetDefaultStates, that yields s, t, r = eye x, y, z.
    switch (mode) {
    case D3DTSS_TCI_CAMERASPACENORMAL:
        return GL_NORMAL_MAP;
    case D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR:
        return GL_REFLECTION_MAP;
    default:
        return GL_EYE_LINEAR;
    }
}

}  // namespace

int CD3DDevice::IsStageState(uint32_t type)
{
    return std::any_of(std::begin(kStageStateDefaults), std::end(kStageStateDefaults),
                       [type](const t_stage_default &entry) { return entry.type == type; });
}

int CD3DDevice::IsStageValueValid(D3DTEXTURESTAGESTATETYPE type, uint32_t value)
{
    switch (type) {
    case D3DTSS_COLOROP:
    case D3DTSS_ALPHAOP:
        return IsTextureOpDrawable(value, m_combine3);
    case D3DTSS_COLORARG1:
    case D3DTSS_COLORARG2:
    case D3DTSS_ALPHAARG1:
    case D3DTSS_ALPHAARG2:
        // An argument is a selector no higher than TFACTOR, with optional complement and
        // alpha-replicate bits; any other bit makes it invalid.
        return (value & ~(D3DTA_SELECTMASK | D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE)) == 0 &&
               (value & D3DTA_SELECTMASK) <= D3DTA_TFACTOR;
    case D3DTSS_TEXCOORDINDEX:
        // The low bits select a coordinate set below kTextureStages, and the mode bits may go up
        // to the reflection vector.
        return (value & ~D3DTSS_TCI_MODEMASK) < kTextureStages &&
               (value & D3DTSS_TCI_MODEMASK) <= D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR;
    case D3DTSS_ADDRESSU:
    case D3DTSS_ADDRESSV:
        return value >= D3DTADDRESS_WRAP && value <= D3DTADDRESS_BORDER;
    case D3DTSS_MAGFILTER:
    case D3DTSS_MINFILTER:
        return value >= D3DTEXF_POINT && value <= D3DTEXF_GAUSSIANCUBIC;
    case D3DTSS_MIPFILTER:
        return value <= D3DTEXF_LINEAR;
    case D3DTSS_TEXTURETRANSFORMFLAGS:
        // A count of up to four, with or without the PROJECTED bit.
        return (value & ~D3DTTFF_PROJECTED) <= D3DTTFF_COUNT4;
    default:
        // The other known states take any value.
        return IsStageState(type);
    }
}

HRESULT CD3DDevice::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value)
{
    if (!m_context || stage >= kTextureStages || !IsStageValueValid(type, value))
        return D3DERR_INVALIDCALL;
    // While recording, neither the device's values nor the dirty bits change until the block is
    // applied.
    if (m_recording) {
        m_recording->Record(stage, type, value);
        return D3D_OK;
    }
    uint32_t &current = m_stageStates[stage][type];
    // Disabling or enabling a stage ends or continues the chain of the stages after it.
    bool chainChanges = type == D3DTSS_COLOROP && (current == D3DTOP_DISABLE) != (value == D3DTOP_DISABLE);
    current = value;
    // Worked example, if kTextureStages is 8: a chain change at stage 2 marks 256 - 4 = 0xFC,
    // which is stages 2 to 7. Any other change marks stage 2 alone.
    m_dirtyStages |= chainChanges ? ((1u << kTextureStages) - (1u << stage)) : (1u << stage);
    return D3D_OK;
}

HRESULT CD3DDevice::GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t *value)
{
    // Checks only the range, so any index below kStageStateCount returns its stored number.
    if (stage >= kTextureStages || type >= kStageStateCount)
        return D3DERR_INVALIDCALL;
    *value = m_stageStates[stage][type];
    return D3D_OK;
}

HRESULT CD3DDevice::SetTexture(uint32_t stage, CD3DBaseTexture *texture)
{
    if (!m_context || stage >= kTextureStages)
        return D3DERR_INVALIDCALL;
    // AddRef comes before Release, so setting the texture a stage already holds never takes its
    // count to zero in between.
    if (texture)
        texture->AddRef();
    if (m_textures[stage])
        m_textures[stage]->Release();
    // The next draw binds it (BeginDraw); the stage's other settings stay.
    m_textures[stage] = texture;
    return D3D_OK;
}

HRESULT CD3DDevice::GetTexture(uint32_t stage, CD3DBaseTexture **texture)
{
    if (stage >= kTextureStages)
        return D3DERR_INVALIDCALL;
    *texture = m_textures[stage];
    // The caller gets its own reference and must release it.
    if (*texture)
        (*texture)->AddRef();
    return D3D_OK;
}

void CD3DDevice::SetDefaultStageStates()
{
    for (uint32_t stage = 0; stage < kTextureStages; ++stage) {
        for (const t_stage_default &entry : kStageStateDefaults)
            m_stageStates[stage][entry.type] = entry.value;
        // Each stage reads the coordinate set with its own number.
        m_stageStates[stage][D3DTSS_TEXCOORDINDEX] = stage;
    }
    // Only stage 0 textures by default; every later stage starts disabled, which ends the chain
    // after stage 0.
    m_stageStates[0][D3DTSS_COLOROP] = D3DTOP_MODULATE;
    m_stageStates[0][D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
}

void CD3DDevice::ApplyStage(uint32_t stage, bool enabled)
{
    g_GL.ActiveTexture(GL_TEXTURE0 + stage);
    if (!enabled) {
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_CUBE_MAP);
        // Clearing the cache makes the next enable of this unit bind its texture again.
        m_unitBindings[stage] = {};
        return;
    }
    BindStageTexture(stage);
    // The combiner and the coordinate generation are the active unit's.
    g_GL.ActiveTexture(GL_TEXTURE0 + stage);
    const uint32_t *states = m_stageStates[stage];
    t_gl_combiner combiner = MakeCombiner(states);
    // The combiner is sent again only when it differs from the last one sent for this stage. It is
    // also sent when none has been sent since SetDefaultStates cleared m_combinerSent.
    if (!m_combinerSent[stage] || !(combiner == m_combiners[stage])) {
        ApplyCombiner(combiner);
        m_combiners[stage] = combiner;
        m_combinerSent[stage] = true;
    }

    // Only the mode bits count here. PASSTHRU turns generation off, so the vertex's own
    // coordinates are used.
    uint32_t generation = states[D3DTSS_TEXCOORDINDEX] & D3DTSS_TCI_MODEMASK;
    for (GLenum coordinate : {GL_S, GL_T, GL_R}) {
        if (generation != D3DTSS_TCI_PASSTHRU)
            glTexGeni(coordinate, GL_TEXTURE_GEN_MODE, TexGenMode(generation));
    }
    for (GLenum capability : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R}) {
        if (generation != D3DTSS_TCI_PASSTHRU)
            glEnable(capability);
        else
            glDisable(capability);
    }
}

void CD3DDevice::BindStageTexture(uint32_t stage)
{
    // A texture without a GL name counts as no texture here, and the unit gets m_whiteTexture with
    // no sampler settings.
    CD3DBaseTexture *texture = m_textures[stage] && m_textures[stage]->Name() ? m_textures[stage] : nullptr;
    GLenum target = texture ? texture->Target() : GL_TEXTURE_2D;
    GLuint name = texture ? texture->Name() : m_whiteTexture;
    t_unit_binding &bound = m_unitBindings[stage];
    if (bound.target != target || bound.name != name) {
        g_GL.ActiveTexture(GL_TEXTURE0 + stage);
        // Only one of 2D and cube may be on for the unit, since fixed-function GL prefers a cube
        // map over 2D when both are enabled.
        glDisable(target == GL_TEXTURE_2D ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D);
        glEnable(target);
        glBindTexture(target, name);
        bound = {target, name};
    }
    // The sampler is checked on every bind, but its GL calls run only when the key has changed.
    if (texture)
        ApplySampler(stage, texture, m_stageStates[stage]);
}

void CD3DDevice::ApplySampler(uint32_t stage, CD3DBaseTexture *texture, const uint32_t *states)
{
    uint32_t min = states[D3DTSS_MINFILTER];
    uint32_t mag = states[D3DTSS_MAGFILTER];
    uint32_t anisotropy = 1;
    // The anisotropy stays 1 unless the device has anisotropic filtering and one of the filters
    // asks for it.
    if (m_anisotropic && (min == D3DTEXF_ANISOTROPIC || mag == D3DTEXF_ANISOTROPIC))
        anisotropy = std::min(std::max(states[D3DTSS_MAXANISOTROPY], 1u), kMaxAnisotropy);
    // The packing is min in bits 0-3, mag in 4-7, mip in 8-11, U in 12-15, V in 16-19, anisotropy
    // (up to 16) from bit 20, and the level count from bit 32. The key lives on the texture
    // because these parameters belong to the texture object, so one texture used with other states
    // on another stage is set again.
    uint64_t key = min | (mag << 4) | (states[D3DTSS_MIPFILTER] << 8) | (states[D3DTSS_ADDRESSU] << 12) |
                   (states[D3DTSS_ADDRESSV] << 16) | (static_cast<uint64_t>(anisotropy) << 20) |
                   (static_cast<uint64_t>(texture->LevelCount()) << 32);
    if (key == texture->m_samplerKey)
        return;
    texture->m_samplerKey = key;
    g_GL.ActiveTexture(GL_TEXTURE0 + stage);
    GLenum target = texture->Target();
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, MinFilter(min, states[D3DTSS_MIPFILTER]));
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag == D3DTEXF_POINT ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, AddressMode(states[D3DTSS_ADDRESSU]));
    glTexParameteri(target, GL_TEXTURE_WRAP_T, AddressMode(states[D3DTSS_ADDRESSV]));
    // A texture without a full mip chain stays usable with a mip filter, as in Direct3D.
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, std::max(texture->LevelCount() - 1, 0));
    if (m_anisotropic)
        glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<GLfloat>(anisotropy));
}

}  // namespace platform
