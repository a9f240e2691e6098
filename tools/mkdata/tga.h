#pragma once

#include "image.h"

#include <cstdint>
#include <vector>

// The picture as an uncompressed true-colour TGA (type 2, origins 0, rows from the
// bottom up): 32-bit blue, green, red, alpha when alpha matters, else 24-bit.
std::vector<uint8_t> EncodeTga(const CImage &image, bool withAlpha);
