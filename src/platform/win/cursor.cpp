/*
 * Moves the cursor within the SDL window found for a window handle.
 */
#include "platform/win/cursor.h"

#include "platform/win/window_sdl.h"

#include <SDL_mouse.h>

namespace platform {

void WarpCursor(HWND window, int x, int y)
{
    // A null handle passes null to SDL, which then warps within the window that has mouse focus.
    SDL_WarpMouseInWindow(window ? GetSDLWindow(window) : nullptr, x, y);
}

}  // namespace platform
