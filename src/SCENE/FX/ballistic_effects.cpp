/*
 * Two particle kinds share one motion. Each particle moves in a straight line from its launch
 * point, gains a constant vertical acceleration and loses fade at a fixed rate until it is spent.
 * The fireworks kind emits a burst of 250 every 3.5 seconds and colours each particle by its birth
 * time. The gate kind emits up to ten particles on every update. Both launch from the effect's
 * position with velocities from RandomConeVelocity.
 */
#include "SCENE/FX/particle_kinds.h"

#include "DEVICE/particle_system.h"
#include "SCENE/FX/particle_motion.h"

namespace {

constexpr float kBallisticFadePerSecond = 0.2f;

constexpr float kFireworksInterval = 3.5f;
constexpr int kFireworksBurst = 250;
constexpr float kFireworksSize = 5.0f;
constexpr float kFireworksHorizontalSpeed = 85.0f;
constexpr float kFireworksVerticalSpeed = 240.0f;
constexpr float kFireworksAcceleration = 98.0f;
constexpr float kFireworksColorsPerSecond = 100.0f;

constexpr int kGateBurst = 10;
constexpr float kGateSize = 6.0f;
constexpr float kGateHorizontalSpeed = 25.0f;
constexpr float kGateVerticalSpeed = 200.0f;
constexpr float kGateAcceleration = -98.0f;
constexpr uint32_t kGateColor = 0x000020FF;

}  // namespace

CBallisticEffect::CBallisticEffect(CRendDevice *device, CParticleSystem *system, t_bitmap *texture,
                                   float verticalAcceleration)
    : CParticleEffect(device, system, texture, Blend::Additive), m_verticalAcceleration(verticalAcceleration)
{
}

// The vertical position comes from the age rather than from summed frames. With acceleration 98 at
// age 2 s, the height gains 0.5 * 98 * 4 = 196 on top of MoveLinear's move, and the vertical
// velocity becomes its start value plus 196. Fade drops 0.2 for each second of frame time.
bool CBallisticEffect::Advance(t_particle *particle, float time, float frameTime)
{
    const float age = time - particle->birth_time;
    MoveLinear(particle, age);
    particle->position[1] += 0.5f * m_verticalAcceleration * age * age;
    particle->velocity[1] = particle->start_velocity[1] + m_verticalAcceleration * age;
    particle->fade -= frameTime * kBallisticFadePerSecond;
    return !IsSpent(particle);
}

CFireworksEffect::CFireworksEffect(CRendDevice *device, CParticleSystem *system, t_bitmap *texture)
    : CBallisticEffect(device, system, texture, kFireworksAcceleration)
{
}

void CFireworksEffect::Update(float time, float frameTime)
{
    AdvanceAll(time, frameTime);
    if (IsDue(time, kFireworksInterval))
        EmitBurst(time, kFireworksBurst);
}

void CFireworksEffect::Initialize(t_particle *particle, float time)
{
    float velocity[3];
    RandomConeVelocity(kFireworksHorizontalSpeed, kFireworksVerticalSpeed, velocity);
    Launch(particle, GetPosition(), velocity);
    particle->size = kFireworksSize;
    // The colour is the birth time in hundredths of a second, truncated: time 12.34 gives 1234.
    particle->color = static_cast<uint32_t>(static_cast<int>(time * kFireworksColorsPerSecond));
}

CGateEffect::CGateEffect(CRendDevice *device, CParticleSystem *system, t_bitmap *texture)
    : CBallisticEffect(device, system, texture, kGateAcceleration)
{
}

void CGateEffect::Update(float time, float frameTime)
{
    AdvanceAll(time, frameTime);
    // No IsDue check here, so a burst is emitted on every update. It is bounded only by the
    // particle system's limit.
    EmitBurst(time, kGateBurst);
}

void CGateEffect::Initialize(t_particle *particle, float)
{
    float velocity[3];
    RandomConeVelocity(kGateHorizontalSpeed, kGateVerticalSpeed, velocity);
    Launch(particle, GetPosition(), velocity);
    particle->size = kGateSize;
    particle->color = kGateColor;
}
