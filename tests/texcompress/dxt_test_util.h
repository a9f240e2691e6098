#pragma once

#include "texcompress/dxt.h"

#include <cstdint>
#include <vector>

// The compressor's colour weights (red, green, blue), as the encoder tests pass them.
inline const double kWeights[3] = {0.309, 0.609, 0.082};

// One level as the compressor handed it to the callback.
struct t_level {
    int level;
    int32_t size;
    std::vector<uint8_t> bytes;
};

// Compresses and returns every level the callback received; *result gets the result.
std::vector<t_level> CompressLevels(const uint8_t *pixels, int width, int height, int format, bool mipLevels,
                                    bool dither, int depth, int *result);

// Compresses blue, green, red, alpha pixels into level 0 only (expects success).
std::vector<uint8_t> CompressLevel0(const std::vector<uint8_t> &bgra, int width, int height, int format,
                                    bool dither = false);

// Decodes one level into blue, green, red, alpha pixels (expects success).
std::vector<uint8_t> Decode(int format, const std::vector<uint8_t> &blocks, int width, int height);

uint16_t Word16(const uint8_t *bytes);
uint32_t Word32(const uint8_t *bytes);
