/*
 * Sits between the input queue and the rest of the application. NextInputEvent pops one event at a
 * time, scales mouse positions from client pixels to the virtual screen and records the mouse, the
 * last button and which keys the consumed events left down. The key queries combine that record
 * with the polled key bytes. The ray helpers go the other way, scaling virtual coordinates back to
 * pixels to hit the terrain or a level plane.
 */
#include "MAIN/app_input.h"

#include "MAIN/app_scene.h"
#include "MAIN/application.h"

#include "DEVICE/rend_device.h"
#include "INPUT/input.h"
#include "OS/app_services.h"

#include <cmath>

namespace {

constexpr int kKeyDownBit = 0x80;
constexpr int kScanCodes = 256;
constexpr float kTerrainRayLength = 99999.0f;
constexpr float kParallelLimit = 0.00005f;

}  // namespace

CAppInput::CAppInput(CApplication &app) : m_app(app) {}

void CAppInput::SetMouse(int x, int y)
{
    m_mouseX = x;
    m_mouseY = y;
    g_AppCursorPos = {static_cast<float>(x), static_cast<float>(y)};
}

int CAppInput::NextInputEvent(t_input_event *event, float time)
{
    CInput *input = m_app.GetInput();
    if (!input)
        return 0;
    // When the queue is empty, a key stays marked as down only while the polled byte also shows it
    // down. A key whose release event was never consumed is still released here.
    if (!input->PopEvent(event, 1)) {
        for (int scan = 0; scan < kScanCodes; ++scan)
            m_keysTaken[scan] = m_keysTaken[scan] && (input->GetKey(scan) & kKeyDownBit) != 0;
        return 0;
    }
    switch (event->type & 0xFFFF) {
    case INPUT_KEYDOWN:
    case INPUT_KEYUP:
        // Marks follow the events in the order the loop consumes them, so IsKeyDown still sees a
        // press whose release has not been popped yet.
        m_keysTaken[event->scan & (kScanCodes - 1)] = (event->type & 0xFFFF) == INPUT_KEYDOWN;
        break;
    case INPUT_MOUSEMOVE:
        // Integer scaling from client pixels to virtual units truncates toward zero. The divisions
        // rely on SetScreenSize never storing a non-positive size.
        event->x = event->x * kVirtualWidth / m_width;
        event->y = event->y * kVirtualHeight / m_height;
        event->prev_x = event->prev_x * kVirtualWidth / m_width;
        event->prev_y = event->prev_y * kVirtualHeight / m_height;
        SetMouse(event->x, event->y);
        m_hoverPending = true;
        m_lastMoveTime = time;
        break;
    case INPUT_BUTTONUP:
    case INPUT_BUTTONDOWN:
        // m_buttons takes the single bit of the last button event, for presses and releases alike,
        // not a combined mask.
        m_buttons = event->button;
        break;
    default:
        break;
    }
    return 1;
}

void CAppInput::SetScreenSize(int width, int height)
{
    // A zero or negative size is ignored, and the last good size stays, which keeps the divisions
    // above away from zero.
    if (width <= 0 || height <= 0)
        return;
    m_width = width;
    m_height = height;
}

bool CAppInput::IsKeyDown(int scan)
{
    CInput *input = m_app.GetInput();
    return m_keysTaken[scan & (kScanCodes - 1)] || (input && (input->GetKey(scan) & kKeyDownBit) != 0);
}

bool CAppInput::IsCtrlDown()
{
    return IsKeyDown(SCAN_CTRL) || IsKeyDown(SCAN_RCTRL);
}

bool CAppInput::IsShiftDown()
{
    return IsKeyDown(SCAN_LSHIFT) || IsKeyDown(SCAN_RSHIFT);
}

int CAppInput::ScreenToRay(int x, int y, float origin[3], float direction[3])
{
    CRendDevice *device = m_app.GetDevice();
    if (!device)
        return 0;
    // The inverse of the event scaling, done in float, turns virtual units back into pixels for
    // the device.
    const float px = static_cast<float>(x) * static_cast<float>(m_width) / kVirtualWidth;
    const float py = static_cast<float>(y) * static_cast<float>(m_height) / kVirtualHeight;
    return device->ScreenToRay(px, py, origin, direction);
}

int CAppInput::ScreenToTerrain(int x, int y, float *outX, float *outZ)
{
    IAppScene *scene = m_app.Modules().GetScene();
    float origin[3], direction[3];
    if (!scene || !ScreenToRay(x, y, origin, direction))
        return 0;
    // The segment reaches 99999 units along the direction, so the terrain test gets a finite end
    // point.
    const float end[3] = {origin[0] + direction[0] * kTerrainRayLength, origin[1] + direction[1] * kTerrainRayLength,
                          origin[2] + direction[2] * kTerrainRayLength};
    float hit[3];
    if (!scene->HitTerrain(origin, end, hit))
        return 0;
    *outX = hit[0];
    *outZ = hit[2];
    return 1;
}

int CAppInput::ScreenToPlane(int x, int y, float height, float *outX, float *outZ)
{
    float origin[3], direction[3];
    if (!m_app.Modules().GetScene() || !ScreenToRay(x, y, origin, direction))
        return 0;
    // A nearly horizontal ray never reaches the plane, or reaches it very far away, so it is
    // refused.
    if (std::fabs(direction[1]) < kParallelLimit)
        return 0;
    // t solves origin.y + t * direction.y = height: origin.y 10, direction.y -0.5 and height 0
    // give t = 20.
    const float t = (height - origin[1]) / direction[1];
    *outX = origin[0] + direction[0] * t;
    *outZ = origin[2] + direction[2] * t;
    return 1;
}
