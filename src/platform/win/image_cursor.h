#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Makes the picture (width x height blue, green, red, alpha pixels, rows packed, the
// top row first) the mouse cursor, its hot spot at the top-left, and shows the cursor.
// The cursor it replaces is freed. False with the reason when the window system has no
// colour cursors.
bool ShowImageCursor(const uint8_t *bgra, int width, int height, std::string &reason);

}  // namespace platform
