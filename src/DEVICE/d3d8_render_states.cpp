/*
 * Turns engine render-state and texture-stage-state ids into Direct3D calls through two tables of
 * rows, each naming the Direct3D state and how its value converts. The setters translate engine
 * values forward: by list index, a non-zero test, the fog pair, the stage-0 texture, or as is. The
 * getters translate read values back and give -1 on a failed read or an unlisted value. The push
 * and pop methods keep per-state stacks of values read from the device, so each pop must follow a
 * push of the same state.
 */
#include "DEVICE/d3d8_render.h"

#include "platform/d3d8/d3d8_device.h"
#include "platform/d3d8/d3d8_errors.h"

// Engine render and texture-stage states: the translation tables into Direct3D's
// states and values, and the per-state stacks.

using namespace platform;

namespace {

// Selects how SetRenderState and GetRenderState convert a row's value.
enum t_row_kind {
    ROW_NONE,     // not a state
    ROW_AS_IS,    // the value passes unchanged
    ROW_LIST,     // engine value v is values[v]
    ROW_NONZERO,  // non-zero gives 1
    ROW_TEXTURE,  // the texture of stage 0
    ROW_FOG,      // the table mode, and fog on or off with it
};

// count and values are used only by list and fog rows; the other rows leave them 0 and null.
struct t_state_row {
    t_row_kind kind;
    uint32_t state;  // D3DRENDERSTATETYPE or D3DTEXTURESTAGESTATETYPE
    int count;
    const uint32_t *values;
};

// Takes the count from the array's length, so a row's count always matches its table.
template <size_t N>
constexpr t_state_row List(uint32_t state, const uint32_t (&values)[N])
{
    return {ROW_LIST, state, static_cast<int>(N), values};
}

constexpr t_state_row AsIs(uint32_t state)
{
    return {ROW_AS_IS, state, 0, nullptr};
}

// Each list is ordered by engine value; for example engine value 2 for z enable means D3DZB_USEW.
const uint32_t kZEnable[] = {D3DZB_FALSE, D3DZB_TRUE, D3DZB_USEW};
const uint32_t kShade[] = {D3DSHADE_FLAT, D3DSHADE_GOURAUD};
const uint32_t kBool[] = {0, 1};
// Source and destination blend share this list, so engine value 5 means D3DBLEND_INVSRCALPHA for
// both.
const uint32_t kBlend[] = {D3DBLEND_ZERO,         D3DBLEND_ONE,          D3DBLEND_SRCCOLOR,    D3DBLEND_INVSRCCOLOR,
                           D3DBLEND_SRCALPHA,     D3DBLEND_INVSRCALPHA,  D3DBLEND_DESTALPHA,   D3DBLEND_INVDESTALPHA,
                           D3DBLEND_DESTCOLOR,    D3DBLEND_INVDESTCOLOR, D3DBLEND_SRCALPHASAT, D3DBLEND_BOTHSRCALPHA,
                           D3DBLEND_BOTHINVSRCALPHA};
const uint32_t kCull[] = {D3DCULL_CW, D3DCULL_CCW, D3DCULL_NONE};
const uint32_t kCompare[] = {D3DCMP_NEVER,   D3DCMP_LESS,     D3DCMP_EQUAL,        D3DCMP_LESSEQUAL,
                             D3DCMP_GREATER, D3DCMP_NOTEQUAL, D3DCMP_GREATEREQUAL, D3DCMP_ALWAYS};
const uint32_t kStencilOp[] = {D3DSTENCILOP_KEEP,    D3DSTENCILOP_ZERO,   D3DSTENCILOP_REPLACE, D3DSTENCILOP_INCRSAT,
                               D3DSTENCILOP_DECRSAT, D3DSTENCILOP_INVERT, D3DSTENCILOP_INCR,    D3DSTENCILOP_DECR};
const uint32_t kMaterialSource[] = {D3DMCS_COLOR1, D3DMCS_COLOR2, D3DMCS_MATERIAL};
const uint32_t kFill[] = {D3DFILL_POINT, D3DFILL_WIREFRAME, D3DFILL_SOLID};
const uint32_t kFogMode[] = {D3DFOG_NONE, D3DFOG_LINEAR, D3DFOG_EXP, D3DFOG_EXP2};

// Indexed by the engine's render-state id.
const t_state_row kRenderStateRows[RENDERSTATE_LASTINDEX + 1] = {
    {ROW_NONE, 0, 0, nullptr},
    List(D3DRS_ZENABLE, kZEnable),
    List(D3DRS_SHADEMODE, kShade),
    List(D3DRS_ZWRITEENABLE, kBool),
    List(D3DRS_SRCBLEND, kBlend),
    List(D3DRS_DESTBLEND, kBlend),
    {ROW_NONE, 0, 0, nullptr},
    List(D3DRS_CULLMODE, kCull),
    List(D3DRS_ZFUNC, kCompare),
    AsIs(D3DRS_DITHERENABLE),
    List(D3DRS_ALPHABLENDENABLE, kBool),
    {ROW_TEXTURE, 0, 0, nullptr},
    {ROW_NONZERO, D3DRS_STENCILENABLE, 0, nullptr},
    List(D3DRS_STENCILFAIL, kStencilOp),
    List(D3DRS_STENCILZFAIL, kStencilOp),
    List(D3DRS_STENCILPASS, kStencilOp),
    AsIs(D3DRS_STENCILREF),
    AsIs(D3DRS_STENCILMASK),
    AsIs(D3DRS_STENCILWRITEMASK),
    List(D3DRS_STENCILFUNC, kCompare),
    List(D3DRS_DIFFUSEMATERIALSOURCE, kMaterialSource),
    List(D3DRS_SPECULARMATERIALSOURCE, kMaterialSource),
    AsIs(D3DRS_LIGHTING),
    AsIs(D3DRS_SPECULARENABLE),
    List(D3DRS_ALPHAFUNC, kCompare),
    AsIs(D3DRS_ALPHAREF),
    AsIs(D3DRS_ALPHATESTENABLE),
    List(D3DRS_FILLMODE, kFill),
    AsIs(D3DRS_FOGCOLOR),
    {ROW_FOG, D3DRS_FOGTABLEMODE, 4, kFogMode},
    AsIs(D3DRS_FOGSTART),
    AsIs(D3DRS_FOGEND),
    AsIs(D3DRS_FOGDENSITY),
    AsIs(D3DRS_RANGEFOGENABLE),
    {ROW_NONE, 0, 0, nullptr},
    AsIs(D3DRS_CLIPPING),
    AsIs(D3DRS_NORMALIZENORMALS),
    AsIs(D3DRS_PATCHSEGMENTS),
};

// Minification allows three filters, so anisotropic is engine value 2 here but 4 in the
// magnification list.
const uint32_t kMinFilter[] = {D3DTEXF_POINT, D3DTEXF_LINEAR, D3DTEXF_ANISOTROPIC};
const uint32_t kMagFilter[] = {D3DTEXF_POINT, D3DTEXF_LINEAR, D3DTEXF_FLATCUBIC, D3DTEXF_GAUSSIANCUBIC,
                               D3DTEXF_ANISOTROPIC};
const uint32_t kMipFilter[] = {D3DTEXF_NONE, D3DTEXF_POINT, D3DTEXF_LINEAR};
// Used for the u address by the table and, in SetTextureStageState, for v as well.
const uint32_t kAddress[] = {D3DTADDRESS_WRAP, D3DTADDRESS_MIRROR, D3DTADDRESS_CLAMP, D3DTADDRESS_BORDER};
const uint32_t kArgument[] = {D3DTA_CURRENT, D3DTA_DIFFUSE, D3DTA_TEXTURE};

// Indexed by the engine's stage-state id; the address row sets u and v, the transform
// flags have a row of their own (TransformFlags).
const t_state_row kStageStateRows[TEXSTAGESTATE_LASTINDEX + 1] = {
    List(D3DTSS_MINFILTER, kMinFilter),
    List(D3DTSS_MAGFILTER, kMagFilter),
    List(D3DTSS_MIPFILTER, kMipFilter),
    List(D3DTSS_ADDRESSU, kAddress),
    AsIs(D3DTSS_MAXANISOTROPY),
    List(D3DTSS_COLORARG1, kArgument),
    List(D3DTSS_COLORARG2, kArgument),
    List(D3DTSS_ALPHAARG1, kArgument),
    List(D3DTSS_ALPHAARG2, kArgument),
    AsIs(D3DTSS_TEXTURETRANSFORMFLAGS),
};

// The engine value of a Direct3D value by the row's list; -1 for none.
intptr_t EngineValue(const t_state_row &row, uint32_t value)
{
    // Returns the index of the first matching entry.
    for (int i = 0; i < row.count; ++i) {
        if (row.values[i] == value)
            return i;
    }
    return -1;
}

// Engine transform flags: the count in bits 0-1, or 3 with bit 2; bit 3 adds 4; bit 4
// projects.
uint32_t TransformFlags(int value)
{
    // For example, bits 0-1 holding 2 give a count of 2, COUNT3 alone gives 3, COUNT4 alone gives
    // 4, and PROJECTED is added to any of them.
    uint32_t count = (value & TEXTRANSFORM_COUNT3) ? 3 : static_cast<uint32_t>(value & 3);
    if (value & TEXTRANSFORM_COUNT4)
        count += 4;
    return count | ((value & TEXTRANSFORM_PROJECTED) ? static_cast<uint32_t>(D3DTTFF_PROJECTED) : 0u);
}

int EngineTransformFlags(uint32_t flags)
{
    // Removes the projected flag to leave the coordinate count.
    uint32_t count = flags & ~D3DTTFF_PROJECTED;
    int value = static_cast<int>(count & 3);
    // For example, a Direct3D count of 2 gives 2 | COUNT3, a count of 4 gives COUNT3 | COUNT4, and
    // 0 gives 0.
    if (count != 0)
        value |= TEXTRANSFORM_COUNT3;
    if (count == 4)
        value |= TEXTRANSFORM_COUNT4;
    if (flags & D3DTTFF_PROJECTED)
        value |= TEXTRANSFORM_PROJECTED;
    return value;
}

const t_state_row &RenderStateRow(int state)
{
    // Rejects id 0, ids past the table and the ROW_NONE gaps.
    ASSERT(state > 0 && state <= RENDERSTATE_LASTINDEX && kRenderStateRows[state].kind != ROW_NONE);
    return kRenderStateRows[state];
}

}  // namespace

int CRendDeviceDX8::SetRenderState(int state, intptr_t value)
{
    const t_state_row &row = RenderStateRow(state);
    ASSERT(device);
    // Counted before the value is checked, so refused values still add to the statistics.
    ++m_renderStats.state_changes;
    // Only list and fog rows consult this; for example value 3 for z enable, whose list has three
    // entries, is out of range and reaches the log at the end.
    bool listed = value >= 0 && value < row.count;
    switch (row.kind) {
    case ROW_TEXTURE:
        // For the texture row the value is the texture pointer itself, bound to stage 0.
        return Succeeded(device->SetTexture(0, reinterpret_cast<CD3DBaseTexture *>(value)));
    case ROW_FOG: {
        if (!listed)
            break;
        HRESULT result = device->SetRenderState(D3DRS_FOGTABLEMODE, row.values[value]);
        if (result == D3D_OK)
            result = device->SetRenderState(D3DRS_FOGENABLE, value != FOGMODE_NONE);
        return Succeeded(result);
    }
    case ROW_LIST:
        if (!listed)
            break;
        return Succeeded(device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(row.state), row.values[value]));
    case ROW_NONZERO:
        // Direct3D receives exactly 1 or 0, so a value of 5 becomes 1.
        return Succeeded(device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(row.state), value != 0));
    default:
        // As-is rows pass the value truncated to 32 bits.
        return Succeeded(
            device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(row.state), static_cast<uint32_t>(value)));
    }
    // Reached only by out-of-range list or fog values: the device is not called, and
    // D3DERR_INVALIDCALL's text is logged.
    DebugLog("D3D_error: %s", D3DErrorText(D3DERR_INVALIDCALL));
    return 0;
}

intptr_t CRendDeviceDX8::GetRenderState(int state)
{
    const t_state_row &row = RenderStateRow(state);
    ASSERT(device);
    if (row.kind == ROW_TEXTURE) {
        CD3DBaseTexture *texture = nullptr;
        if (!Succeeded(device->GetTexture(0, &texture)))
            return -1;
        // The stage keeps its own reference.
        if (texture)
            texture->Release();
        return reinterpret_cast<intptr_t>(texture);
    }
    uint32_t value = 0;
    if (!Succeeded(device->GetRenderState(static_cast<D3DRENDERSTATETYPE>(row.state), &value)))
        return -1;
    // Fog reads back only the table mode; the fog enable state is not consulted.
    if (row.kind == ROW_LIST || row.kind == ROW_FOG)
        return EngineValue(row, value);
    // Non-zero and as-is rows return the raw Direct3D value.
    return static_cast<intptr_t>(value);
}

int CRendDeviceDX8::SetLighting(int flag)
{
    ASSERT(device);
    // Goes straight to the device, skipping the state table and the state_changes counter.
    return Succeeded(device->SetRenderState(D3DRS_LIGHTING, static_cast<uint32_t>(flag)));
}

int CRendDeviceDX8::SetTextureStageState(int stage, int state, int value)
{
    ASSERT(state >= 0 && state <= TEXSTAGESTATE_LASTINDEX);
    ASSERT(device);
    ++m_renderStats.state_changes;
    const t_state_row &row = kStageStateRows[state];
    uint32_t d3dValue = static_cast<uint32_t>(value);
    // The transform flags use their own bit encoding instead of the row's as-is value.
    if (state == TEXSTAGESTATE_TEXTURETRANSFORMFLAGS)
        d3dValue = TransformFlags(value);
    else if (row.kind == ROW_LIST && (value < 0 || value >= row.count))
        return 0;
    else if (row.kind == ROW_LIST)
        d3dValue = row.values[value];
    auto type = static_cast<D3DTEXTURESTAGESTATETYPE>(row.state);
    HRESULT result = device->SetTextureStageState(static_cast<uint32_t>(stage), type, d3dValue);
    // The table row writes only the u address, so the same value is copied to v; if the first set
    // fails, the second is skipped.
    if (result == D3D_OK && state == TEXSTAGESTATE_ADDRESS)
        result = device->SetTextureStageState(static_cast<uint32_t>(stage), D3DTSS_ADDRESSV, d3dValue);
    return Succeeded(result);
}

int CRendDeviceDX8::GetTextureStageState(int stage, int state)
{
    ASSERT(state >= 0 && state <= TEXSTAGESTATE_LASTINDEX);
    ASSERT(device);
    const t_state_row &row = kStageStateRows[state];
    uint32_t value = 0;
    // For the address state only the u address is read back.
    if (!Succeeded(device->GetTextureStageState(static_cast<uint32_t>(stage),
                                                static_cast<D3DTEXTURESTAGESTATETYPE>(row.state), &value)))
        return -1;
    if (state == TEXSTAGESTATE_TEXTURETRANSFORMFLAGS)
        return EngineTransformFlags(value);
    if (row.kind == ROW_LIST)
        return static_cast<int>(EngineValue(row, value));
    return static_cast<int>(value);
}

int CRendDeviceDX8::PushRenderState(int state)
{
    // A failed read stores -1. Popping that into a list row is refused, and SetRenderState returns
    // 0 inside the ASSERT.
    intptr_t value = GetRenderState(state);
    // Each state has its own depth: the value is stored at the current depth and then the depth
    // grows, so pushes and pops nest last in, first out.
    int &depth = rs_stk_depth[state];
    rs_stk(state, depth) = value;
    ++depth;
    return 1;
}

int CRendDeviceDX8::PopRenderState(int state)
{
    int &depth = rs_stk_depth[state];
    // The depth drops first, so the value written by the matching push is the one restored.
    --depth;
    ASSERT(SetRenderState(state, rs_stk(state, depth)));
    return 1;
}

int CRendDeviceDX8::PushTextureStageState(int stage, int state)
{
    // Only stages 0 to 7 are accepted; the state id is checked later by GetTextureStageState.
    ASSERT((stage >= 0 && stage < 8));
    int value = GetTextureStageState(stage, state);
    int &depth = ts_stk_depth[stage][state];
    ts_stk[stage](state, depth) = value;
    ++depth;
    return 1;
}

int CRendDeviceDX8::PopTextureStageState(int stage, int state)
{
    ASSERT((stage >= 0 && stage < 8));
    int &depth = ts_stk_depth[stage][state];
    --depth;
    // Restores the newest push for this stage and state through the same translation as a normal
    // set.
    ASSERT(SetTextureStageState(stage, state, static_cast<int>(ts_stk[stage](state, depth))));
    return 1;
}
