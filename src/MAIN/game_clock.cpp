/*
 * Game time is the raw clock plus an offset, which Resume and ExcludeSince lower by the raw
 * seconds to be left out; the offset is atomic because GameTime is read on another thread.
 */
#include "MAIN/game_clock.h"

#include "OS/clocks.h"

#include <utility>

namespace {

constexpr double kSecondsPerMs = 0.001;

}  // namespace

double CGameClock::SystemRawTime()
{
    return (PerfCounterAvailable() ? GetTimeMs() : GetSystemTimeMs()) * kSecondsPerMs;
}

CGameClock::CGameClock(t_raw_clock raw) : m_raw(std::move(raw)) {}

float CGameClock::GameTime() const
{
    return static_cast<float>(m_raw() + m_offset.load());
}

int CGameClock::Pause()
{
    if (m_paused)
        return 0;
    m_pauseStart = m_raw();
    m_paused = true;
    return 1;
}

int CGameClock::Resume()
{
    if (!m_paused)
        return 0;
    // Example: paused at raw 10.0 and resumed at 14.0, an offset of 0 becomes -4, so game time
    // goes on from 10.
    m_offset.store(m_offset.load() - (m_raw() - m_pauseStart));
    m_paused = false;
    return 1;
}

void CGameClock::ExcludeSince(double rawStart)
{
    if (!m_paused)
        m_offset.store(m_offset.load() - (m_raw() - rawStart));
}
