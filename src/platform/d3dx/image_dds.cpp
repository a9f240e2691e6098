// DDS: DXT1, DXT3 and DXT5 blocks kept as they are, uncompressed pixels of 16, 24 or 32
// bits described by their channel masks turned into A8R8G8B8; mip levels and cube maps.

#include "platform/d3dx/image_readers.h"

#include <cstdio>
#include <utility>

namespace platform {

namespace {

constexpr size_t kDdsHeaderSize = 128;  // "DDS " and the 124-byte surface description

// Byte offsets from the start of the file.
constexpr size_t kOffsetFlags = 8;
// Height comes before width in the header.
constexpr size_t kOffsetHeight = 12;
constexpr size_t kOffsetWidth = 16;
constexpr size_t kOffsetMipCount = 28;
constexpr size_t kOffsetPixelFlags = 80;
constexpr size_t kOffsetFourCC = 84;
constexpr size_t kOffsetBitCount = 88;
constexpr size_t kOffsetMasks = 92;  // red, green, blue, alpha
constexpr size_t kOffsetCaps2 = 112;

// This header flag says the mip count is valid; without it the file is read as one level.
constexpr uint32_t kFlagMipCount = 0x20000;
constexpr uint32_t kPixelAlpha = 0x1;
constexpr uint32_t kPixelFourCC = 0x4;
constexpr uint32_t kPixelRgb = 0x40;
constexpr uint32_t kCaps2CubeMap = 0x200;
// These are the six face bits, and a cube map must set all of them.
constexpr uint32_t kCaps2AllFaces = 0xFC00;
constexpr uint32_t kCaps2Volume = 0x200000;

// Where one channel sits in a pixel.
struct t_channel {
    uint32_t mask;
    // shift is the position of the mask's lowest set bit and bits is the length of the run. For
    // 0xF800, the red of a 5:6:5 pixel, shift is 11 and bits is 5.
    int shift;
    int bits;
};

// False when the mask is not one run of set bits.
bool MakeChannel(uint32_t mask, t_channel &channel)
{
    // An empty mask is accepted as an absent channel, with shift and bits 0.
    channel = {mask, 0, 0};
    if (mask == 0)
        return true;
    while (!((mask >> channel.shift) & 1))
        ++channel.shift;
    uint32_t field = mask >> channel.shift;
    // Counting stops at 32, so a full 32-bit field is never shifted by 32.
    while (channel.bits < 32 && ((field >> channel.bits) & 1))
        ++channel.bits;
    // Any set bit above the run means a second run and is refused. For 0x0F0F, shift is 0 and bits
    // is 4, but 0xF0 is left over.
    return channel.bits == 32 || (field >> channel.bits) == 0;
}

uint8_t ChannelValue(uint32_t pixel, const t_channel &channel, uint8_t absent)
{
    if (channel.mask == 0)
        return absent;
    uint32_t value = (pixel & channel.mask) >> channel.shift;
    // Wide channels keep their top 8 bits, so a 10-bit 1023 gives 255. Narrower channels are
    // stretched by ExpandBits.
    if (channel.bits >= 8)
        return static_cast<uint8_t>(value >> (channel.bits - 8));
    return ExpandBits(value, channel.bits);
}

// An uncompressed pixel layout: bytes a pixel and its blue, green, red, alpha channels.
struct t_mask_layout {
    int depth;
    t_channel channels[4];
};

bool ReadMaskLayout(const uint8_t *bytes, uint32_t pixelFlags, t_mask_layout &layout)
{
    uint32_t bits = ReadLe32(bytes + kOffsetBitCount);
    if (!(pixelFlags & kPixelRgb) || (bits != 16 && bits != 24 && bits != 32))
        return false;
    layout.depth = static_cast<int>(bits / 8);
    // The alpha mask counts only with the alpha flag. Otherwise alpha is absent and decodes as
    // 255.
    uint32_t alpha = (pixelFlags & kPixelAlpha) ? ReadLe32(bytes + kOffsetMasks + 12) : 0;
    // The masks are reordered to blue, green, red, alpha, the byte order of the A8R8G8B8 output.
    uint32_t masks[4] = {ReadLe32(bytes + kOffsetMasks + 8), ReadLe32(bytes + kOffsetMasks + 4),
                         ReadLe32(bytes + kOffsetMasks), alpha};
    for (int c = 0; c < 4; ++c) {
        // All three colour channels must be present; only alpha may be empty.
        if (!MakeChannel(masks[c], layout.channels[c]) || (c < 3 && masks[c] == 0))
            return false;
    }
    return true;
}

void DecodeMasked(const uint8_t *in, const t_mask_layout &layout, t_image_level &level)
{
    size_t count = static_cast<size_t>(level.width) * level.height;
    uint8_t *out = level.bytes.data();
    for (size_t i = 0; i < count; ++i, in += layout.depth, out += 4) {
        uint32_t pixel = 0;
        // The pixel is little-endian, so byte 0 gives its lowest 8 bits.
        for (int b = 0; b < layout.depth; ++b)
            pixel |= static_cast<uint32_t>(in[b]) << (8 * b);
        for (int c = 0; c < 4; ++c)
            out[c] = ChannelValue(pixel, layout.channels[c], c == 3 ? 255 : 0);
    }
}

bool ReadFormat(const uint8_t *bytes, D3DFORMAT &format, t_mask_layout &layout, std::string &reason)
{
    uint32_t pixelFlags = ReadLe32(bytes + kOffsetPixelFlags);
    // The game's terrain skins state their FourCC with no pixel-format flags at all.
    const bool fourCCOnly =
        !(pixelFlags & kPixelRgb) && IsBlockFormat(static_cast<D3DFORMAT>(ReadLe32(bytes + kOffsetFourCC)));
    // With the FourCC flag set, a code that is not a block format fails here, even if the masks
    // could describe the pixels.
    if ((pixelFlags & kPixelFourCC) || fourCCOnly) {
        format = static_cast<D3DFORMAT>(ReadLe32(bytes + kOffsetFourCC));
        if (IsBlockFormat(format))
            return true;
    } else if (ReadMaskLayout(bytes, pixelFlags, layout)) {
        format = D3DFMT_A8R8G8B8;
        return true;
    }
    reason = "unknown DDS pixel format";
    return false;
}

}  // namespace

bool ReadDds(const uint8_t *bytes, size_t size, int maxSide, ImageRead what, t_image_levels &image,
             std::string &reason)
{
    if (size < kDdsHeaderSize) {
        reason = "DDS header is truncated";
        return false;
    }
    uint32_t width = ReadLe32(bytes + kOffsetWidth);
    uint32_t height = ReadLe32(bytes + kOffsetHeight);
    if (!CheckImageSize(width, height, maxSide, reason))
        return false;
    uint32_t caps2 = ReadLe32(bytes + kOffsetCaps2);
    if (caps2 & kCaps2Volume) {
        reason = "DDS volume textures are not supported";
        return false;
    }
    int faces = 1;
    if (caps2 & kCaps2CubeMap) {
        // A cube map with only some of its face bits set is refused, not read as fewer faces.
        if ((caps2 & kCaps2AllFaces) != kCaps2AllFaces) {
            reason = "DDS cube map lacks faces";
            return false;
        }
        faces = 6;
    }
    D3DFORMAT format = D3DFMT_UNKNOWN;
    t_mask_layout layout = {};
    if (!ReadFormat(bytes, format, layout, reason))
        return false;

    int levels = 1;
    uint32_t mipCount = ReadLe32(bytes + kOffsetMipCount);
    // The mip count is used only with its flag and only when above 1. It is capped at the full
    // chain, so a header claiming more levels than the sides allow reads just the chain.
    if ((ReadLe32(bytes + kOffsetFlags) & kFlagMipCount) && mipCount > 1) {
        int chain = FullChainLevels(static_cast<int>(width), static_cast<int>(height));
        levels = mipCount < static_cast<uint32_t>(chain) ? static_cast<int>(mipCount) : chain;
    }

    // image is reset first, so a Header read ends with format, sides, faces and levels set and
    // with no images.
    image = t_image_levels();
    image.format = format;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.faces = faces;
    image.levels = levels;

    // The file holds every level of face 0, then every level of face 1, and so on.
    size_t at = kDdsHeaderSize;
    for (int face = 0; face < faces; ++face) {
        for (int level = 0; level < levels; ++level) {
            int w = LevelSide(image.width, level);
            int h = LevelSide(image.height, level);
            // Block formats take LevelBytes. Other formats take depth bytes a pixel with no row
            // padding: a 5 x 3 level at 24 bits is 45 bytes.
            size_t stored = IsBlockFormat(format) ? LevelBytes(format, w, h)
                                                  : static_cast<size_t>(w) * h * layout.depth;
            // at starts at 128, which is no more than size, and grows only after this check
            // passes, so size - at cannot wrap.
            if (size - at < stored) {
                char text[64];
                std::snprintf(text, sizeof text, "DDS level %d of face %d runs past the end of the file", level,
                              face);
                reason = text;
                return false;
            }
            // A Header read still walks every level, so a truncated file fails it the same way
            // without any decoding.
            if (what == ImageRead::Whole) {
                t_image_level out;
                out.width = w;
                out.height = h;
                if (IsBlockFormat(format)) {
                    // DXT blocks are kept compressed, exactly as stored.
                    out.bytes.assign(bytes + at, bytes + at + stored);
                } else {
                    // Uncompressed levels become 4 bytes a pixel, whatever their stored depth.
                    out.bytes.resize(static_cast<size_t>(w) * h * 4);
                    DecodeMasked(bytes + at, layout, out);
                }
                image.images.push_back(std::move(out));
            }
            // The next level, or the next face's first level, follows directly after this one.
            at += stored;
        }
    }
    return true;
}

}  // namespace platform
