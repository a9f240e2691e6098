/*
 * Start launches a thread that sleeps until each due time, runs the job with the lock released,
 * then works out the next tick. Stop sets m_stopping under m_lock and wakes the wait, so the
 * thread ends without sleeping out the period. The job is set before the thread exists and cleared
 * only after the join.
 */
#include "platform/win/periodic_thread.h"

#include <system_error>

namespace platform {

SteadyTime NextTickTime(SteadyTime due, std::chrono::nanoseconds period, SteadyTime now)
{
    SteadyTime next = due + period;
    // With a period of 10 ms, due at 0 and now at 25: next is 10, which is 15 behind and so more
    // than a period, so the next tick is at 25.
    return now - next > period ? now : next;
}

bool CPeriodicThread::Start(std::chrono::nanoseconds period, std::function<void()> job)
{
    if (m_thread.joinable())
        return false;
    m_job = std::move(job);
    m_stopping = false;
    try {
        m_thread = std::thread(&CPeriodicThread::Run, this, period);
    } catch (const std::system_error &) {
        m_job = nullptr;
        return false;
    }
    return true;
}

void CPeriodicThread::Stop()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
    m_job = nullptr;
}

void CPeriodicThread::Run(std::chrono::nanoseconds period)
{
    SteadyTime due = std::chrono::steady_clock::now() + period;
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        if (m_wake.wait_until(hold, due, [this] { return m_stopping; }))
            return;
        hold.unlock();
        m_job();
        hold.lock();
        due = NextTickTime(due, period, std::chrono::steady_clock::now());
    }
}

}  // namespace platform
