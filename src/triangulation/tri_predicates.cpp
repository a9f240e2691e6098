#include "triangulation/tri_predicates.h"

#include <cmath>
#include <initializer_list>

namespace {

using int128 = __int128;
using uint128 = unsigned __int128;

int Sign(int128 v)
{
    return (v > 0) - (v < 0);
}

int128 Cross(int64_t ax, int64_t ay, int64_t bx, int64_t by)
{
    return static_cast<int128>(ax) * by - static_cast<int128>(bx) * ay;
}

// A signed 192-bit integer in two's complement, three 64-bit limbs, low limb first:
// just enough arithmetic for the in-circle determinant of 42-bit differences.
struct t_int192 {
    uint64_t limb[3];

    // The product of two values whose magnitudes are below 2^95.
    static t_int192 Product(int128 a, int128 b)
    {
        bool negative = (a < 0) != (b < 0);
        uint128 ma = a < 0 ? -static_cast<uint128>(a) : static_cast<uint128>(a);
        uint128 mb = b < 0 ? -static_cast<uint128>(b) : static_cast<uint128>(b);
        uint64_t aLow = static_cast<uint64_t>(ma), aHigh = static_cast<uint64_t>(ma >> 64);
        uint64_t bLow = static_cast<uint64_t>(mb), bHigh = static_cast<uint64_t>(mb >> 64);
        uint128 low = static_cast<uint128>(aLow) * bLow;
        uint128 middle = static_cast<uint128>(aLow) * bHigh + static_cast<uint128>(aHigh) * bLow;
        uint128 high = static_cast<uint128>(aHigh) * bHigh;
        uint128 carry = (low >> 64) + static_cast<uint64_t>(middle);
        t_int192 r{{static_cast<uint64_t>(low), static_cast<uint64_t>(carry),
                    static_cast<uint64_t>((carry >> 64) + (middle >> 64) + high)}};
        return negative ? r.Negated() : r;
    }

    t_int192 Negated() const
    {
        t_int192 r{{~limb[0], ~limb[1], ~limb[2]}};
        return r + t_int192{{1, 0, 0}};
    }

    t_int192 operator+(const t_int192 &o) const
    {
        t_int192 r;
        uint128 carry = 0;
        for (int i = 0; i < 3; ++i) {
            carry += static_cast<uint128>(limb[i]) + o.limb[i];
            r.limb[i] = static_cast<uint64_t>(carry);
            carry >>= 64;
        }
        return r;
    }

    int Sign() const
    {
        if (static_cast<int64_t>(limb[2]) < 0)
            return -1;
        return (limb[0] | limb[1] | limb[2]) ? 1 : 0;
    }
};

// Shewchuk's first-stage error bound for the in-circle determinant, (10 + 96 e) e with
// e = 2^-53: valid here a fortiori, since our differences are exact in doubles.
const double kInCircleErrorBound = (10.0 + 96.0 * 0x1p-53) * 0x1p-53;

// Every difference at most 2^30: then each lifted term is below 2^122 and the sum of
// three fits 128 bits.
constexpr int64_t kNarrowDifference = int64_t(1) << 30;

}  // namespace

int GridOrient(t_grid_point a, t_grid_point b, t_grid_point c)
{
    return Sign(Cross(int64_t(b.x) - a.x, int64_t(b.y) - a.y, int64_t(c.x) - a.x,
                      int64_t(c.y) - a.y));
}

int GridInCircle(t_grid_point a, t_grid_point b, t_grid_point c, t_grid_point p)
{
    int64_t adx = int64_t(a.x) - p.x, ady = int64_t(a.y) - p.y;
    int64_t bdx = int64_t(b.x) - p.x, bdy = int64_t(b.y) - p.y;
    int64_t cdx = int64_t(c.x) - p.x, cdy = int64_t(c.y) - p.y;

    double fadx = double(adx), fady = double(ady), fbdx = double(bdx), fbdy = double(bdy);
    double fcdx = double(cdx), fcdy = double(cdy);
    double bdxcdy = fbdx * fcdy, cdxbdy = fcdx * fbdy;
    double cdxady = fcdx * fady, adxcdy = fadx * fcdy;
    double adxbdy = fadx * fbdy, bdxady = fbdx * fady;
    double alift = fadx * fadx + fady * fady;
    double blift = fbdx * fbdx + fbdy * fbdy;
    double clift = fcdx * fcdx + fcdy * fcdy;
    double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
    double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                       (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                       (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
    double bound = kInCircleErrorBound * permanent;
    if (det > bound)
        return 1;
    if (-det > bound)
        return -1;

    int128 aLift = int128(adx) * adx + int128(ady) * ady;
    int128 bLift = int128(bdx) * bdx + int128(bdy) * bdy;
    int128 cLift = int128(cdx) * cdx + int128(cdy) * cdy;
    int128 bc = Cross(bdx, bdy, cdx, cdy);
    int128 ca = Cross(cdx, cdy, adx, ady);
    int128 ab = Cross(adx, ady, bdx, bdy);

    bool narrow = true;
    for (int64_t d : {adx, ady, bdx, bdy, cdx, cdy})
        narrow = narrow && d <= kNarrowDifference && d >= -kNarrowDifference;
    if (narrow)
        return Sign(aLift * bc + bLift * ca + cLift * ab);

    t_int192 sum = t_int192::Product(aLift, bc) + t_int192::Product(bLift, ca) +
                   t_int192::Product(cLift, ab);
    return sum.Sign();
}

bool GridNearLine(t_grid_point a, t_grid_point b, t_grid_point c)
{
    int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    int128 cross = Cross(dx, dy, int64_t(c.x) - a.x, int64_t(c.y) - a.y);
    int128 limit = int128(1) << 32;
    if (cross >= limit || cross <= -limit)
        return false;
    int128 length2 = int128(dx) * dx + int128(dy) * dy;
    return cross * cross <= 2 * length2;
}

bool GridBetween(t_grid_point a, t_grid_point b, t_grid_point c)
{
    int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    int128 fromA = int128(int64_t(c.x) - a.x) * dx + int128(int64_t(c.y) - a.y) * dy;
    int128 fromB = int128(int64_t(c.x) - b.x) * dx + int128(int64_t(c.y) - b.y) * dy;
    return fromA > 0 && fromB < 0;
}

bool GridSnaps(t_grid_point a, t_grid_point b)
{
    int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    return int128(dx) * dx + int128(dy) * dy <= 4;
}

namespace {

// n / d rounded to the nearest integer, halves away from zero; d is not 0.
int128 RoundedQuotient(int128 n, int128 d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    int128 half = d / 2;
    return n >= 0 ? (n + half) / d : -((-n + half) / d);
}

// A crossing of input segments lies among the input points, on the 32-bit grid.
bool ToGrid(int128 v, int64_t &out)
{
    if (v > INT32_MAX || v < INT32_MIN)
        return false;
    out = static_cast<int64_t>(v);
    return true;
}

}  // namespace

bool GridIntersection(t_grid_point a, t_grid_point b, t_grid_point c, t_grid_point d,
                      t_grid_point &crossing)
{
    int64_t abx = int64_t(b.x) - a.x, aby = int64_t(b.y) - a.y;
    int64_t cdx = int64_t(d.x) - c.x, cdy = int64_t(d.y) - c.y;
    int128 den = Cross(abx, aby, cdx, cdy);
    if (den == 0)
        return false;
    // a + (b - a) t with t = ((c - a) x (d - c)) / ((b - a) x (d - c)); both segments
    // join input points, so the numerators stay below 2^98.
    int128 num = Cross(int64_t(c.x) - a.x, int64_t(c.y) - a.y, cdx, cdy);
    return ToGrid(a.x + RoundedQuotient(abx * num, den), crossing.x) &&
           ToGrid(a.y + RoundedQuotient(aby * num, den), crossing.y);
}
