// The cluster fit of a block's colours: order them along an axis, try every split of
// that order into one run per palette point, keep the split whose least-squares
// endpoints leave the smallest residual, and repeat along the new axis.
//
// Each split is scored in O(1) from running sums over the ordered colours: for palette
// parameters t (0, 1/3, 2/3, 1 or 0, 1/2, 1) the normal equations of the two endpoints
// need only the sums of t, t^2 and t x over the runs.

#include "texcompress/dxt_colour.h"
#include "texcompress/dxt_local.h"

#include <algorithm>
#include <cfloat>

namespace {

// Running sums over the ordered colours: share and weighted colour of the first k.
struct t_prefix {
    int n;
    double w[17];
    double s[17][3];
    double totalW;
    double totalS[3];
    double squares;  // sum of share x |x|^2: the residual of endpoints at the origin
};

// The normal equations of one split: [A B; B C] (e0, e1) = (P, Q) per channel.
struct t_split_sums {
    double a, b, c;
    double p[3], q[3];
};

uint64_t OrderAlong(const DxtColourSet &set, const double axis[3], int order[16])
{
    double projection[16];
    for (int i = 0; i < set.count; ++i) {
        projection[i] = set.x[i][0] * axis[0] + set.x[i][1] * axis[1] + set.x[i][2] * axis[2];
        order[i] = i;
    }
    DxtStableSort(order, order + set.count, [&](int l, int r) { return projection[l] < projection[r]; });
    uint64_t key = 0;
    for (int i = 0; i < set.count; ++i)
        key |= uint64_t(order[i]) << (4 * i);
    return key;
}

uint64_t ReversedKey(const int order[16], int n)
{
    uint64_t key = 0;
    for (int i = 0; i < n; ++i)
        key |= uint64_t(order[n - 1 - i]) << (4 * i);
    return key;
}

void BuildPrefix(const DxtColourSet &set, const int order[16], t_prefix &prefix)
{
    prefix.n = set.count;
    prefix.w[0] = 0;
    prefix.s[0][0] = prefix.s[0][1] = prefix.s[0][2] = 0;
    prefix.squares = 0;
    for (int k = 0; k < set.count; ++k) {
        const double *x = set.x[order[k]];
        double share = set.share[order[k]];
        prefix.w[k + 1] = prefix.w[k] + share;
        for (int c = 0; c < 3; ++c)
            prefix.s[k + 1][c] = prefix.s[k][c] + share * x[c];
        prefix.squares += share * (x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    }
    prefix.totalW = prefix.w[set.count];
    for (int c = 0; c < 3; ++c)
        prefix.totalS[c] = prefix.s[set.count][c];
}

// The sums of a split from the sums of t x share (tw), t^2 x share (t2w) and t x colour (q).
t_split_sums SplitSums(const t_prefix &prefix, double tw, double t2w, const double q[3])
{
    t_split_sums sums;
    sums.c = t2w;
    sums.b = tw - t2w;
    sums.a = prefix.totalW - 2 * tw + t2w;
    for (int c = 0; c < 3; ++c) {
        sums.q[c] = q[c];
        sums.p[c] = prefix.totalS[c] - q[c];
    }
    return sums;
}

// Residual of the unconstrained least-squares endpoints.
double FreeResidual(const t_prefix &prefix, const t_split_sums &s)
{
    double pp = 0, pq = 0, qq = 0;
    for (int c = 0; c < 3; ++c) {
        pp += s.p[c] * s.p[c];
        pq += s.p[c] * s.q[c];
        qq += s.q[c] * s.q[c];
    }
    double det = s.a * s.c - s.b * s.b;
    return prefix.squares - (s.c * pp - 2 * s.b * pq + s.a * qq) / det;
}

// Minimum over u, v in [lo, hi] of A u^2 + 2B uv + C v^2 - 2p u - 2q v, a convex
// quadratic: the free minimum when it lies in the box, else the best of the four
// edges, each minimised in closed form.
double BoxMinimum(const t_split_sums &s, double p, double q, double lo, double hi, double &u, double &v)
{
    auto value = [&](double x, double y) { return s.a * x * x + 2 * s.b * x * y + s.c * y * y - 2 * p * x - 2 * q * y; };
    double det = s.a * s.c - s.b * s.b;
    u = (s.c * p - s.b * q) / det;
    v = (s.a * q - s.b * p) / det;
    if (u >= lo && u <= hi && v >= lo && v <= hi)
        return value(u, v);
    double best = DBL_MAX;
    for (double edge : {lo, hi}) {
        double y = std::clamp((q - s.b * edge) / s.c, lo, hi);
        double f = value(edge, y);
        if (f < best) {
            best = f;
            u = edge;
            v = y;
        }
        double x = std::clamp((p - s.b * edge) / s.a, lo, hi);
        f = value(x, edge);
        if (f < best) {
            best = f;
            u = x;
            v = edge;
        }
    }
    return best;
}

double CubeResidual(const DxtColourSet &set, const t_prefix &prefix, const t_split_sums &s, double e0[3], double e1[3])
{
    double residual = prefix.squares;
    for (int c = 0; c < 3; ++c)
        residual += BoxMinimum(s, s.p[c], s.q[c], set.lo[c], set.hi[c], e0[c], e1[c]);
    return residual;
}

void FreeEndpoints(const t_split_sums &s, double e0[3], double e1[3])
{
    double det = s.a * s.c - s.b * s.b;
    for (int c = 0; c < 3; ++c) {
        e0[c] = (s.c * s.p[c] - s.b * s.q[c]) / det;
        e1[c] = (s.a * s.q[c] - s.b * s.p[c]) / det;
    }
}

// Every split of the order into `points` consecutive runs (some possibly empty) with at
// least two runs holding colours; a single run leaves the endpoints undetermined and
// never beats splitting it. The first split with the smallest residual wins.
template <bool InCube>
DxtLineFit FitSplits(const DxtColourSet &set, const t_prefix &prefix, int points)
{
    const int n = prefix.n;
    DxtLineFit best;
    best.error = DBL_MAX;
    best.pointsUsed = 0;
    t_split_sums bestSums{};
    auto consider = [&](double tw, double t2w, const double q[3], int runsUsed, bool middleUsed) {
        if (runsUsed < 2)
            return;
        t_split_sums s = SplitSums(prefix, tw, t2w, q);
        double e0[3], e1[3];
        double residual = InCube ? CubeResidual(set, prefix, s, e0, e1) : FreeResidual(prefix, s);
        if (residual < best.error) {
            best.error = residual;
            best.pointsUsed = middleUsed ? points : 2;
            bestSums = s;
        }
    };

    const double *w = prefix.w;
    if (points == 4) {
        // Runs [0,i) [i,j) [j,k) [k,n) at t = 0, 1/3, 2/3, 1; for fixed i, j the sums
        // are linear in the running sums at k.
        for (int i = 0; i <= n; ++i) {
            for (int j = i; j <= n; ++j) {
                double w1 = w[j] - w[i];
                double twBase = w1 / 3 - 2 * w[j] / 3 + prefix.totalW;
                double t2wBase = w1 / 9 - 4 * w[j] / 9 + prefix.totalW;
                double qBase[3];
                for (int c = 0; c < 3; ++c)
                    qBase[c] = (prefix.s[j][c] - prefix.s[i][c]) / 3 - 2 * prefix.s[j][c] / 3 + prefix.totalS[c];
                for (int k = j; k <= n; ++k) {
                    double q[3] = {qBase[0] - prefix.s[k][0] / 3, qBase[1] - prefix.s[k][1] / 3,
                                   qBase[2] - prefix.s[k][2] / 3};
                    int runsUsed = (i > 0) + (j > i) + (k > j) + (n > k);
                    consider(twBase - w[k] / 3, t2wBase - 5 * w[k] / 9, q, runsUsed, j > i || k > j);
                }
            }
        }
    } else {
        // Runs [0,i) [i,j) [j,n) at t = 0, 1/2, 1.
        for (int i = 0; i <= n; ++i) {
            for (int j = i; j <= n; ++j) {
                double w1 = w[j] - w[i];
                double w2 = prefix.totalW - w[j];
                double q[3];
                for (int c = 0; c < 3; ++c)
                    q[c] = (prefix.s[j][c] - prefix.s[i][c]) / 2 + prefix.totalS[c] - prefix.s[j][c];
                int runsUsed = (i > 0) + (j > i) + (n > j);
                consider(w1 / 2 + w2, w1 / 4 + w2, q, runsUsed, j > i);
            }
        }
    }

    if (InCube)
        CubeResidual(set, prefix, bestSums, best.e0, best.e1);
    else
        FreeEndpoints(bestSums, best.e0, best.e1);
    return best;
}

const DxtLineFit *Cached(const DxtOrderCache *cache, uint64_t key)
{
    if (!cache)
        return nullptr;
    for (int i = 0; i < cache->count; ++i) {
        if (cache->order[i] == key)
            return &cache->fit[i];
    }
    return nullptr;
}

}  // namespace

DxtLineFit DxtClusterFitRun(const DxtColourSet &set, double axis[3], int points, int rounds, bool inCube,
                            DxtOrderCache *cache)
{
    uint64_t history[16];
    int seen = 0;
    DxtLineFit best;
    best.error = DBL_MAX;
    for (int round = 0; round < rounds && seen < 16; ++round) {
        int order[16];
        uint64_t key = OrderAlong(set, axis, order);
        uint64_t reversed = ReversedKey(order, set.count);
        if (std::find(history, history + seen, key) != history + seen ||
            std::find(history, history + seen, reversed) != history + seen)
            break;
        history[seen++] = key;

        DxtLineFit fit;
        if (const DxtLineFit *known = Cached(cache, key)) {
            fit = *known;
        } else {
            t_prefix prefix;
            BuildPrefix(set, order, prefix);
            fit = inCube ? FitSplits<true>(set, prefix, points) : FitSplits<false>(set, prefix, points);
            if (cache && cache->count < 32) {
                cache->order[cache->count] = key;
                cache->fit[cache->count++] = fit;
            }
        }
        if (fit.error < best.error)
            best = fit;
        for (int c = 0; c < 3; ++c)
            axis[c] = fit.e1[c] - fit.e0[c];
    }
    return best;
}
