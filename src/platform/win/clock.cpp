/*
 * Builds the desktop's clock calls on std::chrono::steady_clock. The counter is its raw tick
 * count, the frequency is its ticks per second, and timeGetTime is its milliseconds cut to 32
 * bits.
 */
#include "platform/win/clock.h"

#include <chrono>

namespace platform {

using Clock = std::chrono::steady_clock;

int64_t QueryPerformanceCounter()
{
    return Clock::now().time_since_epoch().count();
}

int64_t QueryPerformanceFrequency()
{
    // Example: a period of 1/1000000000 second gives 1000000000 ticks a second.
    return Clock::period::den / Clock::period::num;
}

uint32_t timeGetTime()
{
    auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch());
    return static_cast<uint32_t>(sinceEpoch.count());
}

}  // namespace platform
