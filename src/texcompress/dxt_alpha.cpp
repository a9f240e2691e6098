// The alpha parts of a block: DXT3's explicit 4-bit alphas and DXT5's interpolated
// alphas with their choice among five point sets.

#include "texcompress/dxt_local.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kAlphaFitRounds = 64;

// A DXT5 point set: how many interpolated values it codes with, and whether alphas of
// exactly 0 or 1 stay out of the fit, coded exactly through the indices 6 and 7.
struct t_alpha_set {
    int values;
    bool dropZero;
    bool dropOne;
};

constexpr t_alpha_set kAlphaSets[5] = {
    {8, false, false}, {6, false, false}, {6, true, false}, {6, false, true}, {6, true, true},
};

struct t_alpha_fit {
    double e0;
    double e1;
    int level[16];  // per fitted value, 0 at e0 .. values - 1 at e1
    int fitted;     // values in the fit
    double error;
};

int NearestLevel(double value, double e0, double e1, int values)
{
    if (e1 == e0)
        return 0;
    double position = (value - e0) / (e1 - e0) * (values - 1);
    return std::clamp(int(std::floor(position + 0.5)), 0, values - 1);
}

bool AssignLevels(const double *v, int n, int values, double e0, double e1, int *level)
{
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        int j = NearestLevel(v[i], e0, e1, values);
        changed = changed || j != level[i];
        level[i] = j;
    }
    return changed;
}

// Least-squares endpoints for the assigned levels; false when every value sits on one
// level, which leaves nothing to refit.
bool RefitEndpoints(const double *v, int n, int values, const int *level, double &e0, double &e1)
{
    double a = 0, b = 0, c = 0, p = 0, q = 0;
    for (int i = 0; i < n; ++i) {
        double t = double(level[i]) / (values - 1);
        a += (1 - t) * (1 - t);
        b += t * (1 - t);
        c += t * t;
        p += (1 - t) * v[i];
        q += t * v[i];
    }
    double det = a * c - b * b;
    if (det <= 0)
        return false;
    e0 = (c * p - b * q) / det;
    e1 = (a * q - b * p) / det;
    return true;
}

// One-dimensional cluster fit: levels evenly spaced between the extremes, then
// alternate assignment and least-squares refit until the assignment settles.
t_alpha_fit FitValues(const double *v, int n, int values)
{
    t_alpha_fit fit{};
    fit.fitted = n;
    if (n == 0)
        return fit;
    fit.e0 = *std::min_element(v, v + n);
    fit.e1 = *std::max_element(v, v + n);
    std::fill(fit.level, fit.level + n, -1);
    AssignLevels(v, n, values, fit.e0, fit.e1, fit.level);
    for (int round = 0; round < kAlphaFitRounds; ++round) {
        if (!RefitEndpoints(v, n, values, fit.level, fit.e0, fit.e1))
            break;
        if (!AssignLevels(v, n, values, fit.e0, fit.e1, fit.level))
            break;
    }
    fit.e0 = std::clamp(fit.e0, 0.0, 1.0);
    fit.e1 = std::clamp(fit.e1, 0.0, 1.0);
    for (int i = 0; i < n; ++i) {
        double t = double(fit.level[i]) / (values - 1);
        double d = v[i] - ((1 - t) * fit.e0 + t * fit.e1);
        fit.error += d * d;
    }
    return fit;
}

// The endpoint bytes next to the fitted endpoints, and each value's level, judged by
// the integer decoding: level j is ((values - 1 - j) a0 + j a1) / (values - 1) in
// either order of the bytes, which truncates where the fit interpolated. The rounded
// pair wins ties, and so does the lower level.
void QuantiseEndpoints(const double *v, t_alpha_fit &fit, int values, uint8_t &a0, uint8_t &a1)
{
    auto around = [](double e, int out[2]) {
        double x = e * 255.0;
        int rounded = int(std::floor(x + 0.5));
        out[0] = std::clamp(rounded, 0, 255);
        out[1] = std::clamp(x < rounded ? rounded - 1 : rounded + 1, 0, 255);
    };
    int first[2], second[2];
    around(fit.e0, first);
    around(fit.e1, second);
    long best = -1;
    for (int i = 0; i < 4; ++i) {
        int b0 = first[i >> 1], b1 = second[i & 1];
        int level[8];
        for (int j = 0; j < values; ++j)
            level[j] = ((values - 1 - j) * b0 + j * b1) / (values - 1);
        long error = 0;
        int nearest[16];
        for (int k = 0; k < fit.fitted; ++k) {
            long target = std::lround(v[k] * 255.0), closest = -1;
            for (int j = 0; j < values; ++j) {
                long d = (target - level[j]) * (target - level[j]);
                if (closest < 0 || d < closest) {
                    closest = d;
                    nearest[k] = j;
                }
            }
            error += closest;
        }
        if (best < 0 || error < best) {
            best = error;
            a0 = uint8_t(b0);
            a1 = uint8_t(b1);
            std::copy(nearest, nearest + fit.fitted, fit.level);
        }
    }
}

// The code of level j of a fit: the endpoints are 0 and 1, the levels between follow.
int LevelIndex(int j, int values)
{
    if (j == 0)
        return 0;
    if (j == values - 1)
        return 1;
    return j + 1;
}

// Puts the endpoints in the order the block's mode demands (8 values: a0 > a1; 6 values:
// a0 <= a1), remapping the indices so each pixel keeps its value.
void OrderAlphaBlock(int index[16], DxtAlphaBlock &block)
{
    if (block.values == 8 && block.a0 == block.a1) {
        // Equal bytes read as 6-value mode, where 6 and 7 mean 0 and 255; every level
        // holds the same value, so 0 stands for them all.
        for (int i = 0; i < 16; ++i)
            index[i] = index[i] > 1 ? 0 : index[i];
        return;
    }
    bool wrongOrder = block.values == 8 ? block.a0 < block.a1 : block.a0 > block.a1;
    if (!wrongOrder)
        return;
    std::swap(block.a0, block.a1);
    int mirror = block.values == 8 ? 9 : 7;
    for (int i = 0; i < 16; ++i) {
        if (index[i] < 2)
            index[i] ^= 1;
        else if (index[i] < block.values)
            index[i] = mirror - index[i];
    }
}

}  // namespace

void DxtExplicitAlpha(const DxtBlock &block, uint8_t out[8])
{
    for (int row = 0; row < 4; ++row) {
        unsigned word = 0;
        for (int column = 0; column < 4; ++column) {
            int i = row * 4 + column;
            if (block.inside[i])
                word |= unsigned(std::floor(block.alpha[i] / 255.0 * 15.0 + 0.5)) << (4 * column);
        }
        out[2 * row] = uint8_t(word);
        out[2 * row + 1] = uint8_t(word >> 8);
    }
}

DxtAlphaBlock DxtInterpolatedAlpha(const DxtBlock &block)
{
    bool hasZero = false;
    bool hasOne = false;
    for (int i = 0; i < 16; ++i) {
        if (!block.inside[i])
            continue;
        hasZero = hasZero || block.alpha[i] == 0;
        hasOne = hasOne || block.alpha[i] == 255;
    }

    // Smallest error wins. Equal errors go to the set that leaves more alphas to the
    // exact indices 6 and 7, then to the earlier set: a block of only 0 and 255 is
    // coded through 6 and 7.
    t_alpha_fit best{};
    int bestSet = -1;
    int bestPixel[16] = {};
    double bestValues[16] = {};
    for (int s = 0; s < 5; ++s) {
        const t_alpha_set &set = kAlphaSets[s];
        bool tried = (s < 2) || (s == 2 && hasZero) || (s == 3 && hasOne) || (s == 4 && (hasZero || hasOne));
        if (!tried)
            continue;
        double values[16];
        int pixel[16];
        int n = 0;
        for (int i = 0; i < 16; ++i) {
            if (!block.inside[i] || (set.dropZero && block.alpha[i] == 0) || (set.dropOne && block.alpha[i] == 255))
                continue;
            values[n] = block.alpha[i] / 255.0;
            pixel[n++] = i;
        }
        t_alpha_fit fit = FitValues(values, n, set.values);
        if (bestSet < 0 || fit.error < best.error || (fit.error == best.error && fit.fitted < best.fitted)) {
            best = fit;
            bestSet = s;
            std::copy(pixel, pixel + n, bestPixel);
            std::copy(values, values + n, bestValues);
        }
    }

    const t_alpha_set &set = kAlphaSets[bestSet];
    DxtAlphaBlock out{0, 1, 0, set.values};  // endpoints 0 and 1 when nothing was fitted
    if (best.fitted > 0)
        QuantiseEndpoints(bestValues, best, set.values, out.a0, out.a1);
    int index[16];
    for (int i = 0; i < 16; ++i)
        index[i] = block.alpha[i] == 0 ? 6 : 7;  // the alphas the set left out
    for (int i = 0; i < 16; ++i) {
        if (!block.inside[i])
            index[i] = 0;
    }
    for (int k = 0; k < best.fitted; ++k)
        index[bestPixel[k]] = LevelIndex(best.level[k], set.values);
    OrderAlphaBlock(index, out);
    for (int i = 15; i >= 0; --i)
        out.indices = out.indices << 3 | uint64_t(index[i]);
    return out;
}
