#pragma once

#include <SDL.h>

#include <gtest/gtest.h>

// The keymap and the event queue need SDL's video subsystem; the offscreen driver gives
// them without a display. Started once and left running, as the window layer does.
inline void StartVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
}
