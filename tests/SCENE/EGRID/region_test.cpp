/*
 * Tests CRegion, a grid of floats filled by a gradient, zeroed at random by spray and shaped by a
 * fractal, along with its normalize, scale, set, copy and failure rules. TestRegion exposes the
 * protected fillers and random sources. A filler can then paint a region prefilled with NaN, and
 * the result is compared with what InitGradient produces. Random tests seed the CRT generator
 * through platform::CrtSrand, then either check counts within a band or compare two runs from the
 * same seed.
 */
#include "SCENE/EGRID/region.h"

#include "platform/win/crt_rand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Opens the fillers and the random sources to the tests.
class TestRegion : public CRegion {
public:
    using CRegion::CRegion;
    using CRegion::FractalValue;
    using CRegion::Gauss;
    using CRegion::InitGradientConstant;
    using CRegion::InitGradientFunction;
    using CRegion::InitGradientLinear;
    using CRegion::InitGradientRadial;
};

std::vector<float> Elements(CRegion &r)
{
    // Copies the SizeX × SizeY floats starting at Data().
    return std::vector<float>(r.Data(), r.Data() + r.SizeX() * r.SizeY());
}

int CountZeros(CRegion &r)
{
    int zeros = 0;
    for (float v : Elements(r))
        zeros += v == 0.0f;
    return zeros;
}

// A region of the same size as the gradient, filled with NaN, then painted by the
// filler alone: any element it misses stays NaN.
std::vector<float> FilledOverSentinel(int size, int type, float a, float b, float c)
{
    // A size × size region prefilled with NaN, so any element the filler skips stays visible.
    TestRegion r(size, size, std::numeric_limits<float>::quiet_NaN());
    switch (type) {
    case CRegion::kGradientConstant:
        r.InitGradientConstant(a);
        break;
    case CRegion::kGradientRadial:
        r.InitGradientRadial(a, b);
        break;
    case CRegion::kGradientLinear:
        r.InitGradientLinear(a, b);
        break;
    default:
        r.InitGradientFunction(a, b, c);
        break;
    }
    return Elements(r);
}

TEST(RegionGradient, EveryElementWrittenAndShapedAsTheTypeSays)
{
    const float a = 1.0f, b = 0.25f, c = 100.0f;
    for (int size : {3, 6, 10, 15, 30}) {
        // FilledOverSentinel sends each of these types to its filler, and any type it does not
        // name to InitGradientFunction.
        for (int type : {1, 2, 3, 5}) {
            SCOPED_TRACE(testing::Message() << "size " << size << " type " << type);
            CRegion r;
            // Turns spray off so no element is zeroed at random before the comparison.
            r.Spray(0, 0.0f);
            ASSERT_EQ(r.InitGradient(size, size, type, a, static_cast<double>(b), static_cast<double>(c)), 1);
            ASSERT_EQ(r.SizeX(), size);
            ASSERT_EQ(r.SizeY(), size);
            std::vector<float> filled = FilledOverSentinel(size, type, a, b, c);
            EXPECT_EQ(Elements(r), filled);  // also fails on any NaN left behind

            const int mid = size / 2;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    float v = r.Value(x, y);
                    if (type == CRegion::kGradientConstant) {
                        EXPECT_EQ(v, a);
                    } else if (type == CRegion::kGradientFunction) {
                        // The function type is a plane: each step in x adds a, and each step in y
                        // adds b.
                        if (x > 0) {
                            EXPECT_FLOAT_EQ(v - r.Value(x - 1, y), a);
                        }
                        if (y > 0) {
                            EXPECT_FLOAT_EQ(v - r.Value(x, y - 1), b);
                        }
                    } else {
                        // Radial and linear values lie between b and a, and are mirror-symmetric
                        // across both axes.
                        EXPECT_GE(v, b);
                        EXPECT_LE(v, a);
                        EXPECT_FLOAT_EQ(v, r.Value(size - 1 - x, y));
                        EXPECT_FLOAT_EQ(v, r.Value(x, size - 1 - y));
                    }
                }
            }
            // Only odd sizes have an element exactly at the centre, where the value is a.
            if ((type == CRegion::kGradientRadial || type == CRegion::kGradientLinear) && size % 2 == 1) {
                EXPECT_EQ(r.Value(mid, mid), a);
            }
        }
    }
}

TEST(RegionGradient, BorderValuesOfSmallBrushes)
{
    // a = 1 at the centre, b = 0 on the ellipse; offsets are element-centred.
    struct Case {
        int type, size, x, y;
        float expected;
    };
    // Offsets are x + 0.5 - size / 2, so the half-width is 1.5 for size 3 and 3 for size 6. Radial
    // falls with the squared normalized distance, linear with the distance itself. Both stay at b
    // = 0 beyond the ellipse, as at the size 6 corner where 1 - 12.5 / 9 would be negative.
    const Case cases[] = {
        {CRegion::kGradientRadial, 3, 1, 1, 1.0f},
        {CRegion::kGradientRadial, 3, 0, 1, 5.0f / 9.0f},            // 1 - (1 / 1.5)^2
        {CRegion::kGradientRadial, 3, 0, 0, 1.0f / 9.0f},            // 1 - 2 (1 / 1.5)^2
        {CRegion::kGradientRadial, 6, 0, 0, 0.0f},                   // beyond the ellipse
        {CRegion::kGradientRadial, 6, 0, 2, 1.0f - 6.5f / 9.0f},     // u = -2.5, v = -0.5
        {CRegion::kGradientLinear, 3, 0, 1, 1.0f / 3.0f},            // 1 - sqrt(4 / 9)
        {CRegion::kGradientLinear, 3, 0, 0, 1.0f - std::sqrt(8.0f / 9.0f)},
        {CRegion::kGradientLinear, 6, 0, 0, 0.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " size " << c.size << " at " << c.x << "," << c.y);
        CRegion r;
        r.Spray(0, 0.0f);
        ASSERT_EQ(r.InitGradient(c.size, c.size, c.type, 1.0f, 0.0), 1);
        EXPECT_NEAR(r.Value(c.x, c.y), c.expected, 1e-6);
    }
}

TEST(RegionGradient, PlaneOffsetsStartAtMinusHalf)
{
    CRegion r;
    r.Spray(0, 0.0f);
    ASSERT_EQ(r.InitGradient(3, 3, CRegion::kGradientFunction, 1.0f, 10.0, 100.0), 1);
    // The plane's offsets are x - 1.5 for size 3, not centred on elements. So (0, 0) gives
    // 1·(-1.5) + 10·(-1.5) + 100, and (2, 2) gives 0.5 + 5 + 100.
    EXPECT_FLOAT_EQ(r.Value(0, 0), -1.5f - 15.0f + 100.0f);
    EXPECT_FLOAT_EQ(r.Value(2, 2), 0.5f + 5.0f + 100.0f);
}

TEST(RegionGradient, SumOfPlanesTakesItsTableByPointer)
{
    // table[0] everywhere, then n - 1 = 1 plane with slopes (table[0], table[1]).
    float table[] = {5.0f, 1.0f};
    CRegion r;
    r.Spray(0, 0.0f);
    // For 4 × 4 the offsets are x - 2 and y - 2. The 2.0 argument plays no part in the expected
    // values.
    ASSERT_EQ(r.InitGradient(4, 4, CRegion::kGradientFunction2, 2.0f, table), 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_FLOAT_EQ(r.Value(x, y), 5.0f + (x - 2) * 5.0f + (y - 2) * 1.0f);
}

TEST(RegionGradient, FailureLeavesTheRegionEmpty)
{
    struct Case {
        int sx, sy, type;
    };
    // Zero or negative sizes, and types 0, 4 and 7, fail.
    const Case cases[] = {{0, 4, 1}, {4, 0, 1}, {-3, 4, 2}, {4, 4, 4}, {4, 4, 0}, {4, 4, 7}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << "x" << c.sy << " type " << c.type);
        CRegion r(5, 5, 1.0f);
        // A failed call empties the 5 × 5 region instead of leaving it as it was.
        EXPECT_EQ(r.InitGradient(c.sx, c.sy, c.type, 1.0f, 0.0), 0);
        EXPECT_EQ(r.SizeX(), 0);
        EXPECT_EQ(r.SizeY(), 0);
        EXPECT_EQ(r.Data(), nullptr);
    }
}

TEST(RegionSpray, DefaultConstructorThinsToAboutTenPercent)
{
    platform::CrtSrand(11);
    CRegion r;
    // A default-constructed region sprays: with this seed, between 8500 and 9500 of the 10000
    // elements end up zero.
    ASSERT_EQ(r.InitGradient(100, 100, CRegion::kGradientConstant, 1.0f, 0.0), 1);
    int zeros = CountZeros(r);
    EXPECT_GT(zeros, 8500);
    EXPECT_LT(zeros, 9500);
}

TEST(RegionSpray, DensityIsAFraction)
{
    platform::CrtSrand(12);
    CRegion r;
    r.Spray(1, 0.5f);
    // A density of 0.5 is stored as 50 percent, so about half of the 10000 elements are zeroed.
    EXPECT_FLOAT_EQ(r.sprayDensity, 50.0f);
    ASSERT_EQ(r.InitGradient(100, 100, CRegion::kGradientConstant, 1.0f, 0.0), 1);
    int zeros = CountZeros(r);
    EXPECT_GT(zeros, 4500);
    EXPECT_LT(zeros, 5500);
}

TEST(RegionSpray, SizedConstructorsLeaveSprayOff)
{
    CRegion r(4, 4, 2.0f);
    EXPECT_EQ(r.sprayOn, 0);
    for (float v : Elements(r))
        EXPECT_EQ(v, 2.0f);
}

TEST(RegionRandom, GaussIsCentredAndBounded)
{
    platform::CrtSrand(5);
    TestRegion r;
    double sum = 0.0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        float g = r.Gauss();
        ASSERT_GE(g, -24.6f);
        ASSERT_LE(g, 24.8f);
        sum += g;
    }
    // The mean of 20000 draws stays within 0.5 of zero, and every draw stays inside the bounds
    // allowed above.
    EXPECT_NEAR(sum / draws, 0.0, 0.5);
}

TEST(RegionRandom, DisplacementStepAgainstTheAmount)
{
    platform::CrtSrand(6);
    TestRegion r;
    int ones = 0;
    // With amount 0, FractalValue gives 1 about half the time. With amount 30 it always gives 0.
    r.Fractal(1, 4, 0.0f);
    for (int i = 0; i < 10000; ++i)
        ones += r.FractalValue(0) == 1.0f;
    EXPECT_GT(ones, 4500);
    EXPECT_LT(ones, 5500);
    r.Fractal(1, 4, 30.0f);  // above every Gauss value
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(r.FractalValue(0), 0.0f);
}

TEST(RegionRandom, NewSeedDoesNotReseed)
{
    platform::CrtSrand(9);
    int first = platform::CrtRand();
    int second = platform::CrtRand();
    platform::CrtSrand(9);
    CRegion r;
    // FractalNewSeed takes one CRT draw as the seed, the first value after srand(9), and does not
    // reseed. The next draw is therefore the second value.
    r.FractalNewSeed();
    EXPECT_EQ(r.seed, first);
    EXPECT_EQ(platform::CrtRand(), second);
}

CRegion FractalRegion(int sx, int sy, int depth, float amount)
{
    // Spray is off and a fractal of the given depth is applied to a constant gradient of 1. The
    // fractal's buffer must be released once InitGradient returns.
    CRegion r;
    r.Spray(0, 0.0f);
    r.Fractal(1, depth, amount);
    EXPECT_EQ(r.InitGradient(sx, sy, CRegion::kGradientConstant, 1.0f, 0.0), 1);
    EXPECT_EQ(r.fdata, nullptr);
    return r;
}

TEST(RegionFractal, RegionsWithoutInteriorOrDepthBecomeZero)
{
    struct Case {
        int sx, sy, depth;
    };
    // 1 × 1 and 2 × 2 regions have no interior element, and depth 0 does no subdivision. Either
    // way every element ends up zero.
    const Case cases[] = {{1, 1, 4}, {2, 2, 4}, {8, 8, 0}, {9, 5, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << "x" << c.sy << " depth " << c.depth);
        CRegion r = FractalRegion(c.sx, c.sy, c.depth, 1.0f);
        EXPECT_EQ(CountZeros(r), c.sx * c.sy);
    }
}

TEST(RegionFractal, ThinRegionsStayInBounds)
{
    // One element wide or high: the subdivision stays inside and smoothing skips.
    platform::CrtSrand(3);
    for (auto [sx, sy] : {std::pair{1, 5}, std::pair{5, 1}, std::pair{2, 9}, std::pair{9, 3}}) {
        CRegion r = FractalRegion(sx, sy, 6, 0.5f);
        for (float v : Elements(r))
            EXPECT_TRUE(std::isfinite(v));
    }
}

TEST(RegionFractal, SameSeedSameFractal)
{
    platform::CrtSrand(21);
    CRegion first = FractalRegion(17, 13, 5, 0.3f);
    platform::CrtSrand(21);
    CRegion second = FractalRegion(17, 13, 5, 0.3f);
    // Regions built from the same seed are identical.
    EXPECT_EQ(Elements(first), Elements(second));
    // The modulation varies over the region and stays finite.
    std::vector<float> values = Elements(first);
    EXPECT_LT(CountZeros(first), 17 * 13);
    for (float v : values)
        EXPECT_TRUE(std::isfinite(v));
}

TEST(RegionOperations, NormalizeMulSet)
{
    CRegion constant(3, 2, 7.5f);
    constant.Normalize();
    // A constant region has no range, so normalizing gives all zeros.
    EXPECT_EQ(CountZeros(constant), 6);

    CRegion ramp(4, 1);
    for (int x = 0; x < 4; ++x)
        ramp.Value(x, 0) = 10.0f + 2.0f * x;
    ramp.Normalize();
    // 10, 12, 14, 16 become (v - 10) / 6: 0, 1/3, 2/3, 1.
    EXPECT_EQ(Elements(ramp), (std::vector<float>{0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f}));
    ramp.Mul(3.0f);
    EXPECT_FLOAT_EQ(ramp.Value(3, 0), 3.0f);
    ramp.Set(-1.0f);
    EXPECT_EQ(Elements(ramp), std::vector<float>(4, -1.0f));
    // operator() returns a pointer to the element.
    EXPECT_EQ(*ramp(2, 0), -1.0f);

    ramp.Done();
    // A second Done on an already emptied region is allowed, and it leaves null data and zero
    // size.
    ramp.Done();
    EXPECT_EQ(ramp.Data(), nullptr);
    EXPECT_EQ(ramp.SizeX(), 0);
}

TEST(RegionCopies, CopiesOwnTheirData)
{
    CRegion original(3, 3, 1.0f);
    original.Fractal(1, 3, 0.5f);
    CRegion copy(original);
    // The copy has its own data and carries fractalDepth, so changing it leaves the original at 1.
    EXPECT_NE(copy.Data(), original.Data());
    EXPECT_EQ(Elements(copy), Elements(original));
    EXPECT_EQ(copy.fractalDepth, 3);
    copy.Set(2.0f);
    EXPECT_EQ(original.Value(1, 1), 1.0f);

    CRegion assigned;
    assigned = original;
    EXPECT_NE(assigned.Data(), original.Data());
    EXPECT_EQ(assigned.SizeX(), 3);
    assigned.Set(3.0f);
    EXPECT_EQ(original.Value(2, 2), 1.0f);

    CRegion &self = assigned;
    // Self-assignment keeps the data in place.
    assigned = self;
    EXPECT_EQ(assigned.Value(0, 0), 3.0f);

    CRegion empty;
    CRegion emptyCopy(empty);
    EXPECT_EQ(emptyCopy.Data(), nullptr);
    assigned = empty;
    EXPECT_EQ(assigned.Data(), nullptr);
    // Assigning an empty default region also brings its sprayOn of 1, so default regions have
    // spray on.
    EXPECT_EQ(assigned.sprayOn, 1);
}

TEST(RegionDeathTest, SizedConstructorsNeedPositiveSizes)
{
    // Sized constructors assert that both sizes are positive.
    EXPECT_EXIT(CRegion(0, 4), testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(CRegion(4, 0, 1.0f), testing::ExitedWithCode(255), "ASSERTION failed");
}

}  // namespace
