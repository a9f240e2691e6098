/*
 * Creates the device on the window and switches it between windowed and fullscreen presentation.
 * Create builds the presentation parameters from the window's client size and the depth settings.
 * ToggleFullscreen sends the call to GoFullscreen or GoWindowed. Each of these first changes the
 * SDL window and then calls ResetTo, which stores the new parameters in m_params only when the
 * device accepts them. The windowed rectangle is saved on the way into fullscreen and restored on
 * the way out, and the antialiasing setting only takes effect through ResetTo.
 */
#include "platform/d3dapp/d3d_application.h"

#include "COMMON/reporters.h"
#include "platform/d3dapp/display_modes.h"
#include "platform/win/keyboard_grab.h"
#include "platform/win/window_sdl.h"

#include <SDL_video.h>

namespace platform {

namespace {

// A sample count asked for through SetAntialiasing outside 2..4 means no multisampling.
constexpr int kMinSamples = 2;
constexpr int kMaxSamples = 4;

void SetContextAttributes()
{
    // SDL reads these attributes when it creates the context, so they must be set before the
    // device is created. A 2.1 compatibility context keeps fixed-function calls such as the font's
    // glBegin available.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

CD3DApplication::CD3DApplication() = default;

CD3DApplication::~CD3DApplication() = default;

void CD3DApplication::SetWindow(HWND window)
{
    m_window = window;
}

void CD3DApplication::SetDepthBuffer(int useDepthBuffer, int minStencilBits)
{
    m_useDepthBuffer = useDepthBuffer;
    m_minStencilBits = minStencilBits;
}

void CD3DApplication::SetAntialiasing(int enabled, int samples)
{
    m_antialias = enabled;
    m_antialiasSamples = samples;
}

HRESULT CD3DApplication::Create()
{
    if (!m_window)
        return D3DERR_INVALIDCALL;
    t_present_params params = {};
    // The back buffer matches the window's current client area, and multisampling stays 0 here
    // because only ResetTo asks for samples.
    GetClientSize(m_window, &params.back_buffer_width, &params.back_buffer_height);
    params.back_buffer_format = D3DFMT_X8R8G8B8;
    params.windowed = 1;
    params.auto_depth_stencil = m_useDepthBuffer;
    // Depth is 24 bits either way. Any stencil request gets 8 stencil bits, and otherwise those 8
    // bits are left unused.
    params.depth_format = m_minStencilBits > 0 ? D3DFMT_D24S8 : D3DFMT_D24X8;
    params.window = m_window;

    SetContextAttributes();
    auto device = std::make_unique<CD3DDevice>();
    // m_device and m_params change only on success, so a failed Create leaves any earlier device
    // in place.
    HRESULT result = device->Create(params);
    if (result != D3D_OK)
        return result;
    m_device = std::move(device);
    m_params = params;
    return D3D_OK;
}

CD3DDevice *CD3DApplication::GetDevice()
{
    return m_device.get();
}

t_present_params *CD3DApplication::GetPresentParams()
{
    return &m_params;
}

HRESULT CD3DApplication::Resize3DEnvironment()
{
    if (!m_device)
        return D3DERR_INVALIDCALL;
    return m_device->Reset(m_params);
}

HRESULT CD3DApplication::ToggleFullscreen(int *width, int *height, int *bytesPerPixel, int forceFullscreen)
{
    HRESULT result = D3DERR_INVALIDCALL;
    // When forced, fullscreen is entered again even from fullscreen, for example to change mode.
    // Without a device nothing switches, and the current parameters are still written back.
    if (m_device)
        result = (forceFullscreen || m_params.windowed) ? GoFullscreen(*width, *height, *bytesPerPixel) : GoWindowed();
    *width = m_params.back_buffer_width;
    *height = m_params.back_buffer_height;
    *bytesPerPixel = kBackBufferBytes;
    return result;
}

HRESULT CD3DApplication::GoFullscreen(int width, int height, int bytesPerPixel)
{
    std::vector<t_display_mode> modes = ListDisplayModes(m_window);
    int nearest = FindNearestMode(modes, width, height, bytesPerPixel);
    if (nearest < 0)
        return D3DERR_NOTAVAILABLE;
    const t_display_mode &mode = modes[nearest];

    SDL_Window *window = GetSDLWindow(m_window);
    if (m_params.windowed) {
        // The windowed rectangle is saved only when leaving windowed mode. A forced switch from
        // fullscreen to fullscreen therefore keeps the rectangle from before the first switch.
        SDL_GetWindowPosition(window, &m_windowedX, &m_windowedY);
        GetClientSize(m_window, &m_windowedWidth, &m_windowedHeight);
    }
    // A refresh rate of 0 leaves the rate unspecified to SDL.
    SDL_DisplayMode sdlMode = {mode.format, mode.width, mode.height, 0, nullptr};
    if (SDL_SetWindowDisplayMode(window, &sdlMode) != 0 || SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
        DebugLog("CD3DApplication: no fullscreen mode %d x %d: %s", mode.width, mode.height, SDL_GetError());
        return D3DERR_NOTAVAILABLE;
    }
    // This runs after each successful switch, in both directions.
    UpdateKeyboardGrab(m_window);
    // The back buffer takes the chosen mode's size, not the size asked for. Asking for 1000x700
    // with modes 1024x768 and 800x600 gives distances 92 and 300, so the buffer is 1024x768.
    return ResetTo(mode.width, mode.height, 0);
}

HRESULT CD3DApplication::GoWindowed()
{
    SDL_Window *window = GetSDLWindow(m_window);
    if (SDL_SetWindowFullscreen(window, 0) != 0) {
        DebugLog("CD3DApplication: cannot leave fullscreen: %s", SDL_GetError());
        return D3DERR_NOTAVAILABLE;
    }
    UpdateKeyboardGrab(m_window);
    // Restores the rectangle that GoFullscreen saved.
    SDL_SetWindowPosition(window, m_windowedX, m_windowedY);
    SDL_SetWindowSize(window, m_windowedWidth, m_windowedHeight);
    return ResetTo(m_windowedWidth, m_windowedHeight, 1);
}

HRESULT CD3DApplication::ResetTo(int width, int height, int windowed)
{
    // A copy is used so that a rejected Reset leaves m_params as the device last accepted it.
    t_present_params params = m_params;
    params.back_buffer_width = width;
    params.back_buffer_height = height;
    params.windowed = windowed;
    params.multisample_samples = Samples();
    HRESULT result = m_device->Reset(params);
    if (result == D3D_OK)
        m_params = params;
    return result;
}

int CD3DApplication::Samples()
{
    if (!m_antialias || m_antialiasSamples < kMinSamples || m_antialiasSamples > kMaxSamples)
        return 0;
    // A count above what the device reports falls to none, not to the maximum. Asking for 4 on a
    // device with 2 gives 0.
    return m_antialiasSamples <= m_device->GetMaxSamples() ? m_antialiasSamples : 0;
}

}  // namespace platform
