#include "OS/timer_system.h"

#include <chrono>
#include <cstdint>
#include <limits>

namespace {

// The desktop's periodic timer takes periods down to 1 ms; a faster rate never ticks.
constexpr int kHighestRate = 1000;

// The one instance that ticks; only it may run.
std::atomic<CTimerSystem1 *> g_running{nullptr};

}  // namespace

CTimerSystem1::~CTimerSystem1()
{
    Done();
}

int CTimerSystem1::Init(int rate)
{
    ASSERT(rate >= 1);
    CTimerSystem1 *none = nullptr;
    if (!g_running.compare_exchange_strong(none, this)) {
        DebugLog("%s: timer system : mutiple instances", "CTimerSystem1::Init():");
        return 0;
    }
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        m_rate = static_cast<float>(rate);
    }
    if (rate > kHighestRate)
        return 1;
    if (!m_thread.Start(std::chrono::milliseconds(1000 / rate), [this] { Tick(); })) {
        g_running.store(nullptr);
        DebugLog("%s: cannot start the timer thread", "CTimerSystem1::Init():");
        return 0;
    }
    return 1;
}

int CTimerSystem1::Done()
{
    // A job that stopped its own timer system would wait for itself, and one inside a
    // tick would free the entries the tick still walks.
    ASSERT(!m_thread.OnThread());
    m_thread.Stop();
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        ASSERT(m_ticking.load() == 0);
        m_timers.delete_all();
        m_removedDuringTick = 0;
    }
    CTimerSystem1 *self = this;
    g_running.compare_exchange_strong(self, nullptr);
    return 0;
}

void CTimerSystem1::SetFlag()
{
    m_flag = 1;
}

void CTimerSystem1::ClearFlag()
{
    m_flag = 0;
}

int CTimerSystem1::IsTicking()
{
    return m_ticking.load();
}

t_timer *CTimerSystem1::AddTimer(t_timer_callback callback, float frequency, int user)
{
    return Add(nullptr, callback, frequency, user);
}

t_timer *CTimerSystem1::AddTimer(CRootObject *receiver, float frequency, int user)
{
    return Add(receiver, nullptr, frequency, user);
}

t_timer *CTimerSystem1::Add(CRootObject *receiver, t_timer_callback callback, float frequency, int user)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    int32_t ticks = TicksPerFiring(frequency);
    return m_timers.add_tail(t_timer_entry{receiver, callback, ticks, ticks, 0, user, 0});
}

void CTimerSystem1::PauseTimer(t_timer *timer)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    timer->item.paused = 1;
}

void CTimerSystem1::ResumeTimer(t_timer *timer)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    timer->item.paused = 0;
}

void CTimerSystem1::SetTimerFrequency(t_timer *timer, float frequency)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    timer->item.countdown = timer->item.reload = TicksPerFiring(frequency);
}

int CTimerSystem1::RemoveTimer(t_timer *timer)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    ASSERT(timer && !timer->item.removed);
    // Ticking while this thread holds the lock means a job of this tick is removing a
    // timer: the walk may still stand on it, so it goes when the walk ends.
    if (m_ticking.load()) {
        timer->item.removed = 1;
        ++m_removedDuringTick;
    } else {
        m_timers.delete_node(timer);
    }
    return m_timers.num() - m_removedDuringTick;
}

void CTimerSystem1::Tick()
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    ASSERT(m_ticking.load() == 0);  // a job must not tick
    m_ticking.store(1);
    // Timers that jobs add go to the tail and wait for the next tick.
    int count = m_timers.num();
    m_timers.to_head();
    t_timer *timer = m_timers.Act();
    for (int i = 0; i < count && timer; ++i, timer = timer->next) {
        t_timer_entry &entry = timer->item;
        if (entry.paused || entry.removed || --entry.countdown > 0)
            continue;
        if (entry.callback) {
            entry.callback(entry.user);
        } else {
            t_root_message message = {0, entry.user};
            entry.receiver->HandleMessage(&message);
        }
        if (!entry.removed)
            entry.countdown = entry.reload;
    }
    m_ticking.store(0);
    FreeRemoved();
}

void CTimerSystem1::FreeRemoved()
{
    if (m_removedDuringTick == 0)
        return;
    m_timers.to_head();
    for (t_timer *timer = m_timers.Act(); timer;) {
        t_timer *next = timer->next;
        if (timer->item.removed)
            m_timers.delete_node(timer);
        timer = next;
    }
    m_removedDuringTick = 0;
}

int32_t CTimerSystem1::TicksPerFiring(float frequency) const
{
    ASSERT(frequency > 0.0f);  // also refuses NaN
    // The quotient in float, as the rate and frequency are; a frequency far below the
    // rate would not fit the count.
    double ticks = m_rate / frequency;
    if (ticks > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (ticks < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(ticks);
}
