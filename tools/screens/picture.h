#pragma once

#include "platform/d3dx/image_levels.h"

#include <string>

// The pictures the tool saves and compares: A8R8G8B8 levels (blue, green, red, alpha
// bytes, top row first) in PNG files without their alpha.

// False when the file cannot be written.
bool WritePicture(const platform::t_image_level &picture, const std::string &path);
// False when the file is missing or not a PNG.
bool ReadPicture(const std::string &path, platform::t_image_level &picture);
