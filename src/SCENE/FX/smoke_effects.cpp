/*
 * Chimney smoke and explosion bursts. Each Update first advances the live particles, then emits
 * when the interval is due. Smoke emits one puff, and only at detail level 3 or higher. Explosions
 * emit a burst sized by the detail table. Both rebuild the position from the launch state each
 * frame, lower fade by 0.05 a second and thin alpha by 100 a second.
 */
#include "SCENE/FX/particle_kinds.h"

#include "DEVICE/particle_system.h"
#include "OS/app_services.h"
#include "SCENE/FX/particle_motion.h"
#include "platform/win/crt_rand.h"

namespace {

// Both kinds thin out by this much alpha a second once they thin out at all.
constexpr float kAlphaPerSecond = 100.0f;
constexpr float kSmokeFadePerSecond = 0.05f;  // smoke and explosions alike

constexpr float kSmokeInterval = 0.2f;
constexpr int kSmokeLowestDetail = 3;
constexpr float kSmokeHorizontalSpeed = 15.0f;
constexpr float kSmokeRiseSpeed = 50.0f;
constexpr float kSmokeRiseSpread = 0.5f;
constexpr float kSmokeGrowthPerSecond = 10.0f;

constexpr float kExplosionInterval = 2.0f;
constexpr int kExplosionBursts[5] = {100, 100, 25, 50, 100};
constexpr float kExplosionBirthSize = 10.0f;
constexpr float kExplosionSize = 80.0f;
constexpr float kExplosionHorizontalSpeed = 400.0f;
constexpr float kExplosionVerticalSpeed = 200.0f;
constexpr uint32_t kExplosionColor = 0xA0101010;

}  // namespace

CSmokeEffect::CSmokeEffect(CRendDevice *device, CParticleSystem *system, t_bitmap *texture, float birthSize,
                           float largestSize, uint32_t color)
    : CParticleEffect(device, system, texture, Blend::AlphaOver),
      m_birthSize(birthSize),
      m_largestSize(largestSize),
      m_color(color)
{
}

void CSmokeEffect::Update(float time, float frameTime)
{
    AdvanceAll(time, frameTime);
    // At lower detail no new puffs start, but existing ones still advance until they die out.
    if (IsDue(time, kSmokeInterval) && g_AppServices->GetDetailLevel() >= kSmokeLowestDetail)
        EmitBurst(time, 1);
}

bool CSmokeEffect::Advance(t_particle *particle, float time, float frameTime)
{
    MoveLinear(particle, time - particle->birth_time);
    particle->fade -= frameTime * kSmokeFadePerSecond;
    particle->size += frameTime * kSmokeGrowthPerSecond;
    // While the puff is still growing it stays alive whatever its fade. Growth is 10 a second, so
    // a birth size of 10 reaches a largest size of 40 after 3 s.
    if (particle->size <= m_largestSize)
        return true;
    // Once at full size, retirement rests only on alpha reaching 0. Starting from alpha 200, that
    // takes 2 s at 100 a second.
    particle->size = m_largestSize;
    return FadeAlpha(particle, frameTime * kAlphaPerSecond) > 0;
}

void CSmokeEffect::Initialize(t_particle *particle, float)
{
    float velocity[3];
    RandomTilt(kSmokeHorizontalSpeed, velocity);
    // The cos phi that RandomTilt returns is ignored, so the rise is 50 to 50.5 whatever the tilt.
    velocity[1] = kSmokeRiseSpeed + platform::CrtRandUnit() * kSmokeRiseSpread;
    Launch(particle, GetPosition(), velocity);
    particle->size = m_birthSize;
    particle->color = m_color;
}

CExplosionEffect::CExplosionEffect(CRendDevice *device, CParticleSystem *system, t_bitmap *texture)
    : CParticleEffect(device, system, texture, Blend::AlphaOver)
{
}

void CExplosionEffect::Update(float time, float frameTime)
{
    AdvanceAll(time, frameTime);
    // The burst count depends on detail: level 2 gives 25 particles, level 3 gives 50.
    if (IsDue(time, kExplosionInterval))
        EmitBurst(time, ForDetailLevel(kExplosionBursts));
}

bool CExplosionEffect::Advance(t_particle *particle, float time, float frameTime)
{
    MoveLinear(particle, time - particle->birth_time);
    // Overwrites the birth size of 10 from the first Advance on.
    particle->size = kExplosionSize;
    // Alpha starts at 0xA0 (160) and is gone after 1.6 s. The return rests on fade and height, not
    // on alpha.
    FadeAlpha(particle, frameTime * kAlphaPerSecond);
    particle->fade -= frameTime * kSmokeFadePerSecond;
    return !IsSpent(particle);
}

void CExplosionEffect::Initialize(t_particle *particle, float)
{
    float velocity[3];
    RandomConeVelocity(kExplosionHorizontalSpeed, kExplosionVerticalSpeed, velocity);
    Launch(particle, GetPosition(), velocity);
    particle->size = kExplosionBirthSize;
    particle->color = kExplosionColor;
}
