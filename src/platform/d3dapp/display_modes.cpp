/*
 * Lists the display modes that SDL reports for the display the window is on, keeping only the
 * 4-byte ones and falling back to the desktop mode when none are left. FindNearestMode then picks
 * the mode with the smallest summed absolute difference from the requested width, height and bytes
 * per pixel.
 */
#include "platform/d3dapp/display_modes.h"

#include "platform/win/window_sdl.h"

#include <SDL_video.h>

#include <cstdlib>

namespace platform {

namespace {

t_display_mode FromSDL(const SDL_DisplayMode &mode)
{
    // The bytes per pixel come from the SDL format, and the format is kept so the mode can be set
    // later.
    return {mode.w, mode.h, static_cast<int>(SDL_BYTESPERPIXEL(mode.format)), mode.format};
}

bool Usable(const t_display_mode &mode)
{
    return mode.width > 0 && mode.height > 0 && mode.bytes_per_pixel == kBackBufferBytes;
}

}  // namespace

std::vector<t_display_mode> ListDisplayModes(HWND window)
{
    int display = SDL_GetWindowDisplayIndex(GetSDLWindow(window));
    // When SDL cannot tell which display the window is on, the first display is used.
    if (display < 0)
        display = 0;
    std::vector<t_display_mode> modes;
    int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) == 0 && Usable(FromSDL(mode)))
            modes.push_back(FromSDL(mode));
    }
    if (modes.empty()) {
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(display, &desktop) == 0 && desktop.w > 0 && desktop.h > 0)
            modes.push_back({desktop.w, desktop.h, kBackBufferBytes, desktop.format});
    }
    return modes;
}

int FindNearestMode(const std::vector<t_display_mode> &modes, int width, int height, int bytesPerPixel)
{
    int best = -1;
    long bestDistance = 0;
    for (size_t i = 0; i < modes.size(); ++i) {
        long distance = std::labs(static_cast<long>(modes[i].width) - width) +
                        std::labs(static_cast<long>(modes[i].height) - height) +
                        std::labs(static_cast<long>(modes[i].bytes_per_pixel) - bytesPerPixel);
        // The strict comparison keeps the first of equal distances. Asking for 1000x750 from
        // 1024x768 and 976x732 gives 42 for both, so the earlier mode wins.
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace platform
