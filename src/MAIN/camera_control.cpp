/*
 * Moves the application's free camera. The event handlers only record which motions run (held-key
 * counts, screen-edge directions, drag flags and their start times), and CameraAnimation, called
 * each frame, turns them into position changes scaled by the game time since the last frame, with
 * ClampCamera bounding each result. Linear and orbit speeds grow with holding time for half a
 * second, then stay at a top speed. Key orbit and rotation drag share one yaw, pitch, distance and
 * target, which TakeOrbitFromCamera reads from the current view. After a wheel or vertical move,
 * height keeping eases the camera back to the stored height above the ground.
 */
#include "MAIN/camera_control.h"

#include "MAIN/app_scene.h"
#include "MAIN/application.h"

#include "INPUT/input.h"
#include "INPUT/input_event.h"

#include <algorithm>
#include <cmath>

namespace {

// The ramps reach their tops exactly at kRampTime (3000 * 0.5 = 1500, 6 * 0.5 = 3), so the speed
// never jumps.
constexpr float kRampTime = 0.5f;
constexpr float kLinearRamp = 3000.0f;   // units a second per second of holding
constexpr float kLinearTop = 1500.0f;    // units a second
constexpr float kOrbitRamp = 6.0f;       // radians a second per second
constexpr float kOrbitTop = 3.0f;
constexpr float kWheelStep = 150.0f;
constexpr float kLowestGround = 5.0f;
constexpr float kHeightEasing = 3.0f;
constexpr float kHeightSnap = 0.1f;
constexpr float kRotationPerPixel = 0.01f;
// Pitch limits in radians: the first bounds the orbit taken from the camera, and the other two
// bound the pitch during a rotation drag.
constexpr float kKeyOrbitPitchLimit = 1.5358897f;
constexpr float kRotationPitchLowest = -1.4835f;
constexpr float kRotationPitchHighest = -0.24175f;
// Pan units per pointer pixel grow with height; at a height of 600 the factor is 600 / 300 *
// 1.3333, about 2.67, and below about 225 the max with 1 holds it at 1.
constexpr float kPanHeightScale = 1.0f / 300.0f * 1.3333f;
constexpr float kMapLimit = 4096.0f;
constexpr float kHighest = 2700.0f;
constexpr float kFloorAboveTerrain = 150.0f;
constexpr float kClearancePlay = 150.0f;
constexpr float kClearanceEditor = 100.0f;
constexpr float kLowest = 155.0f;
constexpr float kOrbitFallbackDistance = 1000.0f;
constexpr float kOrbitRayLength = 99999.0f;
// Pointer positions in pixels: x at most 5 or above 1017, and y at most 5 or at least 762, count
// as touching an edge.
constexpr int kEdgeLow = 5;
constexpr int kEdgeRight = 1017;
constexpr int kEdgeBottom = 762;
// Bit values, compared both with an event's button and with the mouse's button mask.
constexpr int kButtonLeft = 1, kButtonRight = 2, kButtonMiddle = 4;

// For example, a linear motion held for 0.25 s runs at 3000 * 0.25 = 750 units a second.
float Ramp(float held, float ramp, float top)
{
    return held < kRampTime ? ramp * held : top;
}

}  // namespace

CCameraControl::CCameraControl(CApplication &app) : m_app(app)
{
    // The camera starts 1000 up and 1000 back along -z, looking at the origin.
    const float eye[3] = {0.0f, 1000.0f, -1000.0f};
    const float target[3] = {0.0f, 0.0f, 0.0f};
    m_camera.LookAt(eye, target, 0.0f);
}

// MOTION_NONE gives null, so the key-up of a key that started nothing changes no motion.
CCameraControl::t_motion *CCameraControl::MotionOf(int kind)
{
    switch (kind) {
    case MOTION_SIDEWAYS:
        return &m_sideways;
    case MOTION_FORWARD:
        return &m_forward;
    case MOTION_VERTICAL:
        return &m_vertical;
    case MOTION_ORBIT:
        return &m_orbit;
    default:
        return nullptr;
    }
}

int CCameraControl::RotationButton() const
{
    // swap_mouse_buttons exchanges the rotation and pan buttons.
    return m_app.Config().swap_mouse_buttons ? kButtonRight : kButtonMiddle;
}

int CCameraControl::PanButton() const
{
    return m_app.Config().swap_mouse_buttons ? kButtonMiddle : kButtonRight;
}

float CCameraControl::Ground(float x, float z)
{
    IAppScene *scene = m_app.Modules().GetScene();
    // Never lower than 5, and 5 when there is no scene.
    return std::max(scene ? scene->GetTerrainHeight(x, z) : 0.0f, kLowestGround);
}

void CCameraControl::SetHeightAboveGround(float height, float time)
{
    m_heightAboveGround = height;
    m_heightTime = time;
    m_keepHeight = true;
}

void CCameraControl::StartMotion(t_motion &motion, int direction, float time)
{
    // Start and last both take the current time, so the ramp restarts and the first step covers no
    // time.
    motion.direction = direction;
    motion.start = time;
    motion.last = time;
}

void CCameraControl::StartKeyMotion(int scan, int kind, int direction, float time)
{
    t_motion *motion = MotionOf(kind);
    // A second key on the same motion raises the count, takes over the direction and restarts the
    // ramp.
    ++motion->keys;
    m_keyMotion[scan & 255] = static_cast<unsigned char>(kind);
    StartMotion(*motion, direction, time);
}

// A key-up lowers only the motion its own key-down started, so a key pressed before the
// window had the focus leaves every count at 0.
void CCameraControl::StopKeyMotion(int scan)
{
    t_motion *motion = MotionOf(m_keyMotion[scan & 255]);
    m_keyMotion[scan & 255] = MOTION_NONE;
    if (motion && motion->keys > 0)
        --motion->keys;
}

void CCameraControl::StartEdge(t_motion &motion, int direction, float time)
{
    // Only a change of edge restarts the ramp; leaving the edge sets it to 0 and ends the motion
    // unless keys still hold it.
    if (motion.edge != direction) {
        motion.edge = direction;
        StartMotion(motion, direction, time);
    }
}

void CCameraControl::TakeOrbitFromCamera()
{
    float eye[3], direction[3];
    m_camera.GetPosition(eye);
    m_camera.GetDirection(direction);
    // Yaw 0 looks along +z; PlaceOnOrbit uses the same angles, so it puts the eye back where it
    // was.
    m_yaw = std::atan2(direction[0], direction[2]);
    // The vertical part is clamped to -1..1 so that rounding cannot push asin outside its domain.
    m_pitch = std::clamp(std::asin(std::clamp(direction[1], -1.0f, 1.0f)), -kKeyOrbitPitchLimit, kKeyOrbitPitchLimit);
    m_orbitDistance = kOrbitFallbackDistance;
    IAppScene *scene = m_app.Modules().GetScene();
    const float end[3] = {eye[0] + direction[0] * kOrbitRayLength, eye[1] + direction[1] * kOrbitRayLength,
                          eye[2] + direction[2] * kOrbitRayLength};
    float hit[3];
    // The orbit pivots on the terrain point under the view, or on a point 1000 ahead when there is
    // no scene or the 99999-unit ray misses.
    if (scene && scene->HitTerrain(eye, end, hit))
        m_orbitDistance = std::sqrt((hit[0] - eye[0]) * (hit[0] - eye[0]) + (hit[1] - eye[1]) * (hit[1] - eye[1]) +
                                    (hit[2] - eye[2]) * (hit[2] - eye[2]));
    for (int i = 0; i < 3; ++i)
        m_target[i] = eye[i] + direction[i] * m_orbitDistance;
}

void CCameraControl::CameraKeyControl(const t_input_event &event, float time)
{
    // Hotkeys see every event, including key-ups and wheel turns, before any camera check.
    m_app.Hotkeys().HandleHotkeys(event);
    const uint32_t type = event.type & 0xFFFF;
    if (type == INPUT_WHEEL) {
        Wheel(event, time);
        return;
    }
    if (type == INPUT_KEYUP) {
        StopKeyMotion(event.scan);
        m_app.Hotkeys().HandleDeveloperKeys(event);
        return;
    }
    if (type != INPUT_KEYDOWN)
        return;
    const bool shift = m_app.Input().IsShiftDown();
    // Key sequences are checked even while the camera is locked or disabled.
    m_app.Hotkeys().CheckKeySequence(event.scan);
    CModuleHost &modules = m_app.Modules();
    if (modules.IsCameraLocked() || !modules.IsCameraControlEnabled())
        return;
    // A running edge motion blocks new arrow and Page key motions; only Shift+arrow orbit can
    // still start.
    const bool edgeMotion = m_sideways.edge != 0 || m_forward.edge != 0;
    switch (event.scan) {
    case SCAN_LEFT:
    case SCAN_RIGHT: {
        const int direction = event.scan == SCAN_LEFT ? -1 : 1;
        // Shift+arrow without a scene view starts nothing.
        if (!shift && !edgeMotion) {
            StartKeyMotion(event.scan, MOTION_SIDEWAYS, direction, time);
        } else if (shift && m_app.Loop().GetSceneView()) {
            TakeOrbitFromCamera();
            StartKeyMotion(event.scan, MOTION_ORBIT, direction, time);
        }
        break;
    }
    case SCAN_UP:
    case SCAN_DOWN:
        if (!edgeMotion)
            StartKeyMotion(event.scan, MOTION_FORWARD, event.scan == SCAN_UP ? 1 : -1, time);
        break;
    case SCAN_PAGEUP:
    case SCAN_PAGEDOWN:
        if (!edgeMotion)
            StartKeyMotion(event.scan, MOTION_VERTICAL, event.scan == SCAN_PAGEUP ? 1 : -1, time);
        break;
    default:
        break;
    }
}

void CCameraControl::Wheel(const t_input_event &event, float time)
{
    int x = 0, y = 0, buttons = 0;
    if (CInput *input = m_app.GetInput())
        input->GetMouse(&x, &y, &buttons);
    // With the pan button held, the wheel becomes a game event instead of moving the camera; a
    // negative turn sends WHEEL_DOWN.
    if (buttons & PanButton()) {
        m_app.Modules().SendGameEvent(event.wheel < 0 ? GAMEEVENT_WHEEL_DOWN : GAMEEVENT_WHEEL_UP, time);
        return;
    }
    float position[3];
    m_camera.GetPosition(position);
    // For example, a wheel of +1 lowers the camera by 150 (raises it with reverse_wheel); the
    // height after clamping becomes the height that is kept.
    const float change = kWheelStep * static_cast<float>(event.wheel);
    position[1] += m_app.Config().reverse_wheel ? change : -change;
    m_camera.SetPosition(position);
    ClampCamera(m_camera);
    m_camera.GetPosition(position);
    SetHeightAboveGround(position[1] - Ground(position[0], position[2]), time);
}

void CCameraControl::MouseCameraControl(float time)
{
    CModuleHost &modules = m_app.Modules();
    // While any camera key is held, edge states stay as they were rather than being reset.
    const bool keysHeld = m_sideways.keys || m_forward.keys || m_vertical.keys || m_orbit.keys;
    if (keysHeld || modules.IsCameraLocked() || !modules.IsCameraControlEnabled())
        return;
    const int x = m_app.Input().MouseX();
    const int y = m_app.Input().MouseY();
    // For example, x = 3 gives -1 (left) and x = 1020 gives 1; y = 3 moves forward and y = 770
    // backward.
    StartEdge(m_sideways, x <= kEdgeLow ? -1 : x > kEdgeRight ? 1 : 0, time);
    StartEdge(m_forward, y <= kEdgeLow ? 1 : y >= kEdgeBottom ? -1 : 0, time);
}

void CCameraControl::MouseButtonControl(const t_input_event &event)
{
    CModuleHost &modules = m_app.Modules();
    const int button = event.button;
    if ((event.type & 0xFFFF) == INPUT_BUTTONDOWN) {
        // Button presses are ignored while the camera is locked, while the pointer is over the
        // toolbar or during a key orbit.
        if (modules.IsCameraLocked() || modules.IsPointerOverToolbar() || m_orbit.Running())
            return;
        // Ctrl with the left button also starts a rotation drag.
        const bool rotation = button == RotationButton() || (button == kButtonLeft && m_app.Input().IsCtrlDown());
        const bool keyMotion = m_sideways.keys || m_forward.keys || m_vertical.keys;
        if (rotation && !keyMotion && m_app.Loop().GetSceneView() && modules.IsCameraControlEnabled()) {
            TakeOrbitFromCamera();
            m_pitch = std::clamp(m_pitch, -kKeyOrbitPitchLimit, kKeyOrbitPitchLimit);
            m_rotating = m_dragging = true;
        } else if (button == PanButton()) {
            m_panning = m_dragging = true;
        } else {
            return;
        }
        // The drag starts from the current pointer position, so its first animation frame moves
        // nothing.
        m_dragX = m_app.Input().MouseX();
        m_dragY = m_app.Input().MouseY();
        modules.LockCamera(1);
        return;
    }
    // A left-button release ends a rotation drag even when the rotation button started it; the
    // lock is released only when a drag ends, and m_dragging stays set while the other drag
    // continues.
    const bool endRotation = m_rotating && (button == kButtonLeft || button == RotationButton());
    const bool endPan = m_panning && button == PanButton();
    if (endRotation)
        m_rotating = false;
    if (endPan)
        m_panning = false;
    if (endRotation || endPan) {
        modules.LockCamera(0);
        m_dragging = m_rotating || m_panning;
    }
}

float CCameraControl::LinearStep(t_motion &motion, float time)
{
    // For example, after 0.25 s held, a 0.02 s frame with direction 1 moves 750 * 0.02 = 15 units;
    // after 0.5 s the same frame moves 30.
    const float step = Ramp(time - motion.start, kLinearRamp, kLinearTop) * (time - motion.last) *
                       static_cast<float>(motion.direction);
    motion.last = time;
    return step;
}

void CCameraControl::MoveHorizontally(float right, float forward)
{
    float position[3], direction[3];
    m_camera.GetPosition(position);
    m_camera.GetDirection(direction);
    // Only the horizontal part of the view counts; looking straight down, forward becomes +z.
    // Right is (fz, -fx), so facing +z, right is +x.
    float length = std::sqrt(direction[0] * direction[0] + direction[2] * direction[2]);
    const float fx = length > 0.0f ? direction[0] / length : 0.0f;
    const float fz = length > 0.0f ? direction[2] / length : 1.0f;
    position[0] += fx * forward + fz * right;
    position[2] += fz * forward - fx * right;
    m_camera.SetPosition(position);
}

void CCameraControl::PlaceOnOrbit()
{
    // The eye lies the orbit distance back from the target; a negative pitch puts it above the
    // target.
    const float eye[3] = {m_target[0] - std::sin(m_yaw) * std::cos(m_pitch) * m_orbitDistance,
                          m_target[1] - std::sin(m_pitch) * m_orbitDistance,
                          m_target[2] - std::cos(m_yaw) * std::cos(m_pitch) * m_orbitDistance};
    m_camera.LookAt(eye, m_target, 0.0f);
}

void CCameraControl::CameraAnimation(float time)
{
    if (m_sideways.Running()) {
        MoveHorizontally(LinearStep(m_sideways, time), 0.0f);
        // Each horizontal motion is clamped on its own.
        ClampCamera(m_camera);
    }
    if (m_forward.Running()) {
        MoveHorizontally(0.0f, LinearStep(m_forward, time));
        ClampCamera(m_camera);
    }
    float position[3];
    m_camera.GetPosition(position);
    if (m_vertical.Running()) {
        position[1] += LinearStep(m_vertical, time);
        m_camera.SetPosition(position);
        ClampCamera(m_camera);
        m_camera.GetPosition(position);
        SetHeightAboveGround(position[1] - Ground(position[0], position[2]), time);
    } else if (m_keepHeight) {
        const float target = Ground(position[0], position[2]) + m_heightAboveGround;
        const float elapsed = time - m_heightTime;
        position[1] = std::fabs(target - position[1]) <= kHeightSnap
                          ? target
                          : position[1] + (target - position[1]) * std::min(1.0f, kHeightEasing * elapsed);
        m_heightTime = time;
        m_camera.SetPosition(position);
    }
    if (m_orbit.Running()) {
        // The yaw ramp works as the linear one: 6 rad/s per second of holding, up to 3 rad/s.
        m_yaw += Ramp(time - m_orbit.start, kOrbitRamp, kOrbitTop) * (time - m_orbit.last) *
                 static_cast<float>(m_orbit.direction);
        m_orbit.last = time;
        PlaceOnOrbit();
    }
    const int x = m_app.Input().MouseX();
    const int y = m_app.Input().MouseY();
    if (m_rotating) {
        // For example, 100 pixels to the right turns the yaw by 1 radian.
        m_yaw += kRotationPerPixel * static_cast<float>(x - m_dragX);
        m_pitch = std::clamp(m_pitch - kRotationPerPixel * static_cast<float>(y - m_dragY), kRotationPitchLowest,
                             kRotationPitchHighest);
        PlaceOnOrbit();
    }
    if (m_panning) {
        m_camera.GetPosition(position);
        const float factor = std::max(1.0f, position[1] * kPanHeightScale);
        const float sign = m_app.Config().invert_mouse ? -1.0f : 1.0f;
        // With invert_mouse off, dragging right moves the camera left and dragging down moves it
        // forward; invert_mouse flips both.
        MoveHorizontally(-sign * factor * static_cast<float>(x - m_dragX), sign * factor * static_cast<float>(y - m_dragY));
        ClampCamera(m_camera);
    }
    // Updated every frame, even with no drag.
    m_dragX = x;
    m_dragY = y;
}

void CCameraControl::ClampCamera(CCamera &camera)
{
    if (!m_clamp)
        return;
    float position[3];
    camera.GetPosition(position);
    position[0] = std::clamp(position[0], -kMapLimit, kMapLimit);
    position[2] = std::clamp(position[2], -kMapLimit, kMapLimit);
    position[1] = std::min(position[1], kHighest);
    if (IAppScene *scene = m_app.Modules().GetScene()) {
        // For example, terrain at 200 puts the lowest play height at 500. This max comes after the
        // 2700 ceiling, so above high terrain the floor wins.
        const float floor = scene->GetTerrainHeight(position[0], position[2]) + kFloorAboveTerrain;
        const float clearance = m_app.IsEditor() ? kClearanceEditor : kClearancePlay;
        position[1] = std::max(position[1], floor + clearance);
    }
    position[1] = std::max(position[1], kLowest);
    camera.SetPosition(position);
}

bool CCameraControl::IsSettled() const
{
    // Edge motion does not count, so a dialog may come up while the camera drifts at a screen
    // edge.
    return !m_dragging && !m_sideways.keys && !m_forward.keys && !m_vertical.keys && !m_orbit.Running();
}
