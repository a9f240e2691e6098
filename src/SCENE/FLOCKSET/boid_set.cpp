// A flock of birds: its members and their common clock.

#include "SCENE/FLOCKSET/boid_set.h"

#include "SCENE/FLOCKSET/boid.h"
#include "platform/win/crt_rand.h"

#include <algorithm>
#include <new>

namespace {

// The birds' rules.
constexpr float kSteeringRate = 10.0f;
// Avoidance reaches 500 units while following and aligning reach 1400; because RuleAvoid runs last
// in CBoid::Update, a bird within 500 of another turns away whatever the other two rules chose.
constexpr float kAvoidRadius = 500.0f;
constexpr float kFollowRadius = 1400.0f;
constexpr float kAlignRadius = 1400.0f;
constexpr float kAlignCone = 60.0f;
constexpr float kViewCone = 90.0f;
// Create draws desired speeds from minSpeed + 1 to maxSpeed, here 101 to 350.
constexpr float kBirdMaxSpeed = 350.0f;
constexpr float kBirdMinSpeed = 100.0f;

// The birds move at most 30 times a second, and never by more than 0.1 s at once:
// the steering overshoots once the rate times the step passes 1 and diverges past 2.
constexpr float kBirdUpdateInterval = 1.0f / 30.0f;
// With kSteeringRate 10, rate times this step is exactly 1, so Steer lands on the desired values
// without overshooting.
constexpr float kLongestStep = 0.1f;
// Wing-beat phases are drawn from 0 to 8.
constexpr int kPhaseRange = 8;
constexpr int kYawRange = 360;
// CrtRand() % 360 - 179 gives -179 to 180, already inside the [-180, 180] that NormalizeAngles
// keeps.
constexpr int kYawOffset = 179;
}  // namespace

// The initialiser follows t_boid_limits' field order, so reordering those fields would silently
// swap values.
CBoidSet::CBoidSet(const float boxMin[3], const float boxMax[3])
    : m_limits{{boxMin[0], boxMin[1], boxMin[2]},
               {boxMax[0], boxMax[1], boxMax[2]},
               kSteeringRate,
               kAvoidRadius,
               kFollowRadius,
               kAlignRadius,
               kAlignCone,
               kViewCone,
               kBirdMaxSpeed,
               kBirdMinSpeed}
{
}

CBoidSet::~CBoidSet()
{
    Clear();
}

void CBoidSet::Create(int count)
{
    // Needs maxSpeed at least 1 above minSpeed, or the modulo below divides by zero.
    const int speedRange = static_cast<int>(m_limits.maxSpeed - m_limits.minSpeed);
    for (int i = 0; i < count; ++i) {
        CBoid *boid = new (std::nothrow) CBoid(this);
        ASSERT(boid);
        for (int axis = 0; axis < 3; ++axis)
            boid->position[axis] =
                m_limits.boxMin[axis] + platform::CrtRandUnit() * (m_limits.boxMax[axis] - m_limits.boxMin[axis]);
        boid->desiredSpeed = m_limits.minSpeed + 1 + platform::CrtRand() % speedRange;
        boid->desiredYaw = static_cast<float>(platform::CrtRand() % kYawRange - kYawOffset);
        boid->desiredPitch = 0.0f;
        boid->phase = platform::CrtRand() * kPhaseRange / platform::kCrtRandMax;
        m_members.add_tail(boid);
    }
}

void CBoidSet::Clear()
{
    m_members.to_head();
    for (int i = m_members.num(); i > 0; --i) {
        delete m_members.copy_item();
        m_members.succ();
    }
    // Drops the pointers just deleted, leaving the list empty.
    m_members.delete_all();
}

void CBoidSet::Update(float time)
{
    if (!m_started) {
        m_started = true;
        m_lastUpdate = time;
        return;
    }
    const float elapsed = time - m_lastUpdate;
    // A negative or too small elapsed time leaves m_lastUpdate alone, so the time adds up over
    // frames until it passes 1/30 s.
    if (!(elapsed > kBirdUpdateInterval))
        return;
    const float dt = std::min(elapsed, kLongestStep);
    // Each bird's rules walk this same list through ForEachOther, and birds earlier in the list
    // have already moved by the time later ones look at them.
    m_members.push_state();
    m_members.to_head();
    for (int i = m_members.num(); i > 0; --i) {
        CBoid *boid = m_members.copy_item();
        m_members.succ();
        boid->Update(time, dt);
    }
    m_members.pop_state();
    // Set to time, not advanced by dt, so after a 2 s pause the birds move 0.1 s and the rest is
    // dropped.
    m_lastUpdate = time;
}
