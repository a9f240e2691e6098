#pragma once

#include "platform/win/window_messages.h"

// Keeping the desktop's task-switch keys (Alt+Tab, Ctrl+Esc, Alt+Esc, the system key,
// the Windows and menu keys) away from the desktop while the game runs full screen, in
// place of the desktop's low-level keyboard hook. While the keys are off, a game window
// that is full screen and has the focus grabs the keyboard, so the desktop does not act
// on those keys, and the input layer drops them too. The grab goes with the focus or
// the full screen, and comes back with them.

namespace platform {

// Switches the keys off (true) or on again, and brings the grab of the window given, when
// there is one, in line. Windows made while the keys stay off follow by themselves. Main
// thread.
void SetTaskKeysOff(HWND window, bool off);

// True while the keys are off. Any thread.
bool TaskKeysOff();

// Whether a window holds the keyboard: only while the keys are off, the window is full
// screen and it has the focus.
bool WantsKeyboardGrab(bool keysOff, bool fullscreen, bool focused);

// Grabs or releases the window's keyboard as WantsKeyboardGrab says for its state now;
// the window layer calls it when the focus comes or goes, the display layer when the
// window enters or leaves full screen. Main thread.
void UpdateKeyboardGrab(HWND window);

}  // namespace platform
