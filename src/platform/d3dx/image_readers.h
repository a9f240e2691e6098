#pragma once

#include "platform/d3dx/image_file.h"

#include <cstddef>
#include <cstdint>
#include <string>

// What the image readers share. Each reader gets a whole file in memory, checks every
// header field against the byte count before it touches pixel data, and fills the
// picture as A8R8G8B8 (one face, one level) or, for DDS, in the file's own format with
// its levels and faces. On failure it returns false with the reason in the program's
// words and leaves the picture unspecified.

namespace platform {

bool ReadTga(const uint8_t *bytes, size_t size, int maxSide, ImageRead what, t_image_levels &image,
             std::string &reason);
bool ReadDds(const uint8_t *bytes, size_t size, int maxSide, ImageRead what, t_image_levels &image,
             std::string &reason);
bool ReadBmp(const uint8_t *bytes, size_t size, int maxSide, ImageRead what, t_image_levels &image,
             std::string &reason);
bool ReadPng(const uint8_t *bytes, size_t size, int maxSide, ImageRead what, t_image_levels &image,
             std::string &reason);
bool ReadJpeg(const uint8_t *bytes, size_t size, int maxSide, ImageRead what, t_image_levels &image,
              std::string &reason);

inline uint32_t ReadLe16(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}

inline uint32_t ReadLe32(const uint8_t *p)
{
    return ReadLe16(p) | ReadLe16(p + 2) << 16;
}

// True when both sides lie in 1..maxSide; otherwise false with the reason.
bool CheckImageSize(int64_t width, int64_t height, int maxSide, std::string &reason);

// Sets the picture up as width x height A8R8G8B8, one face, one level; with
// ImageRead::Whole the level's bytes are allocated (zero).
void StartBgraImage(int width, int height, ImageRead what, t_image_levels &image);

// An 8-bit channel from a field of `bits` bits (1..8), its bits repeated downwards so
// that the field's maximum becomes 255.
inline uint8_t ExpandBits(uint32_t value, int bits)
{
    uint32_t out = 0;
    int filled = 0;
    while (filled < 8) {
        out = out << bits | value;
        filled += bits;
    }
    return static_cast<uint8_t>(out >> (filled - 8));
}

}  // namespace platform
