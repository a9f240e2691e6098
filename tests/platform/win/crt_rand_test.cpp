/*
 * Checks CrtSrand and CrtRand, which share one seed. Each call to CrtRand depends on the calls
 * before it since the last CrtSrand, so seeding must come first.
 */
#include "platform/win/crt_rand.h"

#include <gtest/gtest.h>

namespace {

TEST(CrtRand, FollowsTheRuntimeSequence)
{
    // The Microsoft runtime's first values after srand(1) and srand(42).
    platform::CrtSrand(1);
    EXPECT_EQ(platform::CrtRand(), 41);
    EXPECT_EQ(platform::CrtRand(), 18467);
    EXPECT_EQ(platform::CrtRand(), 6334);
    // Reseeding restarts the sequence from the new seed.
    platform::CrtSrand(42);
    EXPECT_EQ(platform::CrtRand(), 175);
    EXPECT_EQ(platform::CrtRand(), 400);
}

TEST(CrtRand, StaysInFifteenBits)
{
    platform::CrtSrand(12345);
    // All 100000 values after seeding must fall in 0 to kCrtRandMax.
    for (int i = 0; i < 100000; ++i) {
        int value = platform::CrtRand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, platform::kCrtRandMax);
    }
}

}  // namespace
