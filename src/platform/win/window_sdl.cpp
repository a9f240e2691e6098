#include "platform/win/window_sdl.h"

#include "platform/win/keyboard_grab.h"
#include "platform/win/quit_signal.h"
#include "platform/win/window_events.h"

#include <SDL.h>

#include <cstring>
#include <string>

namespace platform {

struct t_window {
    SDL_Window *sdl = nullptr;
    std::string class_name;
    WNDPROC procedure = nullptr;
    void *user_data = nullptr;
    int extra_bytes = 0;
    unsigned char extra[kMaxWindowExtraBytes] = {};
    t_size_report last_size = {};
    bool focused = false;  // as the last focus event said
};

namespace {

const char *const kWindowDataKey = "platform.window";

HWND g_capture = nullptr;

HWND FromSDL(SDL_Window *sdl)
{
    return sdl ? static_cast<HWND>(SDL_GetWindowData(sdl, kWindowDataKey)) : nullptr;
}

// The video subsystem and the GL driver, once started, stay up until the process ends:
// windows come and go (the tests make many), and a driver unloaded in mid-run would
// leave its allocations unnamed for the leak checker.
bool StartVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    // Ctrl+C keeps ending the process; SDL would otherwise turn it into a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // Without GL every window creation fails, with SDL's reason.
    SDL_GL_LoadLibrary(nullptr);
    // The game owns the screen while it runs; the screen saver stays off.
    SDL_DisableScreenSaver();
    return true;
}

// The SDL event that carries a posted message: the window id, then the message in
// code, data1 and data2. Registered once, from whichever thread needs it first.
uint32_t PostedEventType()
{
    static const uint32_t type = SDL_RegisterEvents(1);
    return type;
}

void DeliverPosted(const SDL_UserEvent &posted)
{
    HWND window = FromSDL(SDL_GetWindowFromID(posted.windowID));
    if (window)
        SendMessage(window, static_cast<uint32_t>(posted.code), reinterpret_cast<WPARAM>(posted.data1),
                    reinterpret_cast<LPARAM>(posted.data2));
}

// Keeps the window's focus as its events give it, and the keyboard grab in line with it.
void NoteFocus(HWND window, const SDL_Event &event)
{
    if (event.type != SDL_WINDOWEVENT)
        return;
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        window->focused = true;
    else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        window->focused = false;
    else
        return;
    UpdateKeyboardGrab(window);
}

bool ExtraWordFits(HWND window, int offset)
{
    return offset >= 0 && offset + static_cast<int>(sizeof(intptr_t)) <= window->extra_bytes;
}

}  // namespace

HWND CreateWindow(const t_window_desc &desc)
{
    if (desc.extra_bytes < 0 || desc.extra_bytes > kMaxWindowExtraBytes) {
        SDL_SetError("window memory of %d bytes", desc.extra_bytes);
        return nullptr;
    }
    if (!StartVideo())
        return nullptr;
    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= (desc.style & WINDOW_VISIBLE) ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (!(desc.style & WINDOW_FRAME))
        flags |= SDL_WINDOW_BORDERLESS;
    if (desc.style & WINDOW_RESIZABLE)
        flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window *sdl = SDL_CreateWindow("", desc.x, desc.y, desc.width, desc.height, flags);
    if (!sdl)
        return nullptr;
    HWND window = new t_window;
    window->sdl = sdl;
    window->class_name = desc.class_name ? desc.class_name : "";
    window->procedure = desc.procedure ? desc.procedure : DefWindowProc;
    window->extra_bytes = desc.extra_bytes;
    SDL_GetWindowSize(sdl, &window->last_size.width, &window->last_size.height);
    window->last_size.kind = SIZE_RESTORED;
    SDL_SetWindowData(sdl, kWindowDataKey, window);
    return window;
}

const char *WindowError()
{
    return SDL_GetError();
}

void DestroyWindow(HWND window)
{
    if (!window)
        return;
    if (g_capture == window)
        ReleaseCapture();
    SDL_DestroyWindow(window->sdl);
    delete window;
}

LRESULT SendMessage(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return window->procedure(window, message, wparam, lparam);
}

WNDPROC SetWindowProc(HWND window, WNDPROC procedure)
{
    WNDPROC previous = window->procedure;
    window->procedure = procedure;
    return previous;
}

LRESULT DefWindowProc(HWND, uint32_t, WPARAM, LPARAM)
{
    return 0;
}

void SetWindowUserData(HWND window, void *data)
{
    window->user_data = data;
}

void *GetWindowUserData(HWND window)
{
    return window->user_data;
}

intptr_t SetWindowLong(HWND window, int offset, intptr_t value)
{
    if (!ExtraWordFits(window, offset))
        return 0;
    intptr_t previous;
    std::memcpy(&previous, window->extra + offset, sizeof previous);
    std::memcpy(window->extra + offset, &value, sizeof value);
    return previous;
}

intptr_t GetWindowLong(HWND window, int offset)
{
    if (!ExtraWordFits(window, offset))
        return 0;
    intptr_t value;
    std::memcpy(&value, window->extra + offset, sizeof value);
    return value;
}

const char *GetWindowClassName(HWND window)
{
    return window->class_name.c_str();
}

int MoveWindow(HWND window, int x, int y, int width, int height)
{
    if (width < 1 || height < 1)
        return 0;
    SDL_SetWindowPosition(window->sdl, x, y);
    SDL_SetWindowSize(window->sdl, width, height);
    return 1;
}

void SetWindowPos(HWND window, int x, int y)
{
    SDL_SetWindowPosition(window->sdl, x, y);
    SDL_RaiseWindow(window->sdl);
}

void SetWindowText(HWND window, const char *text)
{
    SDL_SetWindowTitle(window->sdl, text ? text : "");
}

int ShowWindow(HWND window, int show)
{
    int wasVisible = IsWindowVisible(window);
    if (show == 1)
        SDL_ShowWindow(window->sdl);
    else
        SDL_HideWindow(window->sdl);
    return wasVisible;
}

int IsWindowVisible(HWND window)
{
    return (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) ? 1 : 0;
}

void GetClientSize(HWND window, int *width, int *height)
{
    SDL_GetWindowSize(window->sdl, width, height);
}

HWND SetCapture(HWND window)
{
    HWND previous = g_capture;
    g_capture = window;
    // Drivers without a global mouse (offscreen, some Wayland setups) refuse; the
    // window then gets the mouse only while it is over it, which is all they offer.
    SDL_CaptureMouse(SDL_TRUE);
    return previous;
}

void ReleaseCapture()
{
    if (!g_capture)
        return;
    g_capture = nullptr;
    SDL_CaptureMouse(SDL_FALSE);
}

HWND GetCapture()
{
    return g_capture;
}

void PumpWindowMessages()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == PostedEventType()) {
            DeliverPosted(event.user);
            continue;
        }
        if (event.type == SDL_QUIT) {
            RequestQuit();
            continue;
        }
        uint32_t id = EventWindowId(event);
        HWND window = FromSDL(id ? SDL_GetWindowFromID(id) : nullptr);
        if (!window)
            continue;
        NoteFocus(window, event);
        int width = 0, height = 0;
        SDL_GetWindowSize(window->sdl, &width, &height);
        t_window_message messages[kMaxMessagesPerEvent];
        int count = TranslateEvent(event, width, height, &window->last_size, messages);
        for (int i = 0; i < count; ++i) {
            // A procedure may destroy its window; the next message finds it gone.
            window = FromSDL(SDL_GetWindowFromID(id));
            if (!window)
                break;
            SendMessage(window, messages[i].message, messages[i].wparam, messages[i].lparam);
        }
    }
}

int DesktopDisplayMode(int *width, int *height, int *bytesPerPixel)
{
    SDL_DisplayMode mode;
    if (!StartVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return 0;
    *width = mode.w;
    *height = mode.h;
    *bytesPerPixel = SDL_BYTESPERPIXEL(mode.format);
    return 1;
}

void ShowSystemCursor(int show)
{
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void WaitWindowMessages(int ms)
{
    SDL_WaitEventTimeout(nullptr, ms);
    PumpWindowMessages();
}

uint32_t GetWindowId(HWND window)
{
    return SDL_GetWindowID(window->sdl);
}

int PostMessage(uint32_t windowId, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    SDL_Event event = {};
    event.type = PostedEventType();
    event.user.windowID = windowId;
    event.user.code = static_cast<Sint32>(message);
    event.user.data1 = reinterpret_cast<void *>(wparam);
    event.user.data2 = reinterpret_cast<void *>(lparam);
    return SDL_PushEvent(&event) == 1 ? 1 : 0;
}

SDL_Window *GetSDLWindow(HWND window)
{
    return window->sdl;
}

int WindowHasFocus(HWND window)
{
    return window->focused ? 1 : 0;
}

}  // namespace platform
