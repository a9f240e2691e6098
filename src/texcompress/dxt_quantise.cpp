// Quantising a pair of fitted endpoints to 5:6:5: two candidate levels per channel and
// endpoint, and the combination whose decoded palette fits the colours best.

#include "texcompress/dxt_colour.h"
#include "texcompress/dxt_local.h"

#include <cmath>

namespace {

// The levels (q, q + step) around a weighted channel value: q is the largest level whose
// expansion does not exceed the exact byte value (or 0).
int ChannelLevels(double weighted, double weight, int bits, int levels[2])
{
    int step = 1 << (8 - bits);
    double exact = weight > 0 ? weighted / weight * 255.0 : 0.0;
    double floorValue = std::floor(exact);
    int q;
    if (floorValue > 255)
        q = 256 - step;
    else if (floorValue < 0)
        q = 0;
    else
        q = int(floorValue) & ~(step - 1);
    if (DxtExpand(q, bits) > exact && q - step >= 0)
        q -= step;
    levels[0] = q;
    if (q + step >= 256)
        return 1;
    levels[1] = q + step;
    return 2;
}

}  // namespace

void DxtQuantiseEndpoints(const DxtColourSet &set, const double e0[3], const double e1[3], int mode,
                          DxtQuantised &best)
{
    const int n = set.count;
    int levels[3][2][2];  // channel, endpoint, choice
    int choices[3][2];
    for (int c = 0; c < 3; ++c) {
        choices[c][0] = ChannelLevels(e0[c], set.weight[c], kDxtChannelBits[c], levels[c][0]);
        choices[c][1] = ChannelLevels(e1[c], set.weight[c], kDxtChannelBits[c], levels[c][1]);
    }

    // Squared weighted distance of every colour to every palette point, per channel and
    // per pair of level choices (choice of e0 x 2 + choice of e1).
    double distance[3][4][4][16];
    bool valid[3][4];
    int points = mode == 4 ? 4 : 3;
    for (int c = 0; c < 3; ++c) {
        for (int pair = 0; pair < 4; ++pair) {
            int i0 = pair >> 1, i1 = pair & 1;
            valid[c][pair] = i0 < choices[c][0] && i1 < choices[c][1];
            if (!valid[c][pair])
                continue;
            int palette[4];
            DxtPalette(DxtExpand(levels[c][0][i0], kDxtChannelBits[c]), DxtExpand(levels[c][1][i1], kDxtChannelBits[c]),
                       mode, palette);
            for (int p = 0; p < points; ++p) {
                double value = set.weight[c] * palette[p] / 255.0;
                for (int u = 0; u < n; ++u) {
                    double d = set.x[u][c] + set.mean[c] - value;
                    distance[c][pair][p][u] = d * d;
                }
            }
        }
    }

    for (int r = 0; r < 4; ++r) {
        if (!valid[0][r])
            continue;
        for (int g = 0; g < 4; ++g) {
            if (!valid[1][g])
                continue;
            double redGreen[4][16];
            for (int p = 0; p < points; ++p) {
                for (int u = 0; u < n; ++u)
                    redGreen[p][u] = distance[0][r][p][u] + distance[1][g][p][u];
            }
            for (int b = 0; b < 4; ++b) {
                if (!valid[2][b])
                    continue;
                double error = 0;
                uint8_t index[16];
                for (int u = 0; u < n && error < best.error; ++u) {
                    double nearest = redGreen[0][u] + distance[2][b][0][u];
                    index[u] = 0;
                    for (int p = 1; p < points; ++p) {
                        double d = redGreen[p][u] + distance[2][b][p][u];
                        if (d < nearest) {
                            nearest = d;
                            index[u] = uint8_t(p);
                        }
                    }
                    error += set.share[u] * nearest;
                }
                if (error >= best.error)
                    continue;
                best.error = error;
                best.mode = mode;
                int q0[3] = {levels[0][0][r >> 1], levels[1][0][g >> 1], levels[2][0][b >> 1]};
                int q1[3] = {levels[0][1][r & 1], levels[1][1][g & 1], levels[2][1][b & 1]};
                best.c0 = uint16_t((q0[0] >> 3) << 11 | (q0[1] >> 2) << 5 | q0[2] >> 3);
                best.c1 = uint16_t((q1[0] >> 3) << 11 | (q1[1] >> 2) << 5 | q1[2] >> 3);
                for (int u = 0; u < n; ++u)
                    best.index[u] = index[u];
            }
        }
    }
}
