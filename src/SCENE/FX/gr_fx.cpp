/*
 * Builds particle effects, updates them each step and draws the visible ones. Each creator asks
 * the device for a particle system and builds the effect kind on it with a device texture. It then
 * appends the effect to a list that owns it. RenderAll culls effects whose particle box lies
 * behind a clip plane and sorts the rest far to near by distance to the box centre. It then sets
 * shared render states once and binds a texture only when it differs from the previous effect's.
 * Finally it restores the states.
 */
#include "SCENE/FX/gr_fx.h"

#include "COMMON/fast_sqrt.h"
#include "COMMON/reporters.h"
#include "DEVICE/rend_device.h"
#include "DEVICE/rend_types.h"
#include "SCENE/FX/particle_kinds.h"

#include <algorithm>
#include <new>

namespace {

constexpr const char *kParticleTexture = "DATA\\TEXTURES\\particle.tga";
constexpr const char *kSmokeTexture = "DATA\\TEXTURES\\smoke.tga";
constexpr uint32_t kTextureFlags = 0;

constexpr float kSmokeSize = 10.0f;
constexpr float kSmokeLargestSize = 80.0f;
constexpr uint32_t kSmokeColor = 0xFF808080;
constexpr float kSmoke2Size = 20.0f;
constexpr float kSmoke2LargestSize = 120.0f;
constexpr uint32_t kSmoke2Color = 0xFF3C3222;

// The most effects drawn in one frame; those after them in the list wait for a frame
// with fewer in view.
constexpr int kMostDrawn = 2048;
// How far a box may lie behind a plane and still be drawn.
constexpr float kCullMargin = 0.05f;

// An effect of the kind on a new particle system of the device with the texture, or
// null when the device gives no system.
template <typename t_kind, typename... t_args>
CParticleEffect *MakeEffect(CRendDevice *device, const char *texture, t_args... args)
{
    CParticleSystem *system = device->CreateParticleSystem();
    if (!system)
        return nullptr;
    // The handle from GetBitmap passes to the effect, whose destructor releases it. A failed
    // nothrow allocation leaves a null here, which the assertion reports.
    auto *effect = new (std::nothrow) t_kind(device, system, device->GetBitmap(texture, kTextureFlags), args...);
    ASSERT(effect);
    return effect;
}

// For each plane, this tests the box corner furthest along the normal: max where the component is
// non-negative, else min. If even that corner's distance is -0.05 or less, the whole box is
// outside. Example: plane (0, 0, 1, -10) with the box's z from 2 to 8 gives 8 - 10 = -2, so the
// effect is culled. An empty box (min 1e9, max -1e9) picks a corner far on the negative side of
// any nonzero normal.
bool IsBehindAPlane(const CParticleEffect *effect, const float (*planes)[4], int planeCount)
{
    const float *min = effect->GetBoxMin();
    const float *max = effect->GetBoxMax();
    for (int p = 0; p < planeCount; ++p) {
        const float *plane = planes[p];
        float distance = plane[3];
        for (int i = 0; i < 3; ++i)
            distance += plane[i] * (plane[i] >= 0.0f ? max[i] : min[i]);
        if (distance <= -kCullMargin)
            return true;
    }
    return false;
}

// Effects are ordered by the distance from the eye to the centre of their particle box.
float DistanceToBoxCentre(const CParticleEffect *effect, const float eye[3])
{
    float squared = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float offset = 0.5f * (effect->GetBoxMin()[i] + effect->GetBoxMax()[i]) - eye[i];
        squared += offset * offset;
    }
    return FastSqrt(squared);
}

// States for the effects: unlit, clamped texture modulated by the particle colour,
// additive blending, no depth writes. Every push is popped by RestoreStates.
// The alpha too is the texture's times the particle's, whatever the pass before left
// in stage 0: the texture makes a particle soft, the particle's alpha fades it out.
void SetEffectStates(CRendDevice *device)
{
    // SaveTextureStageState pairs with RestoreTextureStageState, and each PushRenderState or
    // PushTextureStageState here pairs with a pop in RestoreStates.
    device->SaveTextureStageState(0);
    device->PushRenderState(RENDERSTATE_LIGHTING);
    device->SetRenderState(RENDERSTATE_LIGHTING, 0);
    device->PushRenderState(RENDERSTATE_ALPHABLENDENABLE);
    device->PushRenderState(RENDERSTATE_SRCBLEND);
    device->PushRenderState(RENDERSTATE_DESTBLEND);
    device->PushTextureStageState(0, TEXSTAGESTATE_ADDRESS);
    device->SetTextureStageState(0, TEXSTAGESTATE_ADDRESS, TEXADDRESS_CLAMP);
    device->SetRenderState(RENDERSTATE_ALPHABLENDENABLE, 1);
    device->SetRenderState(RENDERSTATE_SRCBLEND, BLENDMODE_ONE);
    device->SetRenderState(RENDERSTATE_DESTBLEND, BLENDMODE_ONE);
    device->PushRenderState(RENDERSTATE_ZWRITEENABLE);
    device->SetRenderState(RENDERSTATE_ZWRITEENABLE, 0);
    device->SetTextureStageOperation(0, TEXOP_MODULATE);
    device->SetStageAlphaOp(0, TEXOP_MODULATE);
    for (int argument : {TEXSTAGESTATE_COLORARG1, TEXSTAGESTATE_ALPHAARG1})
        device->SetTextureStageState(0, argument, TEXARG_TEXTURE);
    for (int argument : {TEXSTAGESTATE_COLORARG2, TEXSTAGESTATE_ALPHAARG2})
        device->SetTextureStageState(0, argument, TEXARG_DIFFUSE);
}

void RestoreStates(CRendDevice *device)
{
    device->PopRenderState(RENDERSTATE_ZWRITEENABLE);
    device->PopRenderState(RENDERSTATE_LIGHTING);
    device->PopRenderState(RENDERSTATE_ALPHABLENDENABLE);
    device->PopRenderState(RENDERSTATE_SRCBLEND);
    device->PopRenderState(RENDERSTATE_DESTBLEND);
    device->PopTextureStageState(0, TEXSTAGESTATE_ADDRESS);
    device->RestoreTextureStageState(0);
    // Stage 0 is unbound last, so no effect texture stays bound for the passes that follow.
    device->SetStageTexture(0, nullptr);
}

}  // namespace

CGrFx::CGrFx(CRendDevice *device) : m_device(device)
{
    ASSERT(device);
}

CGrFx::~CGrFx()
{
    ReleaseTexture();
    // Each pass removes the head, which deletes the effect and gives its particle system back,
    // until the list is empty.
    while (m_effects.num() > 0) {
        m_effects.to_head();
        Remove(m_effects.copy_item());
    }
}

void CGrFx::ReleaseTexture()
{
    if (!m_texture)
        return;
    m_device->ReleaseBitmap(m_texture);
    m_texture = nullptr;
}

int CGrFx::UpdateAll(float time, float frameTime)
{
    // push_state and pop_state keep the list's cursor where the caller left it. The cursor steps
    // on before Update runs, and the loop count is fixed at entry.
    m_effects.push_state();
    m_effects.to_head();
    for (int i = m_effects.num(); i > 0; --i) {
        CParticleEffect *effect = m_effects.copy_item();
        m_effects.succ();
        effect->Update(time, frameTime);
    }
    m_effects.pop_state();
    return m_effects.num();
}

int CGrFx::RenderAll(CRendDevice *device, const float eye[3], const float (*planes)[4], int planeCount)
{
    CParticleEffect *drawn[kMostDrawn];
    int count = 0;
    m_effects.push_state();
    m_effects.to_head();
    // Once 2048 effects have passed the cull, the rest of the list is not examined this frame.
    for (int i = m_effects.num(); i > 0 && count < kMostDrawn; --i) {
        CParticleEffect *effect = m_effects.copy_item();
        m_effects.succ();
        if (!IsBehindAPlane(effect, planes, planeCount))
            drawn[count++] = effect;
    }
    m_effects.pop_state();
    if (count == 0)
        return 1;

    // The key is stored on each effect, so GetDistanceKey shows the distance from its last draw.
    for (int i = 0; i < count; ++i)
        drawn[i]->SetDistanceKey(DistanceToBoxCentre(drawn[i], eye));
    // Larger distances sort first, so far effects are drawn before near ones and AlphaOver effects
    // blend over what lies behind them.
    std::sort(drawn, drawn + count, [](const CParticleEffect *a, const CParticleEffect *b) {
        return a->GetDistanceKey() > b->GetDistanceKey();
    });

    SetEffectStates(device);
    bool bound = false;
    t_bitmap *boundTexture = nullptr;
    for (int i = 0; i < count; ++i) {
        t_bitmap *texture = drawn[i]->GetTexture();
        // The bound flag makes the first effect bind its texture even when that texture is null,
        // which is also boundTexture's starting value.
        if (!bound || texture != boundTexture) {
            device->SetStageTexture(0, device->GetCachedBitmap(texture));
            bound = true;
            boundTexture = texture;
        }
        drawn[i]->Render(device, 0, 0);
    }
    RestoreStates(device);
    return 1;
}

void CGrFx::Remove(CParticleEffect *effect)
{
    m_effects.delete_node(effect->node);
    delete effect;
}

CParticleEffect *CGrFx::Adopt(CParticleEffect *effect)
{
    // The stored node is what Remove hands back to the list.
    if (effect)
        effect->node = m_effects.add_tail(effect);
    return effect;
}

CParticleEffect *CGrFx::NewFireworks(void *)
{
    return Adopt(MakeEffect<CFireworksEffect>(m_device, kParticleTexture));
}

CParticleEffect *CGrFx::NewSmoke(void *)
{
    return Adopt(MakeEffect<CSmokeEffect>(m_device, kSmokeTexture, kSmokeSize, kSmokeLargestSize, kSmokeColor));
}

CParticleEffect *CGrFx::NewSmoke2(void *)
{
    return Adopt(MakeEffect<CSmokeEffect>(m_device, kSmokeTexture, kSmoke2Size, kSmoke2LargestSize, kSmoke2Color));
}

CParticleEffect *CGrFx::NewTeleport(void *)
{
    return Adopt(MakeEffect<CTeleportEffect>(m_device, kParticleTexture));
}

CParticleEffect *CGrFx::NewPuff(void *)
{
    return Adopt(MakeEffect<CPuffEffect>(m_device, kParticleTexture));
}

CParticleEffect *CGrFx::NewExplosion(void *)
{
    return Adopt(MakeEffect<CExplosionEffect>(m_device, kSmokeTexture));
}

CParticleEffect *CGrFx::NewSphere(void *)
{
    return Adopt(MakeEffect<CSphereEffect>(m_device, kParticleTexture));
}

CParticleEffect *CGrFx::NewSphere2(void *spare)
{
    // NewSphere2 delegates to NewSphere, so both build the same kind.
    return NewSphere(spare);
}

CParticleEffect *CGrFx::NewCone(const int *color)
{
    // A null pointer gives colour 0.
    const uint32_t particleColor = color ? static_cast<uint32_t>(*color) : 0u;
    return Adopt(MakeEffect<CConeEffect>(m_device, kParticleTexture, particleColor));
}

CParticleEffect *CGrFx::NewGate(void *)
{
    return Adopt(MakeEffect<CGateEffect>(m_device, kParticleTexture));
}
