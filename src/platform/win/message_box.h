#pragma once

namespace platform {

// Shows an error message box with the default caption "Error" and waits until it is
// closed. Without a display (no X or Wayland server, or SDL_VIDEODRIVER=offscreen or
// dummy) the text goes to standard error instead, so nothing ever waits for a click
// that cannot come. Returns 1, the answer of the box's only button.
int ShowErrorMessage(const char *text);

}  // namespace platform
