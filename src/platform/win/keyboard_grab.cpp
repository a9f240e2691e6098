#include "platform/win/keyboard_grab.h"

#include "platform/win/window_sdl.h"

#include <SDL_video.h>

#include <atomic>

namespace platform {

namespace {

std::atomic<bool> g_taskKeysOff{false};

}  // namespace

void SetTaskKeysOff(HWND window, bool off)
{
    g_taskKeysOff.store(off);
    if (window)
        UpdateKeyboardGrab(window);
}

bool TaskKeysOff()
{
    return g_taskKeysOff.load();
}

// A windowed game, or one in the background, leaves the keyboard to the desktop: the
// player must be able to switch away from it.
bool WantsKeyboardGrab(bool keysOff, bool fullscreen, bool focused)
{
    return keysOff && fullscreen && focused;
}

void UpdateKeyboardGrab(HWND window)
{
    SDL_Window *sdl = GetSDLWindow(window);
    const bool fullscreen = (SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN) != 0;
    const bool grab = WantsKeyboardGrab(TaskKeysOff(), fullscreen, WindowHasFocus(window) != 0);
    SDL_SetWindowKeyboardGrab(sdl, grab ? SDL_TRUE : SDL_FALSE);
}

}  // namespace platform
