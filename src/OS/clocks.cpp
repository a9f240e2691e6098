/*
 * Gives both threads millisecond clocks. GetTimeMs counts from a performance-counter reading taken
 * once, and GetSystemTimeMs reads the multimedia timer.
 */
#include "OS/clocks.h"

#include "COMMON/reporters.h"
#include "platform/win/clock.h"

namespace {

struct t_counter_base {
    double base;
    double msPerCount;
};

// Read at the first call of either thread; the language makes that set-up thread-safe.
const t_counter_base &CounterBase()
{
    static const t_counter_base counter = [] {
        int64_t frequency = platform::QueryPerformanceFrequency();
        ASSERT(frequency > 0);
        return t_counter_base{static_cast<double>(platform::QueryPerformanceCounter()),
                              1000.0 / static_cast<double>(frequency)};
    }();
    return counter;
}

}  // namespace

double GetTimeMs()
{
    const t_counter_base &counter = CounterBase();
    // At 10,000,000 counts per second msPerCount is 0.0001, so 5,000,000 counts past the base read
    // as 500 ms.
    return (static_cast<double>(platform::QueryPerformanceCounter()) - counter.base) * counter.msPerCount;
}

int PerfCounterAvailable()
{
    return 1;
}

double GetSystemTimeMs()
{
    return platform::timeGetTime();
}
