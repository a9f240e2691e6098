#pragma once

#include "platform/win/window_messages.h"

// Keeping the desktop's task-switch keys (Alt+Tab, Ctrl+Esc, Alt+Esc, the system key)
// away from the desktop while the game runs full screen, in place of the desktop's
// low-level keyboard hook. While the keys are off, the game's windows grab the keyboard,
// so the desktop does not act on those keys, and the input layer drops them too.

namespace platform {

// Switches the keys off (true) or on again. Off grabs the keyboard for the window given,
// when there is one, and for every window created while the keys stay off; on releases
// the grab of the window given. Main thread.
void SetTaskKeysOff(HWND window, bool off);

// True while the keys are off. Any thread.
bool TaskKeysOff();

}  // namespace platform
