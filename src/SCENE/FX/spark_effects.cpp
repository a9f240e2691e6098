/*
 * Teleport, puff and sphere effects, all drawn with additive blending. Each one emits a burst
 * every 2 s, with the count looked up by detail level. Every Advance recomputes the position from
 * the launch state, lowers fade by frame time and sets alpha from fade before the IsSpent test.
 * Puff and teleport hold their fade for an early delay. The sphere instead fades twice as fast
 * after 0.4 s. Teleport also bends x and z around the emitter and sizes each particle by its
 * height.
 */
#include "SCENE/FX/particle_kinds.h"

#include "DEVICE/particle_system.h"
#include "SCENE/FX/particle_motion.h"
#include "platform/win/crt_rand.h"

#include <cmath>

namespace {

constexpr float kBurstInterval = 2.0f;
// Shared by teleport and sphere.
constexpr int kLargeBursts[5] = {250, 250, 200, 500, 1000};

constexpr float kTeleportSize = 7.5f;
constexpr float kTeleportHorizontalSpeed = 225.0f;
constexpr float kTeleportVerticalSpeed = 440.0f;
constexpr uint32_t kTeleportColor = 0xFF80FF00;
constexpr float kTeleportFadeDelay = 0.5f;
constexpr float kSwirlStrength = 0.4f;
constexpr float kSwirlWavelength = 25.0f;
constexpr float kTeleportHeightPerSize = 20.0f;

constexpr int kPuffBursts[5] = {150, 150, 100, 200, 250};
constexpr float kPuffSize = 30.0f;
constexpr float kPuffHorizontalSpeed = 385.0f;
constexpr float kPuffVerticalSpeed = 140.0f;
constexpr uint32_t kPuffColor = 0x0000F040;
constexpr float kPuffFadeDelay = 0.35f;

constexpr float kSphereSize = 15.0f;
constexpr float kSphereSpeed = 100.0f;
constexpr float kSphereSpreadFactor = 2.5f;
constexpr uint32_t kSphereColor = 0x0020FF00;
constexpr float kSphereFasterFadeAge = 0.4f;

}  // namespace

CTeleportEffect::CTeleportEffect(CRendDevice *device, CParticleSystem *system, t_bitmap *texture)
    : CParticleEffect(device, system, texture, Blend::AlphaAdd)
{
}

void CTeleportEffect::Update(float time, float frameTime)
{
    AdvanceAll(time, frameTime);
    if (IsDue(time, kBurstInterval))
        EmitBurst(time, ForDetailLevel(kLargeBursts));
}

// The swirl works on the offset from the emitter, so that the effect looks the same
// wherever it stands.
bool CTeleportEffect::Advance(t_particle *particle, float time, float frameTime)
{
    const float age = time - particle->birth_time;
    // Fade is held for the first 0.5 s and then drops 1 a second. At age 0.6 with a 0.016 s frame,
    // fade drops by 0.016.
    if (age > kTeleportFadeDelay)
        particle->fade -= frameTime;
    MoveLinear(particle, age);
    const float *emitter = GetPosition();
    float x = particle->position[0] - emitter[0];
    const float y = particle->position[1] - emitter[1];
    float z = particle->position[2] - emitter[2];
    // The factor ranges from 0.6 to 1.4. At age 0 with y and z both 0, cos(0) x sin(0) = 0, so x
    // stays unchanged. The z line below uses this already bent x.
    x *= 1.0f + kSwirlStrength * std::cos(age + z / kSwirlWavelength) * std::sin(age + y / kSwirlWavelength);
    z *= 1.0f + kSwirlStrength * std::sin(age + x / kSwirlWavelength) * std::cos(age + y / kSwirlWavelength);
    particle->position[0] = emitter[0] + x;
    particle->position[2] = emitter[2] + z;
    // Replaces the birth size from the first Advance on: a particle at the emitter's height gets
    // size 0, and one 150 units above gets 7.5.
    particle->size = y / kTeleportHeightPerSize;
    SetAlphaFromFade(particle);
    return !IsSpent(particle);
}

void CTeleportEffect::Initialize(t_particle *particle, float)
{
    float velocity[3];
    RandomConeVelocity(kTeleportHorizontalSpeed, kTeleportVerticalSpeed, velocity);
    Launch(particle, GetPosition(), velocity);
    particle->size = kTeleportSize;
    particle->color = kTeleportColor;
}

CPuffEffect::CPuffEffect(CRendDevice *device, CParticleSystem *system, t_bitmap *texture)
    : CParticleEffect(device, system, texture, Blend::AlphaAdd)
{
}

void CPuffEffect::Update(float time, float frameTime)
{
    AdvanceAll(time, frameTime);
    if (IsDue(time, kBurstInterval))
        EmitBurst(time, ForDetailLevel(kPuffBursts));
}

bool CPuffEffect::Advance(t_particle *particle, float time, float frameTime)
{
    const float age = time - particle->birth_time;
    // Puffs hold their fade for 0.35 s before losing 1 a second.
    if (age > kPuffFadeDelay)
        particle->fade -= frameTime;
    MoveLinear(particle, age);
    SetAlphaFromFade(particle);
    return !IsSpent(particle);
}

void CPuffEffect::Initialize(t_particle *particle, float)
{
    float velocity[3];
    RandomConeVelocity(kPuffHorizontalSpeed, kPuffVerticalSpeed, velocity);
    Launch(particle, GetPosition(), velocity);
    particle->size = kPuffSize;
    particle->color = kPuffColor;
}

CSphereEffect::CSphereEffect(CRendDevice *device, CParticleSystem *system, t_bitmap *texture)
    : CParticleEffect(device, system, texture, Blend::AlphaAdd)
{
}

void CSphereEffect::Update(float time, float frameTime)
{
    AdvanceAll(time, frameTime);
    if (IsDue(time, kBurstInterval))
        EmitBurst(time, ForDetailLevel(kLargeBursts));
}

bool CSphereEffect::Advance(t_particle *particle, float time, float frameTime)
{
    const float age = time - particle->birth_time;
    // The spread factor of 2.5 turns the launch speed of 100 into 250 units a second.
    MoveLinear(particle, age, kSphereSpreadFactor);
    particle->fade -= frameTime;
    // The fade rate is 1 a second up to age 0.4 s, then 2 a second.
    if (age > kSphereFasterFadeAge)
        particle->fade -= frameTime;
    SetAlphaFromFade(particle);
    return !IsSpent(particle);
}

void CSphereEffect::Initialize(t_particle *particle, float)
{
    float velocity[3];
    // x and z are centred on zero, but y is taken from the random unit alone. The vector is then
    // scaled to length 100, with the near-zero case left unnormalised.
    velocity[0] = 1.0f - 2.0f * platform::CrtRandUnit();
    velocity[1] = platform::CrtRandUnit();
    velocity[2] = 1.0f - 2.0f * platform::CrtRandUnit();
    NormalizeTimes(velocity, kSphereSpeed);
    Launch(particle, GetPosition(), velocity);
    particle->size = kSphereSize;
    particle->color = kSphereColor;
}
