/*
 * Scales A8R8G8B8 levels by exact area averaging or by point sampling. BoxTaps turns one axis's
 * scale into whole-number weights. ResampleBox applies those weights across each source row first,
 * keeping unrounded 32-bit sums, then down the columns in 64 bits, and divides once by the source
 * pixel count. ResamplePoint copies the source pixel under each new centre, and HalveBox
 * box-filters down to the next mip size.
 */
#include "platform/d3dx/image_resample.h"

namespace platform {

namespace {

// One source pixel's share of a new pixel.
struct t_tap {
    // Index of the source pixel along the axis.
    int source;
    // Length of the overlap, in units of 1/to of a source pixel.
    uint32_t weight;
};

// The taps of every new pixel along one axis, measured in 1/to of a source pixel, so
// that all weights are whole numbers and each new pixel's weights add up to `from`.
std::vector<std::vector<t_tap>> BoxTaps(int from, int to)
{
    std::vector<std::vector<t_tap>> taps(static_cast<size_t>(to));
    for (int d = 0; d < to; ++d) {
        // New pixel d spans d x from up to (d + 1) x from; with from 3 and to 2, pixel 0 takes
        // source 0 at weight 2 and source 1 at weight 1, and pixel 1 takes source 1 at weight 1
        // and source 2 at weight 2.
        uint64_t low = static_cast<uint64_t>(d) * from;
        uint64_t high = low + from;
        for (uint64_t s = low / to; s * to < high; ++s) {
            // The source pixel's span, s x to up to (s + 1) x to, is clipped to the new pixel's
            // span.
            uint64_t start = s * to > low ? s * to : low;
            uint64_t end = (s + 1) * to < high ? (s + 1) * to : high;
            taps[d].push_back({static_cast<int>(s), static_cast<uint32_t>(end - start)});
        }
    }
    return taps;
}

t_image_level NewLevel(int width, int height)
{
    t_image_level level;
    level.width = width;
    level.height = height;
    level.bytes.resize(static_cast<size_t>(width) * height * 4);
    return level;
}

}  // namespace

t_image_level ResampleBox(const t_image_level &source, int width, int height)
{
    auto across = BoxTaps(source.width, width);
    auto down = BoxTaps(source.height, height);
    // Rows first, keeping the sums (at most from x 255 each) so nothing is rounded twice.
    std::vector<uint32_t> rows(static_cast<size_t>(width) * source.height * 4);
    for (int y = 0; y < source.height; ++y) {
        const uint8_t *in = source.bytes.data() + static_cast<size_t>(y) * source.width * 4;
        uint32_t *out = rows.data() + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            // rows starts zeroed, so the += builds each weighted sum.
            for (const t_tap &tap : across[x]) {
                for (int c = 0; c < 4; ++c)
                    out[x * 4 + c] += tap.weight * in[tap.source * 4 + c];
            }
        }
    }
    t_image_level level = NewLevel(width, height);
    // Weights on each axis add up to the source side, so dividing by width x height with half
    // added rounds the mean to the nearest value; a 3 x 1 row of 10, 20, 30 shrunk to 2 x 1 gives
    // 2 x 10 + 20 = 40, and (40 + 1) / 3 = 13.
    uint64_t total = static_cast<uint64_t>(source.width) * source.height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A row sum of up to source.width x 255, times a weight of up to source.height, can
            // pass 32 bits.
            uint64_t sums[4] = {};
            for (const t_tap &tap : down[y]) {
                // Here a tap's source is a source row in the row-filtered buffer, which is width
                // pixels wide.
                const uint32_t *in = rows.data() + (static_cast<size_t>(tap.source) * width + x) * 4;
                for (int c = 0; c < 4; ++c)
                    sums[c] += static_cast<uint64_t>(tap.weight) * in[c];
            }
            uint8_t *out = level.bytes.data() + (static_cast<size_t>(y) * width + x) * 4;
            for (int c = 0; c < 4; ++c)
                out[c] = static_cast<uint8_t>((sums[c] + total / 2) / total);
        }
    }
    return level;
}

t_image_level ResamplePoint(const t_image_level &source, int width, int height)
{
    t_image_level level = NewLevel(width, height);
    for (int y = 0; y < height; ++y) {
        // The centre of new row y is (y + 0.5) x source.height / height; doubling the numerator
        // and the denominator keeps it in integers, and the division floors. Going from height 4
        // to 2, y 0 reads row 1 and y 1 reads row 3.
        size_t sy = (2 * static_cast<size_t>(y) + 1) * source.height / (2 * static_cast<size_t>(height));
        for (int x = 0; x < width; ++x) {
            size_t sx = (2 * static_cast<size_t>(x) + 1) * source.width / (2 * static_cast<size_t>(width));
            const uint8_t *in = source.bytes.data() + (sy * source.width + sx) * 4;
            uint8_t *out = level.bytes.data() + (static_cast<size_t>(y) * width + x) * 4;
            for (int c = 0; c < 4; ++c)
                out[c] = in[c];
        }
    }
    return level;
}

t_image_level HalveBox(const t_image_level &source)
{
    return ResampleBox(source, LevelSide(source.width, 1), LevelSide(source.height, 1));
}

}  // namespace platform
