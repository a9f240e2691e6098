#pragma once

#include "COMMON/root_object.h"
#include "COMMON/tglist.h"
#include "platform/win/periodic_thread.h"

#include <atomic>
#include <cstdint>
#include <mutex>

// Periodic jobs on the program's one timer thread. The system ticks at a fixed rate;
// each registered timer counts ticks down and fires when its count runs out, so a
// timer's frequency is rounded to a whole number of ticks and never exceeds the rate.
// The keyboard and mouse polls of the window input run as two such timers.

typedef void (*t_timer_callback)(int user);

// One registered timer. Its list node is the timer's handle.
struct t_timer_entry {
    CRootObject *receiver;      // null for a callback timer
    t_timer_callback callback;  // null for a receiver timer
    int32_t countdown;          // ticks left before the next firing
    int32_t reload;             // put back into countdown after firing
    int32_t paused;             // non-zero: skipped by the tick
    int32_t user;               // handed to the callback or the receiver
    int32_t removed;            // removed during a tick; freed when the tick ends
};

typedef t_list_node<t_timer_entry> t_timer;

class CTimerSystem {
public:
    virtual ~CTimerSystem() = default;

    // Starts ticking at rate ticks a second (1 or more; above 1000 it never ticks). 1, or
    // 0 when another timer system runs or the timer thread cannot start.
    virtual int Init(int rate) = 0;
    // Stops ticking, waiting for a tick under way to end, and deletes every timer.
    // Returns 0. Never from a timer's job.
    virtual int Done() = 0;

    // A flag word for the owner; ticking ignores it.
    virtual void SetFlag() = 0;
    virtual void ClearFlag() = 0;
    // 1 while a tick walks the timers.
    virtual int IsTicking() = 0;

    // A new timer firing frequency times a second (above 0): the callback gets user, or
    // the receiver's HandleMessage gets {0, user}. Any thread, also from a timer's job.
    virtual t_timer *AddTimer(t_timer_callback callback, float frequency, int user) = 0;
    virtual t_timer *AddTimer(CRootObject *receiver, float frequency, int user) = 0;
    // A paused timer keeps its count and goes on from it when resumed.
    virtual void PauseTimer(t_timer *timer) = 0;
    virtual void ResumeTimer(t_timer *timer) = 0;
    // Restarts the timer's count at the new frequency (above 0).
    virtual void SetTimerFrequency(t_timer *timer, float frequency) = 0;
    // Deletes the timer; returns the number of timers left. A job may remove its own
    // timer or any other.
    virtual int RemoveTimer(t_timer *timer) = 0;
};

class CTimerSystem1 : public CTimerSystem, public CRootObject {
public:
    CTimerSystem1() = default;
    ~CTimerSystem1() override;  // runs Done

    int Init(int rate) override;
    int Done() override;
    void SetFlag() override;
    void ClearFlag() override;
    int IsTicking() override;
    t_timer *AddTimer(t_timer_callback callback, float frequency, int user) override;
    t_timer *AddTimer(CRootObject *receiver, float frequency, int user) override;
    void PauseTimer(t_timer *timer) override;
    void ResumeTimer(t_timer *timer) override;
    void SetTimerFrequency(t_timer *timer, float frequency) override;
    int RemoveTimer(t_timer *timer) override;

    // One tick: counts every unpaused timer down and fires those whose count ran out,
    // in the order they were added. Runs on the timer thread; tests call it directly.
    virtual void Tick();

private:
    t_timer *Add(CRootObject *receiver, t_timer_callback callback, float frequency, int user);
    int32_t TicksPerFiring(float frequency) const;
    void FreeRemoved();

    // Held by the tick for its whole walk and by every change of the list, so a job
    // may change the list from inside the tick.
    std::recursive_mutex m_lock;
    TGList<t_timer_entry> m_timers;
    float m_rate = -1.0f;
    std::atomic<int32_t> m_ticking{0};
    int32_t m_flag = 0;
    int32_t m_removedDuringTick = 0;
    platform::CPeriodicThread m_thread;
};
