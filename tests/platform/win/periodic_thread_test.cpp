#include "platform/win/periodic_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace platform;
using namespace std::chrono_literals;

namespace {

TEST(PeriodicThread, TheNextTickKeepsTheRhythmUnlessAPeriodOrMoreBehind)
{
    const SteadyTime due = SteadyTime() + 1000ms;
    const auto period = 40ms;
    struct {
        std::chrono::milliseconds ranUntil;  // after due
        SteadyTime next;
    } const cases[] = {
        {0ms, due + 40ms},    // on time
        {39ms, due + 40ms},   // a slow job: the next tick still keeps the rhythm
        {70ms, due + 40ms},   // late by less than a period: caught up at once
        {80ms, due + 40ms},   // late by exactly a period: still caught up
        {81ms, due + 81ms},   // further behind: start again from now, no burst
        {5000ms, due + 5000ms},
    };
    for (const auto &row : cases)
        EXPECT_EQ(NextTickTime(due, period, due + row.ranUntil), row.next) << row.ranUntil.count() << " ms";
}

// Waits up to 10 s (a loaded machine) for the count to reach at least `count`.
bool WaitFor(const std::atomic<int> &value, int count)
{
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (value.load() < count) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(PeriodicThread, RunsTheJobOnItsOwnThreadUntilStopped)
{
    CPeriodicThread thread;
    std::atomic<int> jobs{0};
    std::atomic<bool> onMainThread{false};
    const std::thread::id main = std::this_thread::get_id();
    ASSERT_TRUE(thread.Start(5ms, [&] {
        onMainThread = onMainThread || std::this_thread::get_id() == main;
        ++jobs;
    }));
    EXPECT_FALSE(thread.Start(5ms, [] {}));  // one thread at a time
    EXPECT_FALSE(thread.OnThread());
    ASSERT_TRUE(WaitFor(jobs, 3));
    thread.Stop();
    int stoppedAt = jobs.load();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(jobs.load(), stoppedAt);
    EXPECT_FALSE(onMainThread.load());

    // Started again after a stop.
    ASSERT_TRUE(thread.Start(5ms, [&] { ++jobs; }));
    EXPECT_TRUE(WaitFor(jobs, stoppedAt + 1));
}

TEST(PeriodicThread, StopWaitsForTheJobUnderWay)
{
    CPeriodicThread thread;
    std::atomic<bool> inJob{false};
    std::atomic<bool> finished{false};
    ASSERT_TRUE(thread.Start(1ms, [&] {
        inJob = true;
        std::this_thread::sleep_for(100ms);
        finished = true;
    }));
    while (!inJob.load())
        std::this_thread::sleep_for(1ms);
    thread.Stop();
    EXPECT_TRUE(finished.load());
}

TEST(PeriodicThread, ALongPeriodStopsAtOnce)
{
    CPeriodicThread thread;
    ASSERT_TRUE(thread.Start(1h, [] {}));
    thread.Stop();  // would hang for an hour if the thread only slept
    EXPECT_TRUE(thread.Start(1h, [] {}));  // and it can start again
}

}  // namespace
