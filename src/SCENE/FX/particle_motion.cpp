/*
 * Shared helpers for the effect kinds' emission and motion. Initialize picks a velocity with
 * RandomTilt, RandomConeVelocity or NormalizeTimes and stores it with Launch. Advance then
 * rebuilds the position from those start values with MoveLinear, lowers fade or alpha, and asks
 * IsSpent. Because MoveLinear reads only start_position and start_velocity, Launch must have run
 * first. ForDetailLevel chooses burst sizes from the program's detail setting.
 */
#include "SCENE/FX/particle_motion.h"

#include "COMMON/fast_sqrt.h"
#include "DEVICE/particle_system.h"
#include "OS/app_services.h"
#include "platform/win/crt_rand.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMaxTilt = 0.7853982f;  // 45 degrees
constexpr float kShortestNormalized = 0.00001f;
constexpr float kOpaque = 255.0f;
constexpr int kHighestDetail = 4;

}  // namespace

float RandomTilt(float horizontal, float velocity[3])
{
    // A random unit scaled by kMaxTilt. For example, at phi = 45 degrees with horizontal 15, the
    // horizontal speed is 15 x 0.707, about 10.6, and the function returns 0.707.
    const float phi = platform::CrtRandUnit() * kMaxTilt;
    const float theta = platform::CrtRandUnit() * kTwoPi;
    velocity[0] = std::cos(theta) * std::sin(phi) * horizontal;
    velocity[2] = std::sin(theta) * std::sin(phi) * horizontal;
    return std::cos(phi);
}

void RandomConeVelocity(float horizontal, float vertical, float velocity[3])
{
    const float cosPhi = RandomTilt(horizontal, velocity);
    // A wider tilt also lowers the climb. With phi = 45 degrees, a random 0.5 and vertical 200, y
    // is 0.707 x 0.5 x 200, about 70.7.
    velocity[1] = cosPhi * platform::CrtRandUnit() * vertical;
}

void NormalizeTimes(float vector[3], float factor)
{
    const float length = FastSqrt(vector[0] * vector[0] + vector[1] * vector[1] + vector[2] * vector[2]);
    // A shorter vector is not divided, only multiplied by factor, so a zero vector stays zero
    // rather than dividing by zero.
    const float scale = length >= kShortestNormalized ? factor / length : factor;
    for (int i = 0; i < 3; ++i)
        vector[i] *= scale;
}

void Launch(t_particle *particle, const float position[3], const float velocity[3])
{
    for (int i = 0; i < 3; ++i) {
        // The start copies are what MoveLinear reads, so positions are recomputed from age each
        // frame and are never summed from frame times.
        particle->position[i] = particle->start_position[i] = position[i];
        particle->velocity[i] = particle->start_velocity[i] = velocity[i];
    }
}

void MoveLinear(t_particle *particle, float age, float speedFactor)
{
    for (int i = 0; i < 3; ++i)
        particle->position[i] = particle->start_position[i] + particle->start_velocity[i] * age * speedFactor;
}

void SetAlphaFromFade(t_particle *particle)
{
    // Fade 0.5 gives 127.5, truncated to 127. Fade above 1 clamps to 255 and negative fade clamps
    // to 0.
    const int alpha = static_cast<int>(std::clamp(particle->fade * kOpaque, 0.0f, kOpaque));
    particle->color = (particle->color & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24);
}

int FadeAlpha(t_particle *particle, float amount)
{
    // Works on the current top byte. Alpha 160 lowered by 1.6 gives 158.4, truncated to 158. The
    // result is returned so a caller can retire the particle at 0.
    const int alpha = std::max(0, static_cast<int>(static_cast<float>(particle->color >> 24) - amount));
    particle->color = (particle->color & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24);
    return alpha;
}

bool IsSpent(const t_particle *particle)
{
    return particle->fade <= 0.0f || particle->position[1] < 0.0f;
}

int ForDetailLevel(const int (&byLevel)[5])
{
    // Out-of-range detail levels pick the first or last entry instead of reading outside the
    // table.
    return byLevel[std::clamp(g_AppServices->GetDetailLevel(), 0, kHighestDetail)];
}
