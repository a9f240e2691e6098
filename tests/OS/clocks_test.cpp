#include "OS/clocks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

TEST(ClocksDeathTest, TheFirstReadingIsAboutZero)
{
    // A fresh process, so that this is the first call.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            double first = GetTimeMs();
            std::exit(first >= 0.0 && first < 5.0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Clocks, BothClocksCountMillisecondsOnTheMonotonicClock)
{
    EXPECT_EQ(PerfCounterAvailable(), 1);
    double counter = GetTimeMs();
    double system = GetSystemTimeMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    double counterLater = GetTimeMs();
    double systemLater = GetSystemTimeMs();
    EXPECT_GE(counterLater - counter, 29.0);
    EXPECT_GE(systemLater - system, 29.0);
    // Sleeping may take longer on a loaded machine, but not the time of a minute.
    EXPECT_LT(counterLater - counter, 60000.0);
}

}  // namespace
