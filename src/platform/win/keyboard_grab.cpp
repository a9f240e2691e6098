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
        SDL_SetWindowKeyboardGrab(GetSDLWindow(window), off ? SDL_TRUE : SDL_FALSE);
}

bool TaskKeysOff()
{
    return g_taskKeysOff.load();
}

}  // namespace platform
