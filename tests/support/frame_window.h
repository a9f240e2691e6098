#pragma once

#include "platform/win/window_sdl.h"

#include <SDL_video.h>

#include <gtest/gtest.h>

// A hidden frame window, as the game's, with the procedure given; null (and a failed
// test) when the window layer cannot make one.
inline platform::HWND NewFrameWindow(platform::WNDPROC procedure = platform::DefWindowProc)
{
    platform::HWND window =
        platform::CreateWindow({"JQXWINDOWFRAME", procedure, platform::kMaxWindowExtraBytes, 0, 0, 0, 320, 200});
    EXPECT_NE(window, nullptr) << platform::WindowError();
    return window;
}

inline bool KeyboardGrabbed(platform::HWND window)
{
    return (SDL_GetWindowFlags(platform::GetSDLWindow(window)) & SDL_WINDOW_KEYBOARD_GRABBED) != 0;
}
