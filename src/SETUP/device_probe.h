#pragma once

#include "COMMON/dev_caps.h"

#include <string>

// Makes a render device of 320 x 200 pixels, 2 bytes per pixel, windowed and without a
// parent, on SDL's offscreen video driver (EGL: no display is needed and no window is
// shown), copies its capability record and deletes it. 1; or 0 with the record
// untouched and the device's logged lines as the reason. The driver is set for the
// probe only; the video subsystem, once started, keeps it until the program ends.
int ProbeOffscreenDevice(t_dev_caps *caps, std::string *reason);
