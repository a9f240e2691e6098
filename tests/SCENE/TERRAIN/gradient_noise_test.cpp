/*
 * Tests the 3-D gradient noise, whose tables InitNoiseTables builds after the C runtime generator
 * is seeded, so a seed fixes the noise. The checks are that the noise is zero at integer lattice
 * points, stays within 1.1 and moves little over a step of 0.001, and gives equal values for equal
 * seeds and different ones otherwise.
 */
#include "SCENE/TERRAIN/gradient_noise.h"

#include "platform/win/crt_rand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

void KnownTables(unsigned int seed)
{
    // Seeding before the tables are built is what makes them repeatable for a given seed.
    platform::CrtSrand(seed);
    InitNoiseTables();
}

float Noise(float x, float y, float z)
{
    const float point[3] = {x, y, z};
    return PerlinNoise3(point);
}

}  // namespace

TEST(GradientNoiseTest, ZeroAtIntegerPoints)
{
    KnownTables(1);
    for (int x = -3; x <= 3; ++x)
        for (int y = -300; y <= 300; y += 150)
            for (int z = -2; z <= 2; ++z)
                EXPECT_EQ(Noise(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)), 0.0f)
                    << x << ' ' << y << ' ' << z;
}

TEST(GradientNoiseTest, SmoothAndBounded)
{
    KnownTables(7);
    float largest = 0.0f;
    for (int step = 0; step < 4000; ++step) {
        const float x = -20.0f + step * 0.0137f, y = 3.3f - step * 0.0071f, z = step * 0.0029f;
        const float value = Noise(x, y, z);
        largest = std::max(largest, std::fabs(value));
        EXPECT_LE(std::fabs(value), 1.1f);
        EXPECT_LT(std::fabs(Noise(x + 0.001f, y, z) - value), 0.01f);
        EXPECT_LT(std::fabs(Noise(x, y, z - 0.001f) - value), 0.01f);
    }
    // A largest value above 0.2 shows the noise is not flat, which would pass the bounds and
    // smoothness checks trivially.
    EXPECT_GT(largest, 0.2f);  // not flat
}

TEST(GradientNoiseTest, SameSeedSameTables)
{
    std::vector<float> first, second, other;
    for (auto [seed, out] : {std::pair{5u, &first}, std::pair{5u, &second}, std::pair{6u, &other}}) {
        KnownTables(seed);
        for (int step = 0; step < 50; ++step)
            out->push_back(Noise(step * 0.37f, step * 0.11f, -step * 0.53f));
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}
