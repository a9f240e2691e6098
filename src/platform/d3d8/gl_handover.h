#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

// When the draws queued on GL go to the renderer. A software renderer (Mesa's
// llvmpipe) bins a frame's draws on the issuing thread and rasterises them on its own
// threads only when GL is flushed; handed over at Present alone, the rasterising threads
// wait while a frame is issued, then the issuing thread waits for them. Handing the
// queued draws over whenever the interval has passed lets the two overlap. A flush
// costs the software renderer a few hundred microseconds, so handing over at every draw
// is slower than at Present alone; about a millisecond of issuing between handovers
// measured best on the scene's frame with eight rasterising threads, and no worse than
// none with two. Other GL drivers take a flush as a hint to start on what they have.
class CGLHandover {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kDefaultInterval = std::chrono::milliseconds(1);

    explicit CGLHandover(Clock::duration interval = kDefaultInterval) : m_interval(interval) {}

    // Before a draw: true when what was queued since the last handover should go to the
    // renderer now, counted as a handover from now.
    bool IsDue(Clock::time_point now);
    // Everything queued went to the renderer some other way (the frame was shown).
    void HandedOver(Clock::time_point now) { m_last = now; }

    void SetInterval(Clock::duration interval) { m_interval = interval; }
    // The handovers IsDue asked for, for those who count them.
    uint64_t Count() const { return m_count; }

private:
    Clock::duration m_interval;
    Clock::time_point m_last = Clock::now();
    uint64_t m_count = 0;
};

}  // namespace platform
