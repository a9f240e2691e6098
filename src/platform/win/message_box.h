#pragma once

namespace platform {

using ErrorMessageBox = void (*)(const char *text);

// Shows an error message box with the default caption "Error" and waits until it is
// closed: the box installed with SetErrorMessageBox, else SDL's. Without a display (no
// X or Wayland server, or SDL_VIDEODRIVER=offscreen or dummy) SDL's gives way to
// standard error, so nothing ever waits for a click that cannot come. Returns 1, the
// answer of the box's only button.
int ShowErrorMessage(const char *text);

// A program with a toolkit of its own shows every error box with it from now on;
// nullptr restores SDL's. Returns the box installed before. SDL's box cannot show
// while SDL's video runs on its offscreen driver, as it does once the configuration
// program has probed the render device.
ErrorMessageBox SetErrorMessageBox(ErrorMessageBox box);

}  // namespace platform
