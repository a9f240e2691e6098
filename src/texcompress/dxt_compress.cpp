// The compressor's entry: argument checks, the level loop and where each level goes.

#include "texcompress/dxt.h"
#include "texcompress/dxt_local.h"

#include <cstdint>
#include <cstdlib>

namespace {

DxtAllocFunction g_allocate = std::malloc;
DxtWriteBytes g_writeBytes = nullptr;

// Red, green, blue: the eye's sensitivity, which the colour fit's error is weighted by.
const double kColourWeights[3] = {0.309, 0.609, 0.082};

bool IsPowerOfTwo(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

size_t LevelBytes(int width, int height, int format)
{
    DxtEncodeMode mode;
    if (DxtFormatMode(format, mode))
        return DxtEncodedSize(width, height, mode);
    return size_t(width) * size_t(height) * size_t(DxtPixelBytes(format));
}

// DXT chains end at the first level with a side of 1; uncompressed chains go on to 1 x 1.
bool IsLastLevel(int width, int height, int format)
{
    DxtEncodeMode mode;
    if (DxtFormatMode(format, mode))
        return width < 2 || height < 2;
    return width == 1 && height == 1;
}

int LevelCount(int width, int height, int format)
{
    int count = 1;
    while (!IsLastLevel(width, height, format)) {
        width = (width + 1) / 2;
        height = (height + 1) / 2;
        ++count;
    }
    return count;
}

// Hands each level to the callback, or else to the write hook as a DDS stream whose
// header goes out just before the first level.
class CLevelOutput {
public:
    CLevelOutput(DxtLevelCallback callback, int width, int height, int format, bool mipLevels)
        : m_callback(callback), m_width(width), m_height(height), m_format(format), m_mipLevels(mipLevels)
    {
    }

    void Emit(const uint8_t *bytes, int level, size_t size)
    {
        if (m_callback) {
            m_callback(bytes, level, int32_t(size));
            return;
        }
        if (!g_writeBytes)
            return;
        if (level == 0) {
            uint8_t header[kDxtDdsHeaderSize];
            int mipCount = m_mipLevels ? LevelCount(m_width, m_height, m_format) : 0;
            DxtDdsHeader(header, m_width, m_height, m_format, uint32_t(size), mipCount);
            g_writeBytes(sizeof header, header);
        }
        g_writeBytes(size, bytes);
    }

private:
    DxtLevelCallback m_callback;
    int m_width;
    int m_height;
    int m_format;
    bool m_mipLevels;
};

}  // namespace

void *DxtAlloc(size_t bytes)
{
    return g_allocate(bytes);
}

void DxtFree(void *block)
{
    std::free(block);
}

DxtAllocFunction DxtSetAllocator(DxtAllocFunction allocate)
{
    DxtAllocFunction previous = g_allocate;
    g_allocate = allocate ? allocate : std::malloc;
    return previous;
}

DxtWriteBytes DxtSetWriteHook(DxtWriteBytes hook)
{
    DxtWriteBytes previous = g_writeBytes;
    g_writeBytes = hook;
    return previous;
}

int DxtCompress(const uint8_t *pixels, int width, int height, int format, bool mipLevels, bool dither,
                int depth, DxtLevelCallback callback)
{
    if (!pixels)
        return kDxtNoPixels;
    if (depth != 3 && depth != 4)
        return kDxtBadDepth;
    // A format it cannot make is refused, not answered as done: a caller would take the
    // call that produced no level for a finished one and keep a file without pixels.
    if (format < kDxtFormatDxt1 || format > kDxtFormatArgb8888)
        return kDxtBadFormat;
    if (width < 1 || width > kDxtMaxSide || height < 1 || height > kDxtMaxSide)
        return kDxtBadSize;
    DxtEncodeMode mode;
    bool blocks = DxtFormatMode(format, mode);
    if (blocks && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)))
        return kDxtBadSize;
    if (LevelBytes(width, height, format) > size_t(INT32_MAX))
        return kDxtBadSize;

    DxtWorkImage image{width, height, static_cast<uint8_t *>(DxtAlloc(size_t(width) * size_t(height) * 4))};
    if (!image.pixels)
        return kDxtFailed;
    DxtFillWorkImage(pixels, depth, format, dither, image);

    // One level at a time: each is made, handed out and freed before the next.
    CLevelOutput output(callback, width, height, format, mipLevels);
    int result = kDxtOk;
    for (int level = 0;; ++level) {
        size_t size = LevelBytes(image.width, image.height, format);
        auto *bytes = static_cast<uint8_t *>(DxtAlloc(size));
        if (!bytes) {
            result = kDxtFailed;
            break;
        }
        bool encoded = true;
        if (blocks)
            encoded = DxtEncodeSurface(image, bytes, mode, kColourWeights);
        else
            DxtConvertPixels(image, format, bytes);
        if (encoded)
            output.Emit(bytes, level, size);
        DxtFree(bytes);
        if (!encoded) {
            result = kDxtFailed;
            break;
        }
        if (!mipLevels || IsLastLevel(image.width, image.height, format))
            break;
        DxtHalveWorkImage(image);
    }
    DxtFree(image.pixels);
    return result;
}
