/*
 * Recognises a DDS or TGA header and reads its size from fixed little-endian offsets.
 */
#include "DEVICE/image_header.h"

#include <cstring>

namespace {

int Read16(const uint8_t *p)
{
    return p[0] | p[1] << 8;
}

int Read32(const uint8_t *p)
{
    return static_cast<int>(static_cast<uint32_t>(Read16(p)) | static_cast<uint32_t>(Read16(p + 2)) << 16);
}

}  // namespace

int ParseImageHeader(const uint8_t *buffer, int length, int &width, int &height, int &bytesPerPixel)
{
    // DDS: height at offset 12, width at 16, as 32-bit values.
    if (length >= 20 && std::memcmp(buffer, "DDS ", 4) == 0) {
        width = Read32(buffer + 16);
        height = Read32(buffer + 12);
        bytesPerPixel = -1;
        return 1;
    }
    // TGA: image type at byte 2, zero origin at 8 and 10, and bits per pixel at 16, so 32 bits
    // give 4.
    if (length >= 18 && (buffer[2] == 2 || buffer[2] == 10) && Read16(buffer + 8) == 0 && Read16(buffer + 10) == 0) {
        width = Read16(buffer + 12);
        height = Read16(buffer + 14);
        bytesPerPixel = buffer[16] / 8;
        return 1;
    }
    return 0;
}
