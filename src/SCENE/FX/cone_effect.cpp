/*
 * A ring fountain. For three seconds after it starts, it emits a ring every 0.05 seconds, and each
 * ring is turned one angle step further than the last. The ring size comes from kRingSizes through
 * ForDetailLevel. Particles fly outward at a fixed speed from a start height that climbs and
 * wraps. They grow with their height above the emitter and fade after half a second.
 */
#include "SCENE/FX/particle_kinds.h"

#include "DEVICE/particle_system.h"
#include "SCENE/FX/particle_motion.h"
#include "platform/win/crt_rand.h"

#include <cmath>

namespace {

constexpr float kEmittingSpan = 3.0f;  // seconds after the start
constexpr float kRingInterval = 0.05f;
constexpr float kAngleStep = 0.034906f;
constexpr int kRingSizes[5] = {8, 8, 12, 16, 24};
// The rings' start height climbs this far in the emitting span and wraps every
// kHeightWrap units.
constexpr float kClimb = 400.0f;
constexpr int kHeightWrap = 80;
constexpr float kSize = 7.5f;
constexpr float kSpeed = 100.0f;
constexpr float kFadeDelay = 0.5f;
constexpr float kHeightPerSize = 5.0f;

}  // namespace

CConeEffect::CConeEffect(CRendDevice *device, CParticleSystem *system, t_bitmap *texture, uint32_t color)
    : CParticleEffect(device, system, texture, Blend::AlphaAdd), m_color(color)
{
}

void CConeEffect::Update(float time, float frameTime)
{
    AdvanceAll(time, frameTime);
    // An empty system restarts the emitting span, so the cone fires again once its last particle
    // retires.
    if (GetParticleCount() == 0)
        m_startTime = time;
    if (time - m_startTime < kEmittingSpan && IsDue(time, kRingInterval)) {
        m_angle += kAngleStep;
        m_ringSize = ForDetailLevel(kRingSizes);
        EmitBurst(time, m_ringSize);
    }
}

bool CConeEffect::Advance(t_particle *particle, float time, float frameTime)
{
    const float age = time - particle->birth_time;
    if (age > kFadeDelay)
        particle->fade -= frameTime;
    MoveLinear(particle, age);
    // Size follows height above the emitter: 50 units up gives size 10.
    particle->size = (particle->position[1] - GetPosition()[1]) / kHeightPerSize;
    SetAlphaFromFade(particle);
    return !IsSpent(particle);
}

void CConeEffect::Initialize(t_particle *particle, float time)
{
    const float *emitter = GetPosition();
    // Example: 1.5 s into the span gives 1.5 / 3 * 400 = 200, and 200 % 80 puts the ring 40 units
    // above the emitter.
    const int height = static_cast<int>((time - m_startTime) / kEmittingSpan * kClimb) % kHeightWrap;
    const float start[3] = {emitter[0], emitter[1] + static_cast<float>(height), emitter[2]};
    // The live count modulo the ring size spaces a ring's consecutive particles evenly around the
    // circle, and the ring's angle rotates the whole ring.
    const float angle = static_cast<float>(GetParticleCount() % m_ringSize) * kTwoPi / m_ringSize + m_angle;
    const float spread = platform::CrtRandUnit();
    float velocity[3] = {std::cos(angle) * spread, 0.0f, std::sin(angle) * spread};
    NormalizeTimes(velocity, kSpeed);
    Launch(particle, start, velocity);
    particle->size = kSize;
    particle->color = m_color;
}
