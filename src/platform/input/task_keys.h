#pragma once

#include <SDL_events.h>

// The keys the desktop would switch tasks with, which the input drops while the game has
// switched them off (keyboard_grab.h): Esc with Ctrl held, Tab or Esc with Alt held, Alt
// itself, the left and right Windows keys and the menu (Apps) key. Ctrl+Tab and
// everything else still reach the game.

namespace platform {

// True for a press or release of such a key; mods is the event's modifier state.
bool IsTaskSwitchKey(SDL_Scancode key, uint16_t mods);

}  // namespace platform
