/*
 * Writes an image as an uncompressed TGA: an 18-byte header, then pixels row by row from the
 * bottom, each as blue, green, red and optionally alpha bytes.
 */
#include "tga.h"

#include "little_endian.h"

#include <algorithm>
#include <cmath>

namespace {

uint8_t Byte(float channel)
{
    // Clamped to 0..1 then rounded, e.g. 0.5 gives 128.
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::vector<uint8_t> EncodeTga(const CImage &image, bool withAlpha)
{
    const int bytesPerPixel = withAlpha ? 4 : 3;
    // The first 12 header bytes: no id, no colour map, type 2, zero origins; width, height, depth
    // and descriptor bring it to 18.
    std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    out.reserve(18 + static_cast<size_t>(image.Width()) * image.Height() * bytesPerPixel);
    Put16(out, image.Width());
    Put16(out, image.Height());
    out.push_back(static_cast<uint8_t>(bytesPerPixel * 8));
    out.push_back(withAlpha ? 8 : 0);  // alpha bits; origin at the bottom left
    for (int y = image.Height() - 1; y >= 0; --y)
        for (int x = 0; x < image.Width(); ++x) {
            const t_rgba &p = image.At(x, y);
            out.push_back(Byte(p.b));
            out.push_back(Byte(p.g));
            out.push_back(Byte(p.r));
            if (withAlpha)
                out.push_back(Byte(p.a));
        }
    return out;
}
