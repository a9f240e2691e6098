#pragma once

#include "COMMON/root_object.h"
#include "COMMON/tglist.h"

class CBoid;

// The rules' parameters; distances in world units, speeds per second, angles in degrees.
struct t_boid_limits {
    float boxMin[3];
    float boxMax[3];
    float steeringRate;  // per second, toward the desired speed and angles
    float avoidRadius;
    float followRadius;
    float alignRadius;
    float alignCone;  // half-angle in yaw and pitch within which birds fly alike
    float viewCone;   // half-angle in yaw and pitch within which a bird is seen ahead
    float maxSpeed;
    float minSpeed;
};

// A flock of birds in a box: owns its members and advances them together, at most 30
// times a second.
class CBoidSet : public CRootObject {
public:
    // An empty flock in the box, with the birds' rule parameters.
    CBoidSet(const float boxMin[3], const float boxMax[3]);
    // Deletes every member.
    ~CBoidSet() override;
    CBoidSet(const CBoidSet &) = delete;
    CBoidSet &operator=(const CBoidSet &) = delete;

    // Appends count birds at random places in the box, each with a random desired
    // speed and yaw and a random wing-beat phase.
    virtual void Create(int count);
    // Deletes every member.
    virtual void Clear();
    // Advances every bird to the game time. The first call only starts the clock;
    // later ones move the birds once more than 1/30 s has passed, by that time but at
    // most 0.1 s, so that a long pause never throws the steering off.
    virtual void Update(float time);

    const t_boid_limits &GetLimits() const { return m_limits; }
    TGList<CBoid *> &GetMembers() { return m_members; }

private:
    TGList<CBoid *> m_members;
    t_boid_limits m_limits;
    float m_lastUpdate = 0.0f;
    bool m_started = false;
};
