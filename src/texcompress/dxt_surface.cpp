// A level as S3TC blocks: gathering each 4 x 4 block, calling the alpha and colour
// coders and laying out their bits.

#include "texcompress/dxt.h"
#include "COMMON/processors.h"
#include "texcompress/dxt_local.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Below this many blocks a thread costs more to start than it saves.
constexpr int kMinBlocksPerWorker = 64;

int g_workers = 0;  // 0: one per core

void GatherBlock(const DxtWorkImage &surface, int blockX, int blockY, int colourMode, DxtBlock &block)
{
    for (int i = 0; i < 16; ++i) {
        int x = blockX * 4 + (i & 3);
        int y = blockY * 4 + (i >> 2);
        block.inside[i] = x < surface.width && y < surface.height;
        if (!block.inside[i]) {
            block.slot[i] = -1;
            block.alpha[i] = 0;
            block.colour[i][0] = block.colour[i][1] = block.colour[i][2] = 0.0;
            continue;
        }
        const uint8_t *bgra = surface.pixels + (size_t(y) * surface.width + x) * 4;
        block.colour[i][0] = bgra[2] / 255.0;
        block.colour[i][1] = bgra[1] / 255.0;
        block.colour[i][2] = bgra[0] / 255.0;
        block.alpha[i] = bgra[3];
        bool leftOut = colourMode == kDxtColourAlphaCompare && bgra[3] <= kDxtAlphaReference;
        block.slot[i] = leftOut ? -1 : i;
    }
}

// 3 when alpha compare left out a pixel that lies inside the image.
int ModeLimit(const DxtBlock &block)
{
    for (int i = 0; i < 16; ++i) {
        if (block.inside[i] && block.slot[i] < 0)
            return 3;
    }
    return 4;
}

void PutColourBlock(const DxtColourBlock &colour, uint8_t *out)
{
    out[0] = uint8_t(colour.c0);
    out[1] = uint8_t(colour.c0 >> 8);
    out[2] = uint8_t(colour.c1);
    out[3] = uint8_t(colour.c1 >> 8);
    for (int i = 0; i < 4; ++i)
        out[4 + i] = uint8_t(colour.indices >> (8 * i));
}

void PutAlphaBlock(const DxtAlphaBlock &alpha, uint8_t *out)
{
    out[0] = alpha.a0;
    out[1] = alpha.a1;
    for (int i = 0; i < 6; ++i)
        out[2 + i] = uint8_t(alpha.indices >> (8 * i));
}

// Encodes block rows first to end - 1 of the surface; out is where row first's blocks go.
bool EncodeRows(const DxtWorkImage &surface, int first, int end, uint8_t *out, const DxtEncodeMode &mode,
                const double weights[3])
{
    bool alphaPart = mode.alpha != kDxtAlphaNone;
    int blocksX = (surface.width + 3) / 4;
    DxtBlock block;
    for (int by = first; by < end; ++by) {
        for (int bx = 0; bx < blocksX; ++bx) {
            GatherBlock(surface, bx, by, mode.colour, block);
            if (mode.alpha == kDxtAlphaExplicit)
                DxtExplicitAlpha(block, out);
            else if (mode.alpha == kDxtAlphaInterpolated)
                PutAlphaBlock(DxtInterpolatedAlpha(block), out);
            if (alphaPart)
                out += 8;
            DxtColourBlock colour;
            if (!DxtFitColours(block, ModeLimit(block), alphaPart, weights, colour))
                return false;
            PutColourBlock(colour, out);
            out += 8;
        }
    }
    return true;
}

}  // namespace

bool DxtFormatMode(int format, DxtEncodeMode &mode)
{
    switch (format) {
    case kDxtFormatDxt1:
        mode = {kDxtColourAll, kDxtAlphaNone};
        return true;
    case kDxtFormatDxt1Alpha:
        mode = {kDxtColourAlphaCompare, kDxtAlphaNone};
        return true;
    case kDxtFormatDxt3:
        mode = {kDxtColourAll, kDxtAlphaExplicit};
        return true;
    case kDxtFormatDxt5:
        mode = {kDxtColourAll, kDxtAlphaInterpolated};
        return true;
    default:
        return false;
    }
}

size_t DxtEncodedSize(int width, int height, const DxtEncodeMode &mode)
{
    size_t blockBytes = mode.alpha == kDxtAlphaNone ? 8 : 16;
    return blockBytes * ((size_t(width) + 3) / 4) * ((size_t(height) + 3) / 4);
}

int DxtSetWorkers(int count)
{
    int previous = g_workers;
    g_workers = count > 0 ? count : 0;
    return previous;
}

bool DxtEncodeSurface(const DxtWorkImage &surface, uint8_t *out, const DxtEncodeMode &mode, const double weights[3])
{
    double colourWeights[3];
    for (int c = 0; c < 3; ++c)
        colourWeights[c] = weights[c] > 0.0 ? weights[c] : 0.0;
    int blocksX = (surface.width + 3) / 4;
    int blocksY = (surface.height + 3) / 4;
    size_t rowBytes = DxtEncodedSize(surface.width, 4, mode);

    // Each block row writes its own part of the output, so the bytes do not depend on
    // which worker encodes it. The workers take the rows in turn, so that rows of costly
    // blocks (edges, text) are shared out however they lie in the image.
    int workers = g_workers > 0 ? g_workers : UsableProcessors();
    workers = std::max(1, std::min({workers, blocksY, blocksX * blocksY / kMinBlocksPerWorker}));
    std::atomic<int> nextRow{0};
    std::atomic<bool> failed{false};
    auto encodeRows = [&] {
        for (int row = nextRow++; row < blocksY && !failed; row = nextRow++) {
            if (!EncodeRows(surface, row, row + 1, out + size_t(row) * rowBytes, mode, colourWeights))
                failed = true;
        }
    };
    std::vector<std::thread> threads;
    try {
        while (int(threads.size()) + 1 < workers)
            threads.emplace_back(encodeRows);
    } catch (const std::system_error &) {
        // No more threads to be had: the ones started and this one share the rows.
    }
    encodeRows();
    for (std::thread &thread : threads)
        thread.join();
    return !failed;
}
