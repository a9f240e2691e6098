#pragma once

#include <cstddef>
#include <cstdint>

// The texture compressor: turns one image of 8-bit blue, green, red (and alpha) bytes
// into S3TC blocks or 16/32-bit pixels, level by level, and decodes S3TC blocks back.
// Not re-entrant: one call at a time, on the main thread; each level's blocks are shared
// out to worker threads of the call's own.

// Output formats of DxtCompress.
enum {
    kDxtFormatDxt1 = 10,       // opaque DXT1
    kDxtFormatDxt1Alpha = 11,  // DXT1, alpha 128 and below transparent
    kDxtFormatDxt3 = 12,
    kDxtFormatDxt5 = 13,
    kDxtFormatArgb4444 = 14,
    kDxtFormatArgb1555 = 15,
    kDxtFormatRgb565 = 16,
    kDxtFormatArgb8888 = 17,   // the working pixel as it is: blue, green, red, alpha bytes
};

// Results of DxtCompress.
enum {
    kDxtOk = 0,
    kDxtNoPixels = -1,
    kDxtBadDepth = -2,
    kDxtBadSize = -3,    // a side outside 1..32767, level 0 over 2^31 - 1 bytes, or a DXT side not a power of two
    kDxtBadFormat = -4,
    kDxtFailed = -5,     // out of memory or a broken internal invariant (logged); levels already handed out stay
};

// Receives one level: its bytes (owned by the compressor, valid during the call only),
// its number from 0 and its byte size.
using DxtLevelCallback = void (*)(const uint8_t *data, int level, int32_t size);

// Compresses width x height pixels of depth 3 (blue, green, red; alpha taken as 255) or
// 4 bytes, rows packed, into the format, with the whole mip chain when mipLevels is set
// and ordered dithering when dither is set. Each level goes to the callback; without one
// the levels go as a DDS stream to the write hook. Never ends the process.
int DxtCompress(const uint8_t *pixels, int width, int height, int format, bool mipLevels, bool dither,
                int depth, DxtLevelCallback callback);

// How many threads share the block rows of a level: 0 (the default) for one per
// processor the process may use (UsableProcessors).
// The output is the same bytes for any count. Returns the count set before.
int DxtSetWorkers(int count);

// Where the DDS stream goes when DxtCompress has no callback. None by default: then
// nothing is written. Returns the hook installed before.
using DxtWriteBytes = void (*)(size_t count, const void *bytes);
DxtWriteBytes DxtSetWriteHook(DxtWriteBytes hook);

// The allocation function of every buffer DxtCompress makes (malloc by default; the
// buffers are released with free). Lets a test make any allocation fail. Returns the
// function installed before; nullptr restores malloc.
using DxtAllocFunction = void *(*)(size_t bytes);
DxtAllocFunction DxtSetAllocator(DxtAllocFunction allocate);

// Decodes one level of DXT1 (formats 10 and 11), DXT3 or DXT5 blocks into width x height
// blue, green, red, alpha pixels, rows pitch bytes apart. Returns 1, or 0 without writing
// anything when the format is not 10-13, a side is outside 1..32767 or byteCount is short
// of the level's size. Never reads past byteCount.
int DxtDecode(int format, const uint8_t *blocks, size_t byteCount, int width, int height, uint8_t *bgra,
              size_t pitch);
