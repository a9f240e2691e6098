// A bird's rules and steering.

#include "SCENE/FLOCKSET/boid.h"

#include "COMMON/fast_sqrt.h"
#include "SCENE/FLOCKSET/boid_set.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kStartSpeed = 200.0f;
constexpr float kDegreesPerRadian = 57.29577951308232f;
constexpr float kFullTurn = 360.0f;
constexpr float kHalfTurn = 180.0f;
constexpr float kQuarterTurn = 90.0f;
// A follower flies this much faster than the bird it follows; an avoider up to this
// much slower than the bird it avoids.
constexpr float kFollowSpeedGain = 150.0f;
constexpr float kAvoidSpeedDrop = 150.0f;
// Distances and depths nearer 0 than this are taken as this, so that the angles
// toward a coinciding or level neighbour stay finite.
constexpr float kSmallestDistance = 0.001f;
constexpr float kSmallestDepth = 0.001f;

float Degrees(float radians)
{
    return radians * kDegreesPerRadian;
}

float Radians(float degrees)
{
    return degrees / kDegreesPerRadian;
}

// Into [-180, 180] by whole turns.
float WrapYaw(float yaw)
{
    yaw = std::fmod(yaw, kFullTurn);
    if (yaw > kHalfTurn)
        yaw -= kFullTurn;
    else if (yaw < -kHalfTurn)
        yaw += kFullTurn;
    return yaw;
}

// Calls visit for every bird of the set but self, in list order.
template <typename Visit>
void ForEachOther(CBoidSet *set, const CBoid *self, Visit visit)
{
    TGList<CBoid *> &members = set->GetMembers();
    members.push_state();
    members.to_head();
    for (int i = members.num(); i > 0; --i) {
        CBoid *other = members.copy_item();
        members.succ();
        if (other != self)
            visit(*other);
    }
    members.pop_state();
}

}  // namespace

CBoid::CBoid(CBoidSet *owner) : speed(kStartSpeed), desiredSpeed(kStartSpeed), m_owner(owner) {}

void CBoid::Update(float, float dt)
{
    RuleFollow();
    RuleAlign();
    RuleAvoid();
    Move(dt);
}

void CBoid::GetVelocity(float velocity[3]) const
{
    velocity[1] = std::sin(Radians(pitch)) * speed;
    // Rounding may leave speed² a hair below vy².
    const float horizontal = std::sqrt(std::max(0.0f, speed * speed - velocity[1] * velocity[1]));
    velocity[0] = std::sin(Radians(yaw)) * horizontal;
    velocity[2] = std::cos(Radians(yaw)) * horizontal;
}

// The rules see the plain difference between two birds: wrapped into the box as a
// point, every vertical difference would leave the thin box and put each neighbour
// out of reach.
CBoid::t_sight CBoid::Look(const CBoid &other) const
{
    const float d[3] = {other.position[0] - position[0], other.position[1] - position[1],
                        other.position[2] - position[2]};
    t_sight sight;
    sight.distance = FastSqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const float distance = std::max(sight.distance, kSmallestDistance);
    // The fast root may come out a little short of |d.y|.
    sight.pitch = Degrees(std::asin(std::clamp(d[1] / distance, -1.0f, 1.0f)));
    const float depth = std::fabs(d[2]) < kSmallestDepth ? kSmallestDepth : d[2];
    sight.yaw = Degrees(std::atan(d[0] / depth));
    // atan sees only the front half; a bird straight behind (x 0) is half a turn round.
    if (depth < 0.0f)
        sight.yaw += d[0] >= 0.0f ? kHalfTurn : -kHalfTurn;
    sight.relativeYaw = sight.yaw - yaw;
    sight.relativePitch = sight.pitch - pitch;
    NormalizeAngles(&sight.relativeYaw, &sight.relativePitch);
    return sight;
}

void CBoid::RuleFollow()
{
    const t_boid_limits &limits = m_owner->GetLimits();
    float nearest = limits.followRadius;
    ForEachOther(m_owner, this, [&](const CBoid &other) {
        const t_sight sight = Look(other);
        if (sight.distance >= nearest || std::fabs(sight.relativeYaw) > limits.viewCone ||
            std::fabs(sight.relativePitch) > limits.viewCone)
            return;
        nearest = sight.distance;
        desiredYaw = sight.yaw;
        desiredPitch = sight.pitch;
        desiredSpeed = std::min(other.speed + kFollowSpeedGain, limits.maxSpeed);
    });
}

void CBoid::RuleAlign()
{
    const t_boid_limits &limits = m_owner->GetLimits();
    int count = 0;
    float speedSum = 0.0f;
    float yawSum = 0.0f;
    float pitchSum = 0.0f;
    ForEachOther(m_owner, this, [&](const CBoid &other) {
        if (Look(other).distance >= limits.alignRadius)
            return;
        float yawDifference = other.yaw - yaw;
        float pitchDifference = other.pitch - pitch;
        NormalizeAngles(&yawDifference, &pitchDifference);
        if (std::fabs(yawDifference) > limits.alignCone || std::fabs(pitchDifference) > limits.alignCone)
            return;
        float otherYaw = other.yaw;
        float otherPitch = other.pitch;
        NormalizeAngles(&otherYaw, &otherPitch);
        ++count;
        speedSum += other.speed;
        yawSum += otherYaw;
        pitchSum += otherPitch;
    });
    if (count == 0)
        return;
    desiredSpeed = speedSum / count;
    desiredYaw = yawSum / count;
    desiredPitch = pitchSum / count;
}

void CBoid::RuleAvoid()
{
    const t_boid_limits &limits = m_owner->GetLimits();
    float nearest = limits.avoidRadius;
    ForEachOther(m_owner, this, [&](const CBoid &other) {
        const t_sight sight = Look(other);
        if (sight.distance >= nearest)
            return;
        nearest = sight.distance;
        // Turn away by up to a quarter turn, the less the nearer the other bird is.
        const float share = sight.distance / limits.avoidRadius;
        const float a = sight.relativeYaw;
        const float b = sight.relativePitch;
        desiredYaw = yaw + share * (a >= 0.0f ? a - kQuarterTurn : a + kQuarterTurn);
        desiredPitch = pitch + share * (b >= 0.0f ? b - kQuarterTurn : b + kQuarterTurn);
        desiredSpeed = std::max(other.speed - share * kAvoidSpeedDrop, limits.minSpeed);
    });
}

void CBoid::WrapIntoBox(float point[3]) const
{
    const t_boid_limits &limits = m_owner->GetLimits();
    for (int axis = 0; axis < 3; ++axis) {
        if (point[axis] > limits.boxMax[axis])
            point[axis] = limits.boxMin[axis];
        else if (point[axis] < limits.boxMin[axis])
            point[axis] = limits.boxMax[axis];
    }
}

void CBoid::Move(float dt)
{
    Steer(dt);
    float velocity[3];
    GetVelocity(velocity);
    for (int axis = 0; axis < 3; ++axis)
        position[axis] += velocity[axis] * dt;
    WrapIntoBox(position);
}

void CBoid::NormalizeAngles(float *yaw, float *pitch)
{
    *yaw = WrapYaw(*yaw);
    if (*pitch > kQuarterTurn)
        *pitch -= kQuarterTurn * std::ceil((*pitch - kQuarterTurn) / kQuarterTurn);
    else if (*pitch < -kQuarterTurn)
        *pitch += kQuarterTurn * std::ceil((-kQuarterTurn - *pitch) / kQuarterTurn);
}

void CBoid::Steer(float dt)
{
    NormalizeAngles(&desiredYaw, &desiredPitch);
    const float rate = m_owner->GetLimits().steeringRate * dt;
    speed += rate * (desiredSpeed - speed);
    yaw = WrapYaw(yaw + rate * WrapYaw(desiredYaw - yaw));
    pitch += rate * (desiredPitch - pitch);
}
