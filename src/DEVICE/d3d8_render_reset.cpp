/*
 * Rebuilds the device after a window resize, a lost device or a fullscreen switch. Each path frees
 * the font engine and default state block through ReleaseResettables, resets or recreates the
 * device, then rebuilds them through RestoreResettables. Resize and fullscreen also invalidate and
 * restore the particle objects and reset the state cache. Window events reach the device through
 * WindowEvent, which finds it in the window's user pointer and then forwards the event to the
 * registered callback. Present goes through BltBackbuffer, which alternates Present and
 * RecoverLostDevice until a frame is shown or a limit is hit.
 */
#include "DEVICE/d3d8_render.h"

#include "WINDOW/window.h"
#include "platform/d3d8/d3d8_device.h"
#include "platform/d3d8/d3d8_errors.h"
#include "platform/d3dapp/d3d_application.h"

#include <chrono>
#include <thread>

// The three ways the device is rebuilt: a resize of its window, a lost device found
// by Present, and the fullscreen switch.

using namespace platform;

namespace {

// One Present recovers at most this many losses (restart counts 0 to 10).
constexpr int kMaxRestart = 10;
// A lost device is reset again at this pace until it comes back or the time is up.
constexpr std::chrono::milliseconds kResetRetryPause(50);
constexpr std::chrono::seconds kResetTimeout(10);

}  // namespace

int CRendDeviceDX8::SendEvent(int code, int *size)
{
    // Without a registered callback every event answers 0.
    return event_proc ? event_proc(code, size, event_data) : 0;
}

void CRendDeviceDX8::ReleaseResettables()
{
    ASSERT(ReleaseDefaultStblk());
    ASSERT(ReleaseFontEngine());
}

void CRendDeviceDX8::RestoreResettables()
{
    ASSERT(InitDefaultStblk());
    ASSERT(SetDeviceDefaultState());
    ASSERT(InitFontEngine());
}

int CRendDeviceDX8::WindowEvent(int code, void *data, CWindow *window)
{
    // The device is stored in the window's user pointer slot 0; a window without one ignores the
    // event.
    auto *self = static_cast<CRendDeviceDX8 *>(window->GetUserPointer(0));
    if (!self)
        return 0;
    // The data is used as an int array: new width and height in entries 0 and 1. ResizeToWindow
    // also writes entries 2 and 3, so the array needs four entries.
    auto *size = static_cast<int *>(data);
    // A minimised window reports 0 x 0 and keeps its back buffer.
    if (code == WINDOWEVENT_SIZE && size[0] > 0 && size[1] > 0)
        self->ResizeToWindow(size);
    return self->SendEvent(code, size);
}

void CRendDeviceDX8::ResizeToWindow(int *size)
{
    // The old size goes into entries 2 and 3, so the DEVEVENT_RELEASE listener sees both the old
    // and the new dimensions.
    size[2] = m_width;
    size[3] = m_height;
    SendEvent(DEVEVENT_RELEASE, size);
    // Without a D3D context only the screen rect follows the window, and m_width and m_height keep
    // the old size.
    if (d3d_context) {
        ReleaseResettables();
        ASSERT(InvalidateParticles());
        t_present_params *params = d3d_context->GetPresentParams();
        params->back_buffer_width = size[0];
        params->back_buffer_height = size[1];
        ASSERT(d3d_context->Resize3DEnvironment() == D3D_OK);
        // The resize must keep the same device object, because device is not read again here.
        ASSERT(d3d_context->GetDevice() == device);
        ResetStateCache();
        RestoreResettables();
        ASSERT(RestoreParticles());
        m_width = size[0];
        m_height = size[1];
    }
    SetScreenRect(size[0], size[1]);
}

int CRendDeviceDX8::Present()
{
    return BltBackbuffer();
}

int CRendDeviceDX8::BltBackbuffer()
{
    static const char *const kPrefix = "CRendDeviceDX8::BltBackbuffer():";
    ASSERT(device);
    HRESULT result = device->Present();
    int restart_cnt = 0;
    // Any result other than D3DERR_DEVICELOST ends the call with 0. A lost device is recovered,
    // and Present is tried again.
    while (result != D3D_OK) {
        DebugLog("%s: device lost", kPrefix);
        if (result != D3DERR_DEVICELOST) {
            DebugLog("%s: D3D_error: %s", kPrefix, D3DErrorText(result));
            return 0;
        }
        // Lost again after the last recovery this call allows.
        if (restart_cnt > kMaxRestart)
            return 0;
        ++restart_cnt;
        if (!RecoverLostDevice())
            return 0;
        result = device->Present();
    }
    return 1;
}

int CRendDeviceDX8::RecoverLostDevice()
{
    static const char *const kPrefix = "CRendDeviceDX8::BltBackbuffer():";
    // Both the old and the new size given to the listeners are the current back buffer size, since
    // a reset keeps the present parameters.
    const t_present_params *params = d3d_context->GetPresentParams();
    DebugLog("%s: releasing device data", kPrefix);
    int size[4] = {params->back_buffer_width, params->back_buffer_height, params->back_buffer_width,
                   params->back_buffer_height};
    SendEvent(DEVEVENT_RELEASE, size);
    ReleaseResettables();

    DebugLog("%s: device reset", kPrefix);
    if (!ResetDevice()) {
        DebugLog("%s: device reset failed", kPrefix);
        return 0;
    }

    DebugLog("%s: restoring device data", kPrefix);
    RestoreResettables();
    int restored[4] = {params->back_buffer_width, params->back_buffer_height, params->back_buffer_width,
                       params->back_buffer_height};
    SendEvent(DEVEVENT_RESTORE, restored);

    DebugLog("%s: re-rendering frame", kPrefix);
    // DEVEVENT_RERENDER, with no size, lets the listener draw the frame again so the next Present
    // has something to show.
    SendEvent(DEVEVENT_RERENDER, nullptr);
    return 1;
}

int CRendDeviceDX8::ResetDevice()
{
    auto start = std::chrono::steady_clock::now();
    // Reset keeps failing while the device cannot yet be restored. It is retried every 50 ms until
    // it succeeds or 10 s have passed, which is at most about 200 attempts before 0 is returned.
    while (device->Reset(*d3d_context->GetPresentParams()) != D3D_OK) {
        if (std::chrono::steady_clock::now() - start >= kResetTimeout)
            return 0;
        std::this_thread::sleep_for(kResetRetryPause);
    }
    return 1;
}

void CRendDeviceDX8::SetAntialiasing(int enabled, int samples)
{
    ASSERT(d3d_context);
    d3d_context->SetAntialiasing(enabled, samples);
}

int CRendDeviceDX8::SwitchFullscreen(int width, int height, int colorDepth)
{
    ASSERT(d3d_context);
    // The release, invalidate and restore steps run whatever the toggle returns; only
    // ToggleFullscreen's HRESULT decides the result.
    ReleaseResettables();
    // A renderer whose buffer cannot be made again draws nothing, as after a failed
    // creation.
    InvalidateParticles();
    // ToggleFullscreen may change width, height and colour depth through the pointers, so the
    // values stored below are the ones it settled on.
    HRESULT result = d3d_context->ToggleFullscreen(&width, &height, &colorDepth, 0);
    ResetStateCache();
    RestoreResettables();
    RestoreParticles();
    // Unlike in ResizeToWindow, the device pointer is read again after the toggle.
    device = d3d_context->GetDevice();
    m_width = width;
    m_height = height;
    m_colorDepth = colorDepth;
    // Read again so that Clear knows whether a depth clear in the new mode also clears stencil.
    m_stencilBits = DepthStencilBits();
    SetScreenRect(width, height);
    return result == D3D_OK;
}
