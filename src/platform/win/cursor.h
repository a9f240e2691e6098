#pragma once

#include "platform/win/window_messages.h"

// Moving the mouse cursor, in place of the desktop's screen-wide cursor position.

namespace platform {

// Puts the cursor at (x, y) in the window's client pixels, which are also its
// back-buffer pixels; a null window means the window that has the mouse. When the
// window has the mouse, the move reaches it as a mouse-move message, as a real one would.
void WarpCursor(HWND window, int x, int y);

}  // namespace platform
