#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// One thread that calls a job at a fixed period, in place of the desktop's periodic
// multimedia timer event.

namespace platform {

using SteadyTime = std::chrono::steady_clock::time_point;

// When the tick after one due at `due` is due, given the clock read `now` after it ran:
// one period later, unless that is already more than a period past. A thread that fell
// behind (a loaded machine, a suspended one) then starts again from now instead of
// firing the ticks it missed in a burst.
SteadyTime NextTickTime(SteadyTime due, std::chrono::nanoseconds period, SteadyTime now);

class CPeriodicThread {
public:
    CPeriodicThread() = default;
    ~CPeriodicThread() { Stop(); }
    CPeriodicThread(const CPeriodicThread &) = delete;
    CPeriodicThread &operator=(const CPeriodicThread &) = delete;

    // Starts the thread: the job runs one period from now, then every period. False when
    // the thread cannot be started or one is already running.
    bool Start(std::chrono::nanoseconds period, std::function<void()> job);

    // Waits for a running job to end and joins the thread; no job runs after it returns.
    // Nothing when no thread runs. Must not be called from the job.
    void Stop();

    // True on the thread that runs the job.
    bool OnThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    void Run(std::chrono::nanoseconds period);

    std::thread m_thread;
    std::function<void()> m_job;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stopping = false;
};

}  // namespace platform
