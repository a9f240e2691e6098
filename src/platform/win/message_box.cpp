/*
 * Shows an error text in the installed box, read under a mutex, else in SDL's box when a display
 * seems present, else on standard error.
 */
#include "platform/win/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

std::mutex g_boxLock;
ErrorMessageBox g_box = nullptr;

bool HasDisplay()
{
    const char *driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return false;
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

}  // namespace

int ShowErrorMessage(const char *text)
{
    ErrorMessageBox installed = nullptr;
    {
        std::lock_guard<std::mutex> hold(g_boxLock);
        // The box is copied out so the lock is not held while it waits for a click, which also
        // lets a box call SetErrorMessageBox without deadlocking.
        installed = g_box;
    }
    if (installed) {
        installed(text);
        return 1;
    }
    // SDL_ShowSimpleMessageBox returns 0 on success; any failure falls through to standard error.
    if (HasDisplay() && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text, nullptr) == 0)
        return 1;
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
    return 1;
}

ErrorMessageBox SetErrorMessageBox(ErrorMessageBox box)
{
    std::lock_guard<std::mutex> hold(g_boxLock);
    ErrorMessageBox previous = g_box;
    g_box = box;
    return previous;
}

}  // namespace platform
