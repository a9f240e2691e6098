#pragma once

#include <cstdint>

// The views of the vehicle-following camera, chosen with F1 to F4.
enum : int32_t {
    FOLLOW_ORBIT = 1,         // around the vehicle, yaw from world +z
    FOLLOW_CHASE = 2,         // around the vehicle, yaw from its heading
    FOLLOW_ORBIT_RAISED = 3,  // the orbit over a point raised above the vehicle
    FOLLOW_CHASE_RAISED = 4,  // the chase over a point raised above the vehicle
};

// How the vehicle-following camera starts, steers and which keys steer it. Keys are
// PC set-1 scan codes; angles are radians, distances world units.
struct t_follow_settings {
    int32_t mode;            // FOLLOW_*
    int32_t smoothing;       // 1: the followed points are averaged over the window
    float smoothingWindow;   // seconds
    int32_t yawLeftKey, yawRightKey;
    int32_t pitchUpKey, pitchDownKey;
    int32_t zoomInKey, zoomOutKey;
    int32_t yawReturns;      // 1: without yaw input the yaw eases back to 0
    float yawFactor, pitchFactor, zoomFactor;
    float initialYawRate, initialPitch, initialDistance;
    float minDistance, maxDistance;
    float minYaw, maxYaw;
    float minPitch, maxPitch;
};

// The one settings record every follow starts from; F1 to F4 change its mode, which
// therefore carries over from one follow to the next.
extern t_follow_settings DefaultFollowSettings;
