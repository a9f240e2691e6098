/*
 * Maps engine texture-stage calls onto the device, passing engine operation numbers to Direct3D as
 * the same numbers. The operation setters first ask CommonOp about the operations they all treat
 * alike. They then check the rest against dev_caps.texture_ops through IsStageOperationSupported
 * and write through SetStageOp, which logs under the caller's prefix. Getters turn read-back
 * operations into engine numbers with EngineOp. SaveTextureStageState and RestoreTextureStageState
 * form a per-stage stack of seven stage states and are used in matched pairs.
 */
#include "DEVICE/d3d8_render.h"

#include "platform/d3d8/d3d8_device.h"
#include "platform/d3d8/d3d8_errors.h"

// Texture stages: textures, the operation tables with their fallbacks and refusals
// against the capability record, and saved stage set-ups.

using namespace platform;

namespace {

const char *const kOperationPrefix = "CRendDeviceDX8::SetTextureStageOperation():";

// The saved set-up's states, in the order of t_saved_stage.
const D3DTEXTURESTAGESTATETYPE kSavedStates[7] = {
    D3DTSS_COLOROP,   D3DTSS_ALPHAOP,   D3DTSS_COLORARG1,     D3DTSS_COLORARG2,
    D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2, D3DTSS_TEXCOORDINDEX,
};

// The engine operation of a Direct3D one read back; -1 for none.
int EngineOp(uint32_t op)
{
    // Accepts the run from DISABLE to MODULATEALPHA_ADDCOLOR plus three named operations and
    // returns the number unchanged; anything else read back, for example D3DTOP_LERP, gives -1.
    if ((op >= D3DTOP_DISABLE && op <= D3DTOP_MODULATEALPHA_ADDCOLOR) || op == D3DTOP_MODULATEINVALPHA_ADDCOLOR ||
        op == D3DTOP_MODULATEINVCOLOR_ADDALPHA || op == D3DTOP_DOTPRODUCT3)
        return static_cast<int>(op);
    return -1;
}

// Marks an operation that CommonOp leaves to its caller. 0 already means refusal, so this needs a
// value no Direct3D operation uses.
constexpr uint32_t kOtherOp = ~0u;

// The Direct3D operation of the engine operations that every stage setter treats
// alike (1-3 and 25-28): 0 when refused (25 and 27 on stage 0), kOtherOp for the rest.
uint32_t CommonOp(int stage, int op)
{
    switch (op) {
    case TEXOP_DISABLE:
    case TEXOP_SELECTARG1:
    case TEXOP_SELECTARG2:
        return static_cast<uint32_t>(op);
    case TEXOP_STAGE_SELECTARG2:
        // A 0 returned here makes each setter return 0 without calling the device.
        return stage == 0 ? 0u : static_cast<uint32_t>(D3DTOP_SELECTARG2);
    case TEXOP_STAGE_SELECTARG1:
        return D3DTOP_SELECTARG1;
    case TEXOP_STAGE_MODULATECOLOR_ADDALPHA:
        return stage == 0 ? 0u : static_cast<uint32_t>(D3DTOP_MODULATECOLOR_ADDALPHA);
    case TEXOP_STAGE_MODULATEALPHA_ADDCOLOR:
        return D3DTOP_MODULATEALPHA_ADDCOLOR;
    default:
        return kOtherOp;
    }
}

uint32_t TexCoordIndex(int index)
{
    switch (index) {
    case TEXCOORD_CAMERASPACEPOSITION:
        return D3DTSS_TCI_CAMERASPACEPOSITION;
    case TEXCOORD_CAMERASPACENORMAL:
        return D3DTSS_TCI_CAMERASPACENORMAL;
    case TEXCOORD_CAMERASPACEREFLECTION:
        return D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR;
    default:
        // Plain coordinate-set indices pass through unchanged; only the three camera-space
        // generators are translated.
        return static_cast<uint32_t>(index);
    }
}

}  // namespace

int CRendDeviceDX8::SetStageTexture(int stage, CD3DBaseTexture *texture)
{
    ASSERT(device);
    // Counted as a bind even when the set fails.
    ++m_renderStats.texture_binds;
    return Succeeded(device->SetTexture(static_cast<uint32_t>(stage), texture));
}

CD3DBaseTexture *CRendDeviceDX8::GetStageTexture(int stage)
{
    ASSERT(device);
    CD3DBaseTexture *texture = nullptr;
    // A failed read gives nullptr, the same as an empty stage.
    return Succeeded(device->GetTexture(static_cast<uint32_t>(stage), &texture)) ? texture : nullptr;
}

int CRendDeviceDX8::SetTextureStage(int stage, CD3DBaseTexture *texture, int texCoordIndex)
{
    ASSERT(device);
    ++m_renderStats.texture_binds;
    // The coordinate index is set first; if that fails, the stage's texture is left as it was.
    HRESULT result = device->SetTextureStageState(static_cast<uint32_t>(stage), D3DTSS_TEXCOORDINDEX,
                                                  TexCoordIndex(texCoordIndex));
    if (result == D3D_OK)
        result = device->SetTexture(static_cast<uint32_t>(stage), texture);
    return Succeeded(result);
}

int CRendDeviceDX8::IsStageOperationSupported(int op)
{
    switch (op) {
    case TEXOP_DISABLE:
        return 1;
    case TEXOP_SELECTARG1:
    case TEXOP_SELECTARG2:
    case TEXOP_STAGE_SELECTARG1:
    case TEXOP_STAGE_MODULATEALPHA_ADDCOLOR:
        // These four stage operations are gated by the SELECTARG1 capability, and the other two
        // stage variants by SELECTARG2, not by capability bits of their own.
        return dev_caps.texture_ops[TEXOPCAP_SELECTARG1] ? 1 : 0;
    case TEXOP_STAGE_SELECTARG2:
    case TEXOP_STAGE_MODULATECOLOR_ADDALPHA:
        return dev_caps.texture_ops[TEXOPCAP_SELECTARG2] ? 1 : 0;
    default:
        if ((op >= TEXOP_MODULATE && op <= TEXOP_BLENDTEXTUREALPHA) ||
            (op >= TEXOP_BLENDCURRENTALPHA && op <= TEXOP_DOTPRODUCT3))
            return dev_caps.texture_ops[TexOpCapEntry(static_cast<uint32_t>(op))] ? 1 : 0;
        return 0;
    }
}

// Shared by the setters so that each logs under its own prefix; it gives 1 or 0 like Succeeded.
int CRendDeviceDX8::SetStageOp(const char *prefix, int stage, D3DTEXTURESTAGESTATETYPE state, uint32_t op)
{
    ASSERT(device);
    HRESULT result = device->SetTextureStageState(static_cast<uint32_t>(stage), state, op);
    if (result != D3D_OK) {
        DebugLog("%s D3D_error: %s", prefix, D3DErrorText(result));
        return 0;
    }
    return 1;
}

int CRendDeviceDX8::SetTextureStageOperation(int stage, int op)
{
    // Every path below writes COLOROP, except that MODULATE_TEXTUREALPHA also sets COLORARG1
    // first.
    auto set = [this, stage](uint32_t d3dOp) { return SetStageOp(kOperationPrefix, stage, D3DTSS_COLOROP, d3dOp); };
    uint32_t common = CommonOp(stage, op);
    if (common != kOtherOp)
        return common ? set(common) : 0;
    switch (op) {
    case TEXOP_MODULATE2X:
    case TEXOP_MODULATE4X:
        // An unsupported 2x or 4x falls back to plain MODULATE instead of failing.
        return set(IsStageOperationSupported(op) ? static_cast<uint32_t>(op) : D3DTOP_MODULATE);
    case TEXOP_BLENDFACTORALPHA:
    case TEXOP_BLENDTEXTUREALPHAPM:
        // These two report success without touching the stage.
        return 1;
    case TEXOP_MODULATE_TEXTUREALPHA:
        // COLORARG1 becomes the texture's alpha copied into all channels, so MODULATE multiplies
        // by texture alpha. If setting that argument fails, && skips the COLOROP write.
        return SetStageOp(kOperationPrefix, stage, D3DTSS_COLORARG1, D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE) &&
               set(D3DTOP_MODULATE);
    default:
        // MODULATE and 7-13, 16-24: only what the device has.
        if (op < TEXOP_MODULATE || op > TEXOP_DOTPRODUCT3 || !IsStageOperationSupported(op))
            return 0;
        return set(static_cast<uint32_t>(op));
    }
}

int CRendDeviceDX8::SetStageColorOp(int stage, int op)
{
    static const char *const kPrefix = "CRendDeviceDX8::SetStageColorOp():";
    auto set = [this, stage](uint32_t d3dOp) { return SetStageOp(kPrefix, stage, D3DTSS_COLOROP, d3dOp); };
    uint32_t common = CommonOp(stage, op);
    if (common != kOtherOp)
        return common ? set(common) : 0;
    switch (op) {
    case TEXOP_BLENDFACTORALPHA:
    case TEXOP_BLENDTEXTUREALPHAPM:
        return 1;
    default:
        // 4-13 and 16 only when the device has them; 17-24 unchecked; the rest do nothing.
        if (op >= TEXOP_PREMODULATE && op <= TEXOP_DOTPRODUCT3)
            return set(static_cast<uint32_t>(op));
        // Numbers outside MODULATE to BLENDCURRENTALPHA return 1 without a device call, whereas
        // SetTextureStageOperation returns 0 for them.
        if (op < TEXOP_MODULATE || op > TEXOP_BLENDCURRENTALPHA)
            return 1;
        return IsStageOperationSupported(op) ? set(static_cast<uint32_t>(op)) : 0;
    }
}

int CRendDeviceDX8::GetStageColorOp(int stage)
{
    ASSERT(device);
    uint32_t op = 0;
    HRESULT result = device->GetTextureStageState(static_cast<uint32_t>(stage), D3DTSS_COLOROP, &op);
    // A failed read gives -1, the same as an operation that EngineOp does not accept.
    return Succeeded("CRendDeviceDX8::GetStageColorOp():", result) ? EngineOp(op) : -1;
}

int CRendDeviceDX8::SetStageAlphaOp(int stage, int op)
{
    // Writes ALPHAOP, but logs under the SetTextureStageOperation prefix.
    auto set = [this, stage](uint32_t d3dOp) { return SetStageOp(kOperationPrefix, stage, D3DTSS_ALPHAOP, d3dOp); };
    uint32_t common = CommonOp(stage, op);
    if (common != kOtherOp)
        return common ? set(common) : 0;
    switch (op) {
    case TEXOP_BLENDDIFFUSEALPHA:
    case TEXOP_BLENDTEXTUREALPHA:
    case TEXOP_BLENDCURRENTALPHA:
        // A blend of alphas keeps the first stage's alpha and hands it on after.
        if (!IsStageOperationSupported(op))
            return 0;
        return set(stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE);
    default:
        // 4-11 and 17-24 only when the device has them; the rest do nothing.
        if ((op >= TEXOP_MODULATE && op <= TEXOP_ADDSMOOTH) || (op >= TEXOP_PREMODULATE && op <= TEXOP_DOTPRODUCT3))
            return IsStageOperationSupported(op) ? set(static_cast<uint32_t>(op)) : 0;
        return 1;
    }
}

int CRendDeviceDX8::GetStageAlphaOp(int stage)
{
    ASSERT(device);
    uint32_t op = 0;
    HRESULT result = device->GetTextureStageState(static_cast<uint32_t>(stage), D3DTSS_ALPHAOP, &op);
    return Succeeded("CRendDeviceDX8::GetStageAlphaOp():", result) ? EngineOp(op) : -1;
}

int CRendDeviceDX8::SaveTextureStageState(int stage)
{
    static const char *const kPrefix = "CRendDeviceDX8::SaveTextureStageState():";
    // Stages must lie in 0 to kStages-1; each stage has its own stack holding up to
    // MAX_SAVED_STATES set-ups.
    if (stage < 0 || stage >= kStages) {
        DebugLog("%s: invalid stage", kPrefix);
        return 0;
    }
    if (m_savedStageCount[stage] >= MAX_SAVED_STATES) {
        DebugLog("%s: MAX_SAVED_STATES exceed", kPrefix);
        return 0;
    }
    ASSERT(device);
    // Claims the next slot of this stage's stack, and the seven reads fill it in kSavedStates
    // order.
    t_saved_stage &saved = m_savedStages[stage][m_savedStageCount[stage]++];
    for (int i = 0; i < 7; ++i)
        device->GetTextureStageState(static_cast<uint32_t>(stage), kSavedStates[i], &saved.values[i]);
    return 1;
}

int CRendDeviceDX8::RestoreTextureStageState(int stage)
{
    static const char *const kPrefix = "CRendDeviceDX8::RestoreTextureStageState():";
    if (stage < 0 || stage >= kStages) {
        DebugLog("%s: invalid stage", kPrefix);
        return 0;
    }
    if (m_savedStageCount[stage] == 0) {
        DebugLog("%s: no saved stage", kPrefix);
        return 0;
    }
    ASSERT(device);
    // Takes the newest set-up, so saves and restores nest last in, first out.
    const t_saved_stage &saved = m_savedStages[stage][--m_savedStageCount[stage]];
    HRESULT result = D3D_OK;
    // Stops at the first failing set: the states after it keep their current values, and the
    // popped set-up is not pushed back.
    for (int i = 0; i < 7 && result == D3D_OK; ++i)
        result = device->SetTextureStageState(static_cast<uint32_t>(stage), kSavedStates[i], saved.values[i]);
    // Counts all seven changes even when the loop stopped early.
    m_renderStats.state_changes += 7;
    return Succeeded(kPrefix, result);
}
