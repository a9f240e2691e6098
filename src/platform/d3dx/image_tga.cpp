// TGA: true-colour images, uncompressed (type 2) or run-length coded (type 10), of 16,
// 24 or 32 bits, stored from the bottom row up or from the top down.

#include "platform/d3dx/image_readers.h"

#include <cstdio>

namespace platform {

namespace {

constexpr size_t kTgaHeaderSize = 18;
constexpr int kTypeTrueColour = 2;
constexpr int kTypeTrueColourRle = 10;
constexpr uint8_t kDescriptorAlphaBits = 0x0F;
constexpr uint8_t kDescriptorRightToLeft = 0x10;
constexpr uint8_t kDescriptorTopDown = 0x20;
// A run-length packet: one count byte, then at least one pixel, for at most 128 pixels.
constexpr size_t kMostPixelsAPacket = 128;

struct t_tga_pixels {
    int depth;       // bytes a pixel: 2, 3 or 4
    bool hasAlpha;   // the descriptor counts alpha bits
};

// One file pixel as blue, green, red, alpha.
void ToBgra(const uint8_t *in, const t_tga_pixels &pixels, uint8_t *out)
{
    if (pixels.depth == 2) {
        uint32_t word = ReadLe16(in);
        out[0] = ExpandBits(word & 31, 5);
        out[1] = ExpandBits((word >> 5) & 31, 5);
        out[2] = ExpandBits((word >> 10) & 31, 5);
        out[3] = !pixels.hasAlpha || (word & 0x8000) ? 255 : 0;
        return;
    }
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
    out[3] = pixels.depth == 4 && pixels.hasAlpha ? in[3] : 255;
}

// Walks the image in file order and tells where each pixel goes in the picture.
class CPixelPlacer {
public:
    CPixelPlacer(int width, int height, uint8_t descriptor, uint8_t *picture)
        : m_width(width), m_height(height), m_topDown(descriptor & kDescriptorTopDown),
          m_rightToLeft(descriptor & kDescriptorRightToLeft), m_picture(picture)
    {
    }

    // The place of file pixel `index` (0 .. width x height - 1).
    uint8_t *At(size_t index) const
    {
        int row = static_cast<int>(index / m_width);
        int column = static_cast<int>(index % m_width);
        int y = m_topDown ? row : m_height - 1 - row;
        int x = m_rightToLeft ? m_width - 1 - column : column;
        return m_picture + (static_cast<size_t>(y) * m_width + x) * 4;
    }

private:
    int m_width;
    int m_height;
    bool m_topDown;
    bool m_rightToLeft;
    uint8_t *m_picture;
};

// Whether the body can hold the image's pixels, raw or at the most a run-length body
// can expand to; checked before the picture is allocated.
bool BodyCanHold(size_t available, size_t count, int type, const t_tga_pixels &pixels)
{
    if (type == kTypeTrueColour)
        return available / pixels.depth >= count;
    return available / (1 + pixels.depth) >= (count + kMostPixelsAPacket - 1) / kMostPixelsAPacket;
}

bool ReadRaw(const uint8_t *data, size_t available, size_t count, const t_tga_pixels &pixels,
             const CPixelPlacer &placer, std::string &reason)
{
    if (available / pixels.depth < count) {
        reason = "TGA pixel data is truncated";
        return false;
    }
    for (size_t i = 0; i < count; ++i)
        ToBgra(data + i * pixels.depth, pixels, placer.At(i));
    return true;
}

bool ReadRunLength(const uint8_t *data, size_t available, size_t count, const t_tga_pixels &pixels,
                   const CPixelPlacer &placer, std::string &reason)
{
    size_t done = 0;
    size_t at = 0;
    while (done < count) {
        if (at >= available) {
            reason = "TGA pixel data is truncated";
            return false;
        }
        uint8_t packet = data[at++];
        size_t run = (packet & 0x7F) + 1u;
        if (run > count - done) {
            reason = "TGA run-length packet runs past the image";
            return false;
        }
        // A run repeats one pixel; a raw packet holds `run` pixels.
        size_t stored = (packet & 0x80) ? 1 : run;
        if ((available - at) / pixels.depth < stored) {
            reason = "TGA pixel data is truncated";
            return false;
        }
        for (size_t i = 0; i < run; ++i)
            ToBgra(data + at + (stored == 1 ? 0 : i * pixels.depth), pixels, placer.At(done + i));
        at += stored * pixels.depth;
        done += run;
    }
    return true;
}

}  // namespace

bool ReadTga(const uint8_t *bytes, size_t size, int maxSide, ImageRead what, t_image_levels &image,
             std::string &reason)
{
    if (size < kTgaHeaderSize) {
        reason = "TGA header is truncated";
        return false;
    }
    int idLength = bytes[0];
    int colourMapType = bytes[1];
    int type = bytes[2];
    uint32_t colourMapLength = ReadLe16(bytes + 5);
    int colourMapEntryBits = bytes[7];
    int width = static_cast<int>(ReadLe16(bytes + 12));
    int height = static_cast<int>(ReadLe16(bytes + 14));
    int bits = bytes[16];
    uint8_t descriptor = bytes[17];

    char text[64];
    if (type != kTypeTrueColour && type != kTypeTrueColourRle) {
        std::snprintf(text, sizeof text, "TGA image type %d is not supported", type);
        reason = text;
        return false;
    }
    if (bits != 16 && bits != 24 && bits != 32) {
        std::snprintf(text, sizeof text, "TGA pixels of %d bits are not supported", bits);
        reason = text;
        return false;
    }
    if (!CheckImageSize(width, height, maxSide, reason))
        return false;
    // A true-colour image may still carry a colour map, which it does not use.
    size_t colourMapBytes = colourMapType ? colourMapLength * ((colourMapEntryBits + 7u) / 8) : 0;
    size_t pixelOffset = kTgaHeaderSize + idLength + colourMapBytes;
    if (pixelOffset > size) {
        reason = "TGA header is truncated";
        return false;
    }
    t_tga_pixels pixels = {bits / 8, (descriptor & kDescriptorAlphaBits) != 0};
    size_t count = static_cast<size_t>(width) * height;
    if (!BodyCanHold(size - pixelOffset, count, type, pixels)) {
        reason = "TGA pixel data is truncated";
        return false;
    }
    StartBgraImage(width, height, what, image);
    if (what == ImageRead::Header)
        return true;

    CPixelPlacer placer(width, height, descriptor, image.images[0].bytes.data());
    if (type == kTypeTrueColour)
        return ReadRaw(bytes + pixelOffset, size - pixelOffset, count, pixels, placer, reason);
    return ReadRunLength(bytes + pixelOffset, size - pixelOffset, count, pixels, placer, reason);
}

}  // namespace platform
