#pragma once

#include "OS/timer_system.h"

#include <atomic>
#include <chrono>
#include <thread>

// A timer system whose ticks come only from the test: the timer thread's ticks are
// ignored, so Init can set a real rate without the thread taking part.
class CManualTimerSystem : public CTimerSystem1 {
public:
    // Stopped here, before this class's Tick is gone.
    ~CManualTimerSystem() override { Done(); }
    void Tick() override {}
    void ManualTick() { CTimerSystem1::Tick(); }
};

// Waits up to 10 s (a loaded machine) for the value to reach at least `count`.
inline bool WaitForCount(const std::atomic<int> &value, int count)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (value.load() < count) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
