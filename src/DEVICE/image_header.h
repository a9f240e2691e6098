#pragma once

#include <cstdint>

// Reads the size of a DDS file or an uncompressed or run-length true-colour TGA with
// origin (0, 0) from the first bytes of the file. 1 when recognised, with width,
// height and bytes per pixel (-1 for DDS); 0 for anything else, the outputs untouched.
int ParseImageHeader(const uint8_t *buffer, int length, int &width, int &height, int &bytesPerPixel);
