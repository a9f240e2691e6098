#pragma once

#include "platform/win/window_messages.h"

#include <cstdint>
#include <vector>

namespace platform {

// The device's back buffer has 32 bits a pixel.
constexpr int kBackBufferBytes = 4;

struct t_display_mode {
    int width;
    int height;
    int bytes_per_pixel;
    uint32_t format;  // SDL pixel format, for setting the mode
};

// The modes of the display the window is on that the device's 32-bit back buffer can
// use, in the driver's order. A driver that lists none (SDL's offscreen driver lists a
// blank one) gets the desktop mode.
std::vector<t_display_mode> ListDisplayModes(HWND window);

// The index of the mode with the smallest |width difference| + |height difference| +
// |bytes-per-pixel difference|, the first of equals; -1 for an empty list.
int FindNearestMode(const std::vector<t_display_mode> &modes, int width, int height, int bytesPerPixel);

}  // namespace platform
