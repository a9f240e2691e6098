#pragma once

#include "COMMON/root_object.h"

#include <cstdint>

class CBoidSet;

// One bird of a flock. It steers by three rules toward a desired speed and heading:
// follow the nearest bird ahead, align with birds flying alike, avoid the nearest bird
// too close, each later rule overriding an earlier one that found a neighbour. Angles
// are degrees: yaw about the vertical (0 along +z, 90 along +x), pitch up from the
// horizontal.
class CBoid : public CRootObject {
public:
    // At the set's start values: at rest at the origin, speed 200, yaw and pitch 0.
    explicit CBoid(CBoidSet *owner);

    // The three rules, then Move(dt).
    virtual void Update(float time, float dt);
    // The velocity of the speed along yaw and pitch.
    virtual void GetVelocity(float velocity[3]) const;
    // Each rule sets the desired speed, yaw and pitch when it finds a neighbour.
    virtual void RuleFollow();
    virtual void RuleAlign();
    virtual void RuleAvoid();
    // A point beyond the set's box on one side of an axis comes back on the other.
    virtual void WrapIntoBox(float point[3]) const;
    // Steer(dt), then one step along the velocity, wrapped into the box.
    virtual void Move(float dt);
    // Yaw into [-180, 180] by whole turns; pitch into [-90, 90] by steps of 90.
    static void NormalizeAngles(float *yaw, float *pitch);
    // Speed, yaw and pitch move toward the desired ones at the set's steering rate;
    // yaw turns the short way round and stays in [-180, 180].
    virtual void Steer(float dt);

    float position[3] = {0.0f, 0.0f, 0.0f};
    int32_t phase = 0;  // first mesh of the wing beat
    float speed;
    float yaw = 0.0f;
    float pitch = 0.0f;
    float desiredSpeed;
    float desiredYaw = 0.0f;
    float desiredPitch = 0.0f;

private:
    // Where another bird is seen from this one.
    struct t_sight {
        float distance;
        float yaw, pitch;                  // absolute angles toward it
        float relativeYaw, relativePitch;  // the same against the own heading
    };
    t_sight Look(const CBoid &other) const;

    CBoidSet *m_owner;
};
