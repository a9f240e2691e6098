#pragma once

// The program's clocks. Both threads read them.

// Milliseconds since the first call, from the performance counter; the first call thus
// returns about 0.
double GetTimeMs();

// 1 when GetTimeMs can be used: here always, as it runs on the monotonic clock.
int PerfCounterAvailable();

// Milliseconds of the multimedia timer's clock, from a fixed point in the past.
double GetSystemTimeMs();
