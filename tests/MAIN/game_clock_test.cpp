/*
 * Checks that game time is the raw clock less every paused or excluded span: paused from 101 to
 * 141, it reads 101 on resume and 102 a second later.
 */
#include "MAIN/game_clock.h"

#include <gtest/gtest.h>

TEST(GameClock, PausesAreNotCountedAndAStrayResumeLeavesTheClock)
{
    double raw = 100.0;
    CGameClock clock([&raw] { return raw; });
    EXPECT_FLOAT_EQ(clock.GameTime(), 100.0f);
    EXPECT_EQ(clock.Resume(), 0);  // never paused
    raw = 101.0;
    EXPECT_FLOAT_EQ(clock.GameTime(), 101.0f);

    EXPECT_EQ(clock.Pause(), 1);
    raw = 131.0;
    EXPECT_EQ(clock.Pause(), 0);  // the first pause's start stands
    raw = 141.0;
    clock.ExcludeSince(135.0);  // already out while paused
    EXPECT_EQ(clock.Resume(), 1);
    EXPECT_FLOAT_EQ(clock.GameTime(), 101.0f);
    raw = 142.0;
    EXPECT_FLOAT_EQ(clock.GameTime(), 102.0f);

    // Excluding from 141.5 at raw 142 takes off another half second, giving 101.5.
    clock.ExcludeSince(141.5);
    EXPECT_FLOAT_EQ(clock.GameTime(), 101.5f);
}
