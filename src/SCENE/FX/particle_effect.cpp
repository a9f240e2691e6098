/*
 * The base of every particle effect. It owns a device particle system and a texture, keeps a box
 * around the live particles, and runs the life cycle the kinds plug into. AdvanceAll walks the
 * live list, asks the kind's Advance about each particle and moves rejected ones to the spare
 * list. EmitBurst reuses spare records or allocates new ones, then hands each to the kind's
 * Initialize. Render wraps the system's draw in the effect's blend states.
 */
#include "SCENE/FX/particle_effect.h"

#include "COMMON/reporters.h"
#include "DEVICE/particle_system.h"
#include "DEVICE/rend_device.h"
#include "DEVICE/rend_types.h"

#include <algorithm>
#include <new>

namespace {

// The box of no particle: any particle's point lies below min and above max.
constexpr float kEmptyBoxMin = 1e9f;
constexpr float kEmptyBoxMax = -1e9f;

}  // namespace

CParticleEffect::CParticleEffect(CRendDevice *device, CParticleSystem *system, t_bitmap *texture, Blend blend)
    : m_device(device), m_system(system), m_texture(texture), m_blend(blend)
{
    std::fill(m_boxMin, m_boxMin + 3, kEmptyBoxMin);
    std::fill(m_boxMax, m_boxMax + 3, kEmptyBoxMax);
}

CParticleEffect::~CParticleEffect()
{
    if (m_texture)
        m_device->ReleaseBitmap(m_texture);
    m_device->DeleteParticleSystem(m_system);
}

int CParticleEffect::GetParticleCount()
{
    return m_system->live_count;
}

int CParticleEffect::Render(CRendDevice *device, int, int)
{
    // Additive draws under the manager's one-one states, unchanged.
    if (m_blend == Blend::Additive)
        return m_system->Render();
    const int blendStates[] = {RENDERSTATE_ALPHABLENDENABLE, RENDERSTATE_SRCBLEND, RENDERSTATE_DESTBLEND};
    for (int state : blendStates)
        device->PushRenderState(state);
    device->SetRenderState(RENDERSTATE_ALPHABLENDENABLE, 1);
    device->SetRenderState(RENDERSTATE_SRCBLEND, BLENDMODE_SRCALPHA);
    // AlphaOver blends with inverse source alpha, and AlphaAdd adds the alpha-weighted colour.
    device->SetRenderState(RENDERSTATE_DESTBLEND, m_blend == Blend::AlphaOver ? BLENDMODE_INVSRCALPHA : BLENDMODE_ONE);
    const int result = m_system->Render();
    for (int state : blendStates)
        device->PopRenderState(state);
    return result;
}

void CParticleEffect::SetPosition(float x, float y, float z)
{
    m_position[0] = x;
    m_position[1] = y;
    m_position[2] = z;
}

void CParticleEffect::AdvanceAll(float time, float frameTime)
{
    // The box is reset before the walk so that only survivors extend it.
    std::fill(m_boxMin, m_boxMin + 3, kEmptyBoxMin);
    std::fill(m_boxMax, m_boxMax + 3, kEmptyBoxMax);
    // link points at the pointer holding the current particle, so a retired particle is spliced
    // out without a previous pointer.
    t_particle **link = &m_system->live_list;
    while (t_particle *particle = *link) {
        if (Advance(particle, time, frameTime)) {
            ExtendBox(particle->position);
            link = &particle->next;
            continue;
        }
        *link = particle->next;
        particle->next = m_system->spare_list;
        m_system->spare_list = particle;
        --m_system->live_count;
    }
}

int CParticleEffect::EmitBurst(float time, int count)
{
    int emitted = 0;
    // The test stops one short of the limit: with limit 100, bursts stop once 99 particles are
    // live.
    for (; emitted < count && m_system->live_count + 1 < m_system->limit; ++emitted) {
        t_particle *particle = m_system->spare_list;
        if (particle) {
            m_system->spare_list = particle->next;
        } else {
            particle = new (std::nothrow) t_particle();
            ASSERT(particle);
        }
        *particle = t_particle();
        particle->birth_time = time;
        particle->fade = 1.0f;
        Initialize(particle, time);
        particle->next = m_system->live_list;
        m_system->live_list = particle;
        ++m_system->live_count;
        // New particles extend the box too, so a burst emitted after AdvanceAll is inside this
        // frame's box.
        ExtendBox(particle->position);
    }
    return emitted;
}

bool CParticleEffect::IsDue(float time, float interval)
{
    // The first call is always due, whatever the interval.
    if (m_hasEmitted && time - m_lastEmission < interval)
        return false;
    m_hasEmitted = true;
    m_lastEmission = time;
    return true;
}

void CParticleEffect::ExtendBox(const float *point)
{
    for (int i = 0; i < 3; ++i) {
        m_boxMin[i] = std::min(m_boxMin[i], point[i]);
        m_boxMax[i] = std::max(m_boxMax[i], point[i]);
    }
}
