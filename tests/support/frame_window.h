#pragma once

#include "platform/win/keyboard_grab.h"
#include "platform/win/window_sdl.h"

#include <SDL_events.h>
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

// The focus coming to the window or leaving it, as the desktop reports it, delivered at
// once.
inline void SendFocusEvent(platform::HWND window, bool gained)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = platform::GetWindowId(window);
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    platform::PumpWindowMessages();
}

// The window into full screen on the desktop's mode, or out of it, as the display layer
// does it (it also brings the keyboard grab in line).
inline void SetFullscreenNow(platform::HWND window, bool on)
{
    ASSERT_EQ(SDL_SetWindowFullscreen(platform::GetSDLWindow(window), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0), 0)
        << SDL_GetError();
    platform::UpdateKeyboardGrab(window);
}
