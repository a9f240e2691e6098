#pragma once

#include "COMMON/root_object.h"
#include "DEVICE/dev_caps.h"
#include "platform/win/window_messages.h"

#include <cstdint>

class CWindow;
namespace platform {
class CD3DDevice;
}

// Device events, given to the event callback with a size record {new width, new
// height, previous width, previous height} or none. The device window's own codes
// (WINDOWEVENT_*, WINDOW/window.h) reach the application through the same callback.
enum : int {
    DEVEVENT_RESTORE = 1,   // recreate what was freed on DEVEVENT_RELEASE; also the window's size notice
    DEVEVENT_RELEASE = 2,   // free everything made on the device
    DEVEVENT_RERENDER = 3,  // draw the frame again (no size record)
};

// Clear flags.
constexpr unsigned CLEARFLAG_COLOR = 0x1;
constexpr unsigned CLEARFLAG_DEPTH = 0x2;    // clears the stencil too when there is one
constexpr unsigned CLEARFLAG_STENCIL = 0x4;

// The buffers GetBufferBits measures.
constexpr int BUFFERBITS_COLOR = 1;
constexpr int BUFFERBITS_DEPTH = 2;
constexpr int BUFFERBITS_STENCIL = 4;

// Its result goes back to the window layer, which does not use it.
typedef int (*t_device_event_proc)(int code, int *size, void *data);

// Frame statistics. BeginScene zeroes all but frames; operations named "counted"
// advance their counter, draws add their primitives and vertices.
struct t_render_stats {
    int32_t frames;  // successful BeginScene calls since construction
    int32_t primitives;
    int32_t vertices;
    int32_t state_changes;  // render and texture-stage states
    int32_t texture_binds;
    int32_t state_block_applies;
    int32_t transform_changes;
    int32_t vertex_shader_changes;
    int32_t unused;
    int32_t stream_binds;
    int32_t index_buffer_binds;
};

// The one object through which everything draws. Operations return non-zero on success
// unless said otherwise; failures are logged through the root object's debug output.
class CRendDevice : public CRootObject {
public:
    // Display.
    // Opens the device window (hidden) and the device on it; 1, or 0 with a logged reason.
    virtual int Init(int width, int height, int colorDepth, unsigned flags, platform::HWND parent) = 0;
    // Switches between windowed and fullscreen presentation at the display mode nearest
    // to the arguments; GetScreenSize and GetDeviceColordepth then tell what was chosen.
    virtual int SwitchFullscreen(int width, int height, int colorDepth) = 0;
    // Releases everything Init made; the device may be initialised again.
    virtual int Done() = 0;
    // 1 shows the window, any other value hides it.
    virtual int ShowWindow(int flag) = 0;

    // Accessors.
    virtual platform::CD3DDevice *GetD3DDevice() = 0;
    virtual CWindow *GetWindow() = 0;
    // Events go to the callback with the data; null silences them.
    virtual void SetEventCallback(t_device_event_proc callback, void *data) = 0;
    // Free slots for the application, index 0..7 (assertion otherwise).
    virtual void SetUserPointer(int index, void *pointer) = 0;
    virtual void *GetUserPointer(int index) = 0;
    // Re-parenting the device window is not possible here: logs and returns 0.
    virtual int SetParentWindow(platform::HWND parent) = 0;
    // The back-buffer size in pixels.
    virtual void GetScreenSize(int *width, int *height) = 0;
    // Bytes per pixel of the back buffer; 0 after a logged failure.
    virtual int GetDeviceColordepth() = 0;
    // Bits of the back buffer's colour, depth or stencil (BUFFERBITS_*); 0 after a logged
    // failure; another value is an assertion failure.
    virtual int GetBufferBits(int which) = 0;
    virtual t_dev_caps *GetDevCaps() = 0;
    virtual t_render_stats *GetRenderStats() = 0;

    // Frame.
    // Clears the whole back buffer as the CLEARFLAG_* say: colour to (r, g, b), depth to
    // the far plane, stencil to 0. Without a device nothing happens and 1 is returned.
    virtual int Clear(unsigned flags, int r, int g, int b) = 0;
    // Shows the frame; recovers a lost device, sending release, restore and re-render.
    virtual int Present() = 0;
    virtual int BltBackbuffer() = 0;
    // 0x00RRGGBB.
    virtual uint32_t MakeColor(int r, int g, int b) = 0;
    // Brackets one frame's drawing; BeginScene starts the frame's statistics.
    virtual int BeginScene() = 0;
    virtual int EndScene() = 0;

    // Capability limits: the number of texture stages and of lights.
    virtual int GetCapsEntry() = 0;
    virtual int GetCapsLimit() = 0;
};

// The program's render device, created by the application.
extern CRendDevice *g_RendDevice;
