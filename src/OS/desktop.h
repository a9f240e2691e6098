#pragma once

#include "platform/win/window_messages.h"

// The desktop services the application calls directly. Main thread.

// Puts the cursor at device pixel (x, y) of the application's main window.
void SetMousePosition(int x, int y);

// Which desktop the program runs on: 1 Windows NT family, 2 Windows 95, 3 Windows 98 or
// ME, 0 anything else, which is always the answer here.
int GetPlatform();

// The DirectX version the render layer stands for (0x801, 8.1), which start-up checks
// against the least it needs.
int GetDirectXVersion();

// enable 0 switches the task-switch keys (Alt+Tab, Ctrl+Esc, Alt+Esc, Alt) off while the
// game runs full screen: the game window (the one given, else the application's main
// window, else the next one made) grabs the keyboard and the input drops those keys.
// Non-zero switches them on again. Switching off twice, or on when they are not off, is
// an assertion failure. Returns 1.
int EnableTaskSwitching(platform::HWND window, int enable);
