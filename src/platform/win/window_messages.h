#pragma once

#include <cstdint>

// The window messages of our SDL window layer. Their numbers are those of the platform
// the system was written for, so the window procedures above this layer (the window,
// the input subclass, the application) read as they were designed.

namespace platform {

struct t_window;
using HWND = t_window *;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// A window procedure: every message of a window goes through one, which may pass it on
// to the procedure it replaced.
using WNDPROC = LRESULT (*)(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);

enum : uint32_t {
    WM_MOVE = 0x0003,         // lparam: client origin x, y (signed 16-bit words)
    WM_SIZE = 0x0005,         // wparam: SIZE_*; lparam: client width, height
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_ACTIVATEAPP = 0x001C,  // wparam: 1 activated, 0 deactivated
    WM_MOUSEMOVE = 0x0200,    // wparam: MK_*; lparam: client x, y (signed 16-bit words)
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MOUSEWHEEL = 0x020A,   // wparam: MK_*, high word the signed delta; lparam: client x, y
    WM_USER = 0x0400,         // first message private to a window class
    WM_APP = 0x8000,          // first message private to the application
};

// Private message of our windows: an SDL event that this layer does not translate
// (keys, wheel, text), passed on to whoever reads input. lparam points at the SDL_Event,
// valid during the call only.
constexpr uint32_t WM_SDLEVENT = WM_USER;

// WM_SIZE kinds.
enum : uint32_t {
    SIZE_RESTORED = 0,
    SIZE_MINIMIZED = 1,
    SIZE_MAXIMIZED = 2,
};

// Key-state bits of the mouse messages' wparam.
enum : uint32_t {
    MK_LBUTTON = 0x01,
    MK_RBUTTON = 0x02,
    MK_SHIFT = 0x04,
    MK_CONTROL = 0x08,
    MK_MBUTTON = 0x10,
};

// One notch of the wheel in WM_MOUSEWHEEL's delta.
constexpr int WHEEL_DELTA = 120;

// Two 16-bit words in one parameter, low word first, as the messages carry them.
inline LPARAM MakeLParam(int low, int high)
{
    return static_cast<LPARAM>(static_cast<uint32_t>(static_cast<uint16_t>(low)) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16));
}

inline unsigned LowWord(uintptr_t value)
{
    return static_cast<unsigned>(value & 0xFFFF);
}

inline unsigned HighWord(uintptr_t value)
{
    return static_cast<unsigned>((value >> 16) & 0xFFFF);
}

// The signed coordinates of a mouse or move message.
inline int XFromLParam(LPARAM lparam)
{
    return static_cast<int16_t>(LowWord(static_cast<uintptr_t>(lparam)));
}

inline int YFromLParam(LPARAM lparam)
{
    return static_cast<int16_t>(HighWord(static_cast<uintptr_t>(lparam)));
}

}  // namespace platform
