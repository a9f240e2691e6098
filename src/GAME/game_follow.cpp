// The vehicle-following camera of CGameCampaign: its settings, its steering by keys,
// wheel and screen edges, the smoothing of the followed points and its four views.

#include "GAME/game_campaign.h"

#include "MAIN/app_input.h"
#include "MAIN/application.h"

#include "COMMON/vector3.h"
#include "INPUT/input_event.h"

#include <algorithm>
#include <cmath>

t_follow_settings DefaultFollowSettings = {
    FOLLOW_CHASE,
    0,             // smoothing off
    1.0f,          // smoothing window
    SCAN_LEFT,     // numeric pad 4: yaw left
    SCAN_RIGHT,    // numeric pad 6: yaw right
    SCAN_UP,       // numeric pad 8: pitch up
    SCAN_DOWN,     // numeric pad 2: pitch down
    SCAN_PAGEDOWN, // numeric pad 3: zoom in
    SCAN_PAGEUP,   // numeric pad 9: zoom out
    0,             // the yaw stays where it was left
    5.0f, 1.0f, 1.0f,
    0.0f, 0.5f, 1000.0f,
    200.0f, 2000.0f,
    -2.0e11f, 2.0e11f,
    -2.0e21f, 2.0e21f,
};

namespace {

// Rates the keys set while held.
constexpr float kKeyYawRate = 0.7f;
constexpr float kKeyPitchRate = 0.4f;
constexpr float kKeyZoomRate = 200.0f;
// A pointer within these bands of the virtual screen's edges steers the view.
constexpr int kLeftEdge = 9, kRightEdge = 1015, kTopEdge = 9, kBottomEdge = 759;
constexpr float kEdgeYawRate = 0.35f;
constexpr float kEdgePitchRate = 0.4f;
// A wheel notch moves the camera this far.
constexpr float kWheelStep = 100.0f;
// The speed the yaw returns to 0 at, times the yaw factor.
constexpr float kYawReturnRate = 0.7f;
// The views keep the pitch within this of the vertical and the distance above 1.
constexpr float kPitchLimit = 1.52f;
constexpr float kShortestDistance = 1.0f;
// No smoothing history is older than this.
constexpr float kUnsetTime = -2.0e21f;
// The chase frame takes another reference than the vertical for an axis closer to it
// than this, and gives up for an axis of no length.
constexpr float kParallelLimit = 0.001f;
constexpr float kFlatFrame = 0.0001f;

float Clamp(float value, float low, float high)
{
    return std::min(std::max(value, low), high);
}

// The view direction: +z turned about the vertical by yaw (towards +x), then tilted
// down by pitch.
void ViewDirection(float yaw, float pitch, float direction[3])
{
    direction[0] = std::sin(yaw) * std::cos(pitch);
    direction[1] = -std::sin(pitch);
    direction[2] = std::cos(yaw) * std::cos(pitch);
}

// The frame a chase view turns in: side, up and forward (along the vehicle's axis);
// the world's axes when the axis has no length.
void ChaseFrame(const float axis[3], float frame[3][3])
{
    float *side = frame[0], *up = frame[1], *forward = frame[2];
    for (int k = 0; k < 3; ++k)
        forward[k] = axis[k];
    NormaliseIfLongEnough(forward);
    const float vertical[3] = {0.0f, 1.0f, 0.0f}, reference[3] = {1.0f, 0.0f, 0.0f};
    Cross3(side, vertical, forward);
    if (std::fabs(side[0]) < kParallelLimit && std::fabs(side[1]) < kParallelLimit &&
        std::fabs(side[2]) < kParallelLimit)
        Cross3(side, reference, forward);
    NormaliseIfLongEnough(side);
    Cross3(up, forward, side);
    NormaliseIfLongEnough(up);
    const float determinant = side[0] * (up[1] * forward[2] - up[2] * forward[1]) -
                              side[1] * (up[0] * forward[2] - up[2] * forward[0]) +
                              side[2] * (up[0] * forward[1] - up[1] * forward[0]);
    if (determinant <= kFlatFrame)
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                frame[i][k] = i == k ? 1.0f : 0.0f;
}

// Clamps the pose in place and answers the view direction, in the frame when given.
void PoseDirection(float *distance, float *pitch, float yaw, const float (*frame)[3], float direction[3])
{
    *pitch = Clamp(*pitch, -kPitchLimit, kPitchLimit);
    *distance = std::max(*distance, kShortestDistance);
    float local[3];
    ViewDirection(yaw, *pitch, local);
    for (int k = 0; k < 3; ++k)
        direction[k] = frame ? local[0] * frame[0][k] + local[1] * frame[1][k] + local[2] * frame[2][k] : local[k];
}

// target = point + (0, height, 0); eye = point - distance x direction - (0, height, 0),
// which the raised views keep at height 0 or above.
void PlaceView(const float point[3], float height, bool raised, float distance, const float direction[3],
               float eye[3], float target[3])
{
    const float lift[3] = {0.0f, height, 0.0f};
    for (int k = 0; k < 3; ++k) {
        target[k] = point[k] + lift[k];
        eye[k] = point[k] - distance * direction[k] - lift[k];
    }
    if (raised)
        eye[1] = std::max(eye[1], 0.0f);
}

}  // namespace

void CGameCampaign::FollowVehicle(CRailwayVehicle *vehicle)
{
    m_followTarget = vehicle;
    // While a level follows a train, F1 to F4 switch its views, not the application's.
    if (IsLevelPlay())
        g_App->Hotkeys().SetFollowingTrain(vehicle != nullptr);
    if (!vehicle) {
        g_App->Modules().EnableCameraControl(1);
        return;
    }
    g_App->Modules().EnableCameraControl(0);
    StartFollow(g_App->GameTime(), &DefaultFollowSettings);
}

void CGameCampaign::StartFollow(float time, const t_follow_settings *settings)
{
    m_settings = settings ? *settings : DefaultFollowSettings;
    ResetSmoothing(m_settings.smoothingWindow);
    SetSmoothing(m_settings.smoothing);
    m_follow.lastUpdate = time;
    m_follow.zoomRate = 0.0f;
    m_follow.yaw = 0.0f;
    m_follow.distance = m_settings.initialDistance;
    m_follow.yawRate = m_settings.initialYawRate;
    m_follow.pitchRate = 0.0f;
    m_follow.pitch = m_settings.initialPitch;
}

void CGameCampaign::ResetSmoothing(float window)
{
    for (int i = 0; i < kRingSize; ++i)
        m_ringA[i].time = m_ringB[i].time = kUnsetTime;
    m_ringIndex = 0;
    m_smoothingWindow = window;
    m_smoothing = 1;
}

int CGameCampaign::SetSmoothing(int on)
{
    const int previous = m_smoothing;
    m_smoothing = on;
    return previous;
}

void CGameCampaign::SmoothFollowPoints(float time, const float position[3], const float axis[3],
                                       float smoothedPosition[3], float smoothedAxis[3])
{
    if (!m_smoothing) {
        for (int k = 0; k < 3; ++k) {
            smoothedPosition[k] = position[k];
            smoothedAxis[k] = axis[k];
        }
        return;
    }
    m_ringA[m_ringIndex] = {{position[0], position[1], position[2]}, time};
    m_ringB[m_ringIndex] = {{axis[0], axis[1], axis[2]}, time};
    float sumA[3] = {}, sumB[3] = {};
    int count = 0;
    for (int i = 0; i < kRingSize; ++i) {
        if (m_ringA[i].time < time - m_smoothingWindow)
            continue;
        for (int k = 0; k < 3; ++k) {
            sumA[k] += m_ringA[i].point[k];
            sumB[k] += m_ringB[i].point[k];
        }
        ++count;
    }
    for (int k = 0; k < 3; ++k) {
        smoothedPosition[k] = sumA[k] / static_cast<float>(count);
        smoothedAxis[k] = sumB[k] / static_cast<float>(count);
    }
    m_ringIndex = (m_ringIndex + 1) % kRingSize;
}

void CGameCampaign::FollowKeys(const t_input_event &input)
{
    if (input.type == INPUT_WHEEL) {
        const float step = static_cast<float>(input.wheel) * kWheelStep;
        m_follow.distance += g_App->Config().reverse_wheel ? step : -step;
        return;
    }
    if (input.type != INPUT_KEYDOWN && input.type != INPUT_KEYUP)
        return;
    struct t_key_rate {
        int32_t key;
        float *rate;
        float value;
    };
    const t_key_rate keys[] = {
        {m_settings.yawLeftKey, &m_follow.yawRate, -kKeyYawRate},
        {m_settings.yawRightKey, &m_follow.yawRate, kKeyYawRate},
        {m_settings.pitchUpKey, &m_follow.pitchRate, kKeyPitchRate},
        {m_settings.pitchDownKey, &m_follow.pitchRate, -kKeyPitchRate},
        {m_settings.zoomInKey, &m_follow.zoomRate, -kKeyZoomRate},
        {m_settings.zoomOutKey, &m_follow.zoomRate, kKeyZoomRate},
    };
    for (const t_key_rate &key : keys)
        if (input.scan == key.key)
            *key.rate = input.type == INPUT_KEYDOWN ? key.value : 0.0f;
}

void CGameCampaign::FollowUpdate(float time, const float position[3], const float axis[3], float height)
{
    // A pointer at a screen edge steers; away from the edges the keys do.
    const int x = g_App->Input().MouseX(), y = g_App->Input().MouseY();
    const float edgeYaw = x <= kLeftEdge ? -kEdgeYawRate : x >= kRightEdge ? kEdgeYawRate : 0.0f;
    const float edgePitch = y <= kTopEdge ? kEdgePitchRate : y >= kBottomEdge ? -kEdgePitchRate : 0.0f;
    const float yawRate = edgeYaw != 0.0f ? edgeYaw : m_follow.yawRate;
    const float pitchRate = edgePitch != 0.0f ? edgePitch : m_follow.pitchRate;
    const float dt = time - m_follow.lastUpdate;

    m_follow.distance += m_follow.distance / (2.0f * m_settings.minDistance) * m_follow.zoomRate *
                         m_settings.zoomFactor * dt;
    m_follow.distance = Clamp(m_follow.distance, m_settings.minDistance, m_settings.maxDistance);
    if (m_settings.yawReturns && yawRate == 0.0f) {
        const float back = m_settings.yawFactor * dt * kYawReturnRate;
        m_follow.yaw = std::fabs(m_follow.yaw) < back ? 0.0f : m_follow.yaw - std::copysign(back, m_follow.yaw);
    }
    m_follow.yaw = Clamp(m_follow.yaw + m_settings.yawFactor * yawRate * dt, m_settings.minYaw, m_settings.maxYaw);
    m_follow.pitch =
        Clamp(m_follow.pitch + m_settings.pitchFactor * pitchRate * dt, m_settings.minPitch, m_settings.maxPitch);

    float eye[3], target[3];
    FollowView(time, position, axis, height, eye, target);
    g_App->Camera().GetCamera().LookAt(eye, target, 0.0f);
    m_follow.lastUpdate = time;
}

void CGameCampaign::FollowView(float time, const float position[3], const float axis[3], float height, float eye[3],
                               float target[3])
{
    float *distance = &m_follow.distance, *yaw = &m_follow.yaw, *pitch = &m_follow.pitch;
    switch (m_settings.mode) {
    case FOLLOW_ORBIT:
        FollowOrbit(time, position, distance, yaw, pitch, eye, target);
        break;
    case FOLLOW_CHASE:
        FollowChase(time, position, axis, distance, yaw, pitch, eye, target);
        break;
    case FOLLOW_ORBIT_RAISED:
        FollowOrbitRaised(time, position, height, distance, yaw, pitch, eye, target);
        break;
    default:
        FollowChaseRaised(time, position, axis, height, distance, yaw, pitch, eye, target);
        break;
    }
}

void CGameCampaign::FollowOrbit(float time, const float position[3], float *distance, float *yaw, float *pitch,
                                float eye[3], float target[3])
{
    OrbitView(time, position, 0.0f, false, distance, yaw, pitch, eye, target);
}

void CGameCampaign::FollowChase(float time, const float position[3], const float axis[3], float *distance,
                                float *yaw, float *pitch, float eye[3], float target[3])
{
    ChaseView(time, position, axis, 0.0f, false, distance, yaw, pitch, eye, target);
}

void CGameCampaign::FollowOrbitRaised(float time, const float position[3], float height, float *distance,
                                      float *yaw, float *pitch, float eye[3], float target[3])
{
    OrbitView(time, position, height, true, distance, yaw, pitch, eye, target);
}

void CGameCampaign::FollowChaseRaised(float time, const float position[3], const float axis[3], float height,
                                      float *distance, float *yaw, float *pitch, float eye[3], float target[3])
{
    ChaseView(time, position, axis, height, true, distance, yaw, pitch, eye, target);
}

void CGameCampaign::OrbitView(float time, const float position[3], float height, bool raised, float *distance,
                              float *yaw, float *pitch, float eye[3], float target[3])
{
    const float none[3] = {0.0f, 0.0f, 0.0f};
    float point[3], unused[3], direction[3];
    SmoothFollowPoints(time, position, none, point, unused);
    PoseDirection(distance, pitch, *yaw, nullptr, direction);
    PlaceView(point, height, raised, *distance, direction, eye, target);
}

void CGameCampaign::ChaseView(float time, const float position[3], const float axis[3], float height, bool raised,
                              float *distance, float *yaw, float *pitch, float eye[3], float target[3])
{
    float point[3], smoothedAxis[3], frame[3][3], direction[3];
    SmoothFollowPoints(time, position, axis, point, smoothedAxis);
    ChaseFrame(smoothedAxis, frame);
    PoseDirection(distance, pitch, *yaw, frame, direction);
    PlaceView(point, height, raised, *distance, direction, eye, target);
}
