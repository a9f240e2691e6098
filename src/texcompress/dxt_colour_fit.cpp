// The colour part of a block: its two 5:6:5 endpoints and 2-bit indices. One-colour
// blocks take the exact single-colour fit; other near-flat blocks take their endpoints
// from a cluster merge; the others from two cluster-fit
// runs, then from the best quantised candidate among extrapolations of the fit.

#include "texcompress/dxt_colour.h"
#include "texcompress/dxt_local.h"

#include <cmath>
#include <utility>

namespace {

constexpr double kFlatTolerance = 1.0 / 2048;  // per weighted channel
constexpr int kClusterFitRounds = 16;
constexpr int kCubeRounds = 8;

uint16_t Pack565(const int rgb[3])
{
    return uint16_t((rgb[0] >> 3) << 11 | (rgb[1] >> 2) << 5 | rgb[2] >> 3);
}

bool IsFlat(const DxtBlock &block, int first, const double weights[3])
{
    for (int i = 0; i < 16; ++i) {
        if (block.slot[i] < 0)
            continue;
        for (int c = 0; c < 3; ++c) {
            if (std::fabs(weights[c] * (block.colour[i][c] - block.colour[first][c])) > kFlatTolerance)
                return false;
        }
    }
    return true;
}

// The byte colour shared by every pixel of the fit, if they share one.
bool IsSingleColour(const DxtBlock &block, int first, int rgb[3])
{
    for (int i = first + 1; i < 16; ++i) {
        if (block.slot[i] < 0)
            continue;
        for (int c = 0; c < 3; ++c) {
            if (block.colour[i][c] != block.colour[first][c])
                return false;
        }
    }
    for (int c = 0; c < 3; ++c)
        rgb[c] = int(std::floor(block.colour[first][c] * 255.0 + 0.5));
    return true;
}

// Endpoints from the two clusters of the block's byte colours, truncated to 5:6:5; each
// pixel then takes the nearest colour of the integer palette.
bool FitFlat(const DxtBlock &block, int modeLimit, DxtColourBlock &out, int index[16])
{
    int bytes[16][3];
    int pixel[16];
    int n = 0;
    for (int i = 0; i < 16; ++i) {
        if (block.slot[i] < 0)
            continue;
        for (int c = 0; c < 3; ++c)
            bytes[n][c] = int(std::floor(block.colour[i][c] * 255.0 + 0.5));
        pixel[n++] = i;
    }
    int clusters[2][3];
    if (!DxtMergeClusters(bytes, n, clusters))
        return false;
    out.c0 = Pack565(clusters[0]);
    out.c1 = Pack565(clusters[1]);
    out.mode = modeLimit;

    int a[3], b[3], palette[3][4];
    DxtExpand565(out.c0, a);
    DxtExpand565(out.c1, b);
    int points = 0;
    for (int c = 0; c < 3; ++c)
        points = DxtPalette(a[c], b[c], out.mode, palette[c]);
    for (int k = 0; k < n; ++k) {
        int nearest = -1;
        for (int p = 0; p < points; ++p) {
            int distance = 0;
            for (int c = 0; c < 3; ++c)
                distance += (bytes[k][c] - palette[c][p]) * (bytes[k][c] - palette[c][p]);
            if (nearest < 0 || distance < nearest) {
                nearest = distance;
                index[pixel[k]] = p;
            }
        }
    }
    return true;
}

// Unique colours of the fit, weighted and centred, with their shares of the pixels.
void BuildSet(const DxtBlock &block, const double weights[3], DxtColourSet &set)
{
    set.count = 0;
    int pixels = 0;
    double sum[3] = {0, 0, 0};
    double colour[16][3];
    int count[16];
    for (int i = 0; i < 16; ++i) {
        set.unique[i] = -1;
        if (block.slot[i] < 0)
            continue;
        ++pixels;
        int u = 0;
        while (u < set.count && !(colour[u][0] == block.colour[i][0] && colour[u][1] == block.colour[i][1] &&
                                  colour[u][2] == block.colour[i][2]))
            ++u;
        if (u == set.count) {
            for (int c = 0; c < 3; ++c)
                colour[u][c] = block.colour[i][c];
            count[u] = 0;
            ++set.count;
        }
        ++count[u];
        set.unique[i] = u;
        for (int c = 0; c < 3; ++c)
            sum[c] += weights[c] * block.colour[i][c];
    }
    for (int c = 0; c < 3; ++c) {
        set.weight[c] = weights[c];
        set.mean[c] = sum[c] / pixels;
        set.lo[c] = -set.mean[c];
        set.hi[c] = weights[c] - set.mean[c];
    }
    for (int u = 0; u < set.count; ++u) {
        set.share[u] = double(count[u]) / pixels;
        for (int c = 0; c < 3; ++c)
            set.x[u][c] = weights[c] * colour[u][c] - set.mean[c];
    }
}

// Power iteration on the covariance: scaling to a fixed trace keeps the repeated
// squares finite, and squaring leaves each column close to the dominant axis.
void PrincipalAxis(const DxtColourSet &set, double axis[3])
{
    double m[3][3] = {};
    for (int u = 0; u < set.count; ++u) {
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                m[r][c] += set.share[u] * set.x[u][r] * set.x[u][c];
        }
    }
    for (int pass = 0; pass < 3; ++pass) {
        double scale = 3.5 / (m[0][0] + m[1][1] + m[2][2]);
        for (auto &row : m) {
            for (double &value : row)
                value *= scale;
        }
        for (int square = 0; square < 4; ++square) {
            double product[3][3] = {};
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c) {
                    for (int k = 0; k < 3; ++k)
                        product[r][c] += m[r][k] * m[k][c];
                }
            }
            std::swap(m, product);
        }
    }
    int best = 0;
    for (int c = 1; c < 3; ++c) {
        if (m[c][c] >= m[best][best])
            best = c;
    }
    double length = std::sqrt(m[best][best]);
    for (int r = 0; r < 3; ++r)
        axis[r] = m[r][best] / length;
}

// The axis through the first pair of unique colours farthest apart.
void FarthestPairAxis(const DxtColourSet &set, double axis[3])
{
    double farthest = -1;
    for (int i = 0; i < set.count; ++i) {
        for (int j = i + 1; j < set.count; ++j) {
            double d[3], distance = 0;
            for (int c = 0; c < 3; ++c) {
                d[c] = set.x[j][c] - set.x[i][c];
                distance += d[c] * d[c];
            }
            if (distance > farthest) {
                farthest = distance;
                for (int c = 0; c < 3; ++c)
                    axis[c] = d[c];
            }
        }
    }
}

bool LeavesCube(const DxtColourSet &set, const DxtLineFit &fit)
{
    for (int c = 0; c < 3; ++c) {
        if (fit.e0[c] < set.lo[c] || fit.e0[c] > set.hi[c] || fit.e1[c] < set.lo[c] || fit.e1[c] > set.hi[c])
            return true;
    }
    return false;
}

// Endpoints of the colour fit (weighted, mean added) and the number of palette points
// the fit uses.
int FitLine(const DxtColourSet &set, int modeLimit, bool alphaPart, double e0[3], double e1[3])
{
    int used;
    if (set.count == 2 && !alphaPart) {
        for (int c = 0; c < 3; ++c) {
            e0[c] = set.x[0][c];
            e1[c] = set.x[1][c];
        }
        used = 2;
    } else {
        DxtOrderCache cache;
        cache.count = 0;
        double axis[3];
        PrincipalAxis(set, axis);
        DxtLineFit first = DxtClusterFitRun(set, axis, modeLimit, kClusterFitRounds, false, &cache);
        FarthestPairAxis(set, axis);
        DxtLineFit second = DxtClusterFitRun(set, axis, modeLimit, kClusterFitRounds, false, &cache);
        DxtLineFit fit = second.error <= first.error ? second : first;
        if (LeavesCube(set, fit)) {
            for (int c = 0; c < 3; ++c)
                axis[c] = fit.e1[c] - fit.e0[c];
            fit = DxtClusterFitRun(set, axis, modeLimit, kCubeRounds, true, nullptr);
        }
        for (int c = 0; c < 3; ++c) {
            e0[c] = fit.e0[c];
            e1[c] = fit.e1[c];
        }
        used = alphaPart ? 4 : fit.pointsUsed;
    }
    for (int c = 0; c < 3; ++c) {
        e0[c] += set.mean[c];
        e1[c] += set.mean[c];
    }
    return used;
}

// A candidate endpoint pair: e0' = f00 e0 + f01 e1, e1' = f10 e0 + f11 e1.
struct t_endpoint_candidate {
    double f00, f01, f10, f11;
};

// Extrapolations that put the fitted colours on other palette points.
constexpr t_endpoint_candidate kTwoPointsAsThree[] = {{2, -1, 0, 1}, {1, 0, -1, 2}};
constexpr t_endpoint_candidate kTwoPointsAsFour[] = {{1, 0, 0, 1},   {1, 0, -2, 3},    {3, -2, 0, 1},
                                            {2, -1, -1, 2}, {1.5, -0.5, 0, 1}, {1, 0, -0.5, 1.5}};
constexpr t_endpoint_candidate kThreePointsAsFour[] = {{1.5, -0.5, 0, 1}, {1, 0, -0.5, 1.5}};

template <size_t N>
void TryCandidates(const DxtColourSet &set, const double e0[3], const double e1[3],
                   const t_endpoint_candidate (&list)[N], int mode, DxtQuantised &best)
{
    for (const t_endpoint_candidate &k : list) {
        double a[3], b[3];
        for (int c = 0; c < 3; ++c) {
            a[c] = k.f00 * e0[c] + k.f01 * e1[c];
            b[c] = k.f10 * e0[c] + k.f11 * e1[c];
        }
        DxtQuantiseEndpoints(set, a, b, mode, best);
    }
}

// The published DXT1 rule reads the mode from the order of the two words; put them in
// the order of the coded mode, remapping the indices so each pixel keeps its colour.
void OrderEndpoints(const DxtBlock &block, int index[16], DxtColourBlock &out)
{
    if (out.c0 == out.c1) {
        // Equal words read as 3-colour mode; c1 = c0 + 1 says so explicitly, except at
        // 0xFFFF where the words stay equal.
        if (out.c0 != 0xFFFF)
            out.c1 = uint16_t(out.c0 + 1);
        out.mode = 3;
        for (int i = 0; i < 16; ++i)
            index[i] = 0;
    } else if ((out.mode == 4) == (out.c0 < out.c1)) {
        std::swap(out.c0, out.c1);
        for (int i = 0; i < 16; ++i) {
            if (out.mode == 4 || index[i] < 2)
                index[i] ^= 1;
        }
    }
    for (int i = 0; i < 16; ++i) {
        if (block.slot[i] < 0)
            index[i] = 3;
    }
}

}  // namespace

bool DxtFitColours(const DxtBlock &block, int modeLimit, bool alphaPart, const double weights[3], DxtColourBlock &out)
{
    int first = 0;
    while (first < 16 && block.slot[first] < 0)
        ++first;
    if (first == 16) {
        // Nothing to fit (every pixel transparent): a 3-colour block of index 3.
        out = {0x0000, 0x0001, 0xFFFFFFFFu, 3};
        return true;
    }

    int index[16] = {};
    int rgb[3];
    if (IsSingleColour(block, first, rgb)) {
        int shared = DxtFitSingleColour(rgb, modeLimit, alphaPart, weights, out);
        for (int &i : index)
            i = shared;
    } else if (IsFlat(block, first, weights)) {
        if (!FitFlat(block, modeLimit, out, index))
            return false;
    } else {
        DxtColourSet set;
        BuildSet(block, weights, set);
        double e0[3], e1[3];
        int used = FitLine(set, modeLimit, alphaPart, e0, e1);

        DxtQuantised best{};
        best.mode = 4;
        best.error = 32 * (weights[0] * weights[0] + weights[1] * weights[1] + weights[2] * weights[2]);
        DxtQuantiseEndpoints(set, e0, e1, used == 4 ? 4 : 3, best);
        if (used == 2) {
            TryCandidates(set, e0, e1, kTwoPointsAsThree, 3, best);
            if (modeLimit == 4)
                TryCandidates(set, e0, e1, kTwoPointsAsFour, 4, best);
        } else if (used == 3 && modeLimit == 4) {
            TryCandidates(set, e0, e1, kThreePointsAsFour, 4, best);
        }
        out.c0 = best.c0;
        out.c1 = best.c1;
        out.mode = best.mode;
        for (int i = 0; i < 16; ++i)
            index[i] = set.unique[i] < 0 ? 3 : best.index[set.unique[i]];
    }

    OrderEndpoints(block, index, out);
    out.indices = 0;
    for (int i = 15; i >= 0; --i)
        out.indices = out.indices << 2 | uint32_t(index[i]);
    return true;
}
