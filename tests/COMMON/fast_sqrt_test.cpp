/*
 * Tests FastSqrt against std::sqrt. Inputs from 1e-30 to 3.3e33 must stay within a relative error
 * of 1/256, powers of four must give their exact root, and zero or negative inputs must give zero.
 */
#include "COMMON/fast_sqrt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(FastSqrt, StaysWithinOnePartIn256OfTheTrueRoot)
{
    const float inputs[] = {1e-30f, 3e-12f, 0.001f, 0.5f, 1.0f, 1.0078124f, 1.99f, 2.0f, 3.0f, 3.999f, 7.0f,
                            10.0f, 99.0f, 12345.678f, 1e9f, 3.3e33f};
    for (float input : inputs) {
        const float expected = std::sqrt(input);
        EXPECT_LT(std::fabs(FastSqrt(input) - expected) / expected, 1.0f / 256) << input;
    }
    // A sweep over every table entry, at both ends of each entry's range.
    for (float x = 0.25f; x < 64.0f; x *= 1.0039f) {
        const float expected = std::sqrt(x);
        EXPECT_LT(std::fabs(FastSqrt(x) - expected) / expected, 1.0f / 256) << x;
    }
}

TEST(FastSqrt, PowersOfFourAreExactAndOtherPowersOfTwoClose)
{
    const struct {
        float input;
        float root;
    } exact[] = {{1.0f, 1.0f}, {4.0f, 2.0f}, {16.0f, 4.0f}, {1024.0f, 32.0f}, {0.25f, 0.5f}, {0.0625f, 0.25f},
                 {1048576.0f, 1024.0f}};
    for (const auto &c : exact)
        EXPECT_EQ(FastSqrt(c.input), c.root) << c.input;
    const float odd[] = {2.0f, 8.0f, 0.5f, 0.125f, 32768.0f};
    for (float input : odd)
        EXPECT_LT(std::fabs(FastSqrt(input) - std::sqrt(input)) / std::sqrt(input), 1.0f / 256) << input;
}

TEST(FastSqrt, ZeroAndNegativeInputsGiveZero)
{
    EXPECT_EQ(FastSqrt(0.0f), 0.0f);
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so either sign of zero passes.
    EXPECT_EQ(FastSqrt(-0.0f), 0.0f);
    EXPECT_EQ(FastSqrt(-4.0f), 0.0f);
}

}  // namespace
