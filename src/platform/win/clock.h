#pragma once

#include <cstdint>

// The desktop's clocks, in place of the performance counter and the multimedia timer's
// millisecond clock. Both read the monotonic clock, so neither jumps when the wall
// clock is set. Safe on any thread.

namespace platform {

// The performance counter: ticks of the monotonic clock, and how many make a second.
int64_t QueryPerformanceCounter();
int64_t QueryPerformanceFrequency();

// Milliseconds of the monotonic clock, wrapping at 2^32 as the desktop's does.
uint32_t timeGetTime();

}  // namespace platform
