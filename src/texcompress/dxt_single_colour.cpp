// A block whose pixels in the fit share one colour: per channel, the endpoint pair that
// decodes closest to it through one palette point, from tables built once over every
// byte value.

#include "texcompress/dxt_colour.h"
#include "texcompress/dxt_local.h"

#include <cstdlib>

namespace {

constexpr int kLevels = 256;
constexpr int kEndpointIndex = 0;
constexpr int kInterpolatedIndex = 2;  // a third of the way in 4-colour mode, the midpoint in 3-colour mode

// The palette point a table codes the byte through. The decoder truncates each third on
// its own, so the third point of an equal pair can differ from the endpoint.
enum t_point { kPointEndpoint, kPointThird, kPointMidpoint, kPointCount };

// Endpoint codes (5- or 6-bit) that decode the byte best through one palette point.
struct t_single_entry {
    uint8_t a;
    uint8_t b;
    uint8_t error;  // |decoded - wanted|
};

// Lexicographic: the decoder's own error first; then the error of decoders that round
// the interpolation of the sum rather than the sum of the interpolations (hardware and
// other software differ here), so those decode the block as well; then the closer pair.
struct t_pair_score {
    int own;
    int other;
    int spread;

    bool operator<(const t_pair_score &o) const
    {
        if (own != o.own)
            return own < o.own;
        if (other != o.other)
            return other < o.other;
        return spread < o.spread;
    }
};

t_pair_score Score(t_point point, int ea, int eb, int value, int spread)
{
    int palette[4];
    switch (point) {
    case kPointEndpoint:
        return {std::abs(ea - value), std::abs(ea - value), spread};
    case kPointThird:
        DxtPalette(ea, eb, 4, palette);
        return {std::abs(palette[kInterpolatedIndex] - value), std::abs((2 * ea + eb) / 3 - value), spread};
    default:
        DxtPalette(ea, eb, 3, palette);
        return {std::abs(palette[kInterpolatedIndex] - value), std::abs(palette[kInterpolatedIndex] - value),
                spread};
    }
}

// One channel width's tables: for every byte the best pair through each point, and
// through the third point the best pair of two different codes (an equal pair in every
// channel makes equal words, which the block format reads as index 0).
struct t_channel_tables {
    t_single_entry best[kPointCount][kLevels];
    t_single_entry distinctThird[kLevels];

    explicit t_channel_tables(int bits)
    {
        int codes = 1 << bits;
        for (int point = 0; point < kPointCount; ++point) {
            for (int value = 0; value < kLevels; ++value) {
                t_pair_score top{kLevels, kLevels, codes}, topDistinct = top;
                for (int a = 0; a < codes; ++a) {
                    int ea = DxtExpand(a << (8 - bits), bits);
                    for (int b = 0; b < codes; ++b) {
                        if (point == kPointEndpoint && b != a)
                            continue;
                        int eb = DxtExpand(b << (8 - bits), bits);
                        t_pair_score score = Score(t_point(point), ea, eb, value, std::abs(a - b));
                        t_single_entry entry{uint8_t(a), uint8_t(b), uint8_t(score.own)};
                        if (score < top) {
                            top = score;
                            best[point][value] = entry;
                        }
                        if (point == kPointThird && a != b && score < topDistinct) {
                            topDistinct = score;
                            distinctThird[value] = entry;
                        }
                    }
                }
            }
        }
    }
};

// Built on first use; the compiler makes the first use safe between threads.
const t_channel_tables &Tables(int bits)
{
    static const t_channel_tables five(5), six(6);
    return bits == 5 ? five : six;
}

// A candidate coding: the three channels' entries and the block's index and mode.
struct t_single_coding {
    t_single_entry channel[3];
    int index;
    int mode;

    double Error(const double weights[3]) const
    {
        double error = 0;
        for (int c = 0; c < 3; ++c) {
            double d = weights[c] * channel[c].error;
            error += d * d;
        }
        return error;
    }
};

t_single_coding Coding(const int rgb[3], t_point point)
{
    t_single_coding coding;
    for (int c = 0; c < 3; ++c)
        coding.channel[c] = Tables(kDxtChannelBits[c]).best[point][rgb[c]];
    coding.index = point == kPointEndpoint ? kEndpointIndex : kInterpolatedIndex;
    coding.mode = point == kPointMidpoint ? 3 : 4;
    return coding;
}

// The third point with equal words in every channel would be read as the endpoint: one
// channel then takes its best pair of different codes, the one that costs least.
t_single_coding DistinctThirdCoding(const int rgb[3], const double weights[3])
{
    t_single_coding best = Coding(rgb, kPointThird);
    if (best.channel[0].a != best.channel[0].b || best.channel[1].a != best.channel[1].b ||
        best.channel[2].a != best.channel[2].b)
        return best;
    t_single_coding equal = best;
    for (int c = 0; c < 3; ++c) {
        t_single_coding split = equal;
        split.channel[c] = Tables(kDxtChannelBits[c]).distinctThird[rgb[c]];
        if (c == 0 || split.Error(weights) < best.Error(weights))
            best = split;
    }
    return best;
}

uint16_t PackCodes(const t_single_coding &coding, bool second)
{
    int r = second ? coding.channel[0].b : coding.channel[0].a;
    int g = second ? coding.channel[1].b : coding.channel[1].a;
    int b = second ? coding.channel[2].b : coding.channel[2].a;
    return uint16_t(r << 11 | g << 5 | b);
}

}  // namespace

int DxtFitSingleColour(const int rgb[3], int modeLimit, bool alphaPart, const double weights[3],
                       DxtColourBlock &out)
{
    // The endpoints first, then the third point, then the midpoint: on equal error the
    // earlier coding, which more decoders read alike.
    t_single_coding best = Coding(rgb, kPointEndpoint);
    if (modeLimit == 4) {
        t_single_coding third = DistinctThirdCoding(rgb, weights);
        if (third.Error(weights) < best.Error(weights))
            best = third;
    }
    if (!alphaPart) {
        t_single_coding midpoint = Coding(rgb, kPointMidpoint);
        if (midpoint.Error(weights) < best.Error(weights))
            best = midpoint;
    }
    out.c0 = PackCodes(best, false);
    out.c1 = PackCodes(best, true);
    out.mode = best.mode;
    return best.index;
}
