#pragma once

#include <atomic>
#include <functional>

// The game clock: a raw clock in seconds plus an offset that every pause lowers, so
// that game time does not advance while the application is paused. The raw clock is
// injected (tests drive their own). GameTime is read on the timer thread as well.
class CGameClock {
public:
    typedef std::function<double()> t_raw_clock;

    // The performance counter's milliseconds x 0.001 when it works, else the multimedia
    // clock's.
    static double SystemRawTime();

    explicit CGameClock(t_raw_clock raw = SystemRawTime);

    double RawTime() const { return m_raw(); }
    // Raw time plus the offset.
    float GameTime() const;

    // Pausing while paused, or resuming while running, does nothing; a resume lowers the
    // offset by the paused interval. Each returns 1 when the state changed.
    int Pause();
    int Resume();
    bool IsPaused() const { return m_paused; }

    // Takes the raw time since rawStart out of game time (time spent opening or
    // rewinding music); nothing while paused, as the pause already takes it out.
    void ExcludeSince(double rawStart);

private:
    t_raw_clock m_raw;
    std::atomic<double> m_offset{0.0};
    double m_pauseStart = 0.0;
    bool m_paused = false;
};
