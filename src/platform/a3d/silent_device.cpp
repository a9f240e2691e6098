/*
 * Opens an OpenAL Soft loopback device with a fixed 44100 Hz stereo 16-bit format plus the
 * caller's attributes. It then runs a thread that renders one period at a time and throws it away,
 * paced by the steady clock, so sources advance and finish in real time. Close stops that thread
 * before it destroys the context and device.
 */
#include "platform/a3d/silent_device.h"

#include "COMMON/reporters.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <chrono>

namespace platform {

namespace {

constexpr int kRate = 44100;
constexpr int kPeriodFrames = 1024;
// After a long stall (a suspended machine, a debugger) the device skips ahead rather
// than rendering the missed time in one burst.
constexpr auto kMaxCatchUp = std::chrono::milliseconds(250);

}  // namespace

bool CSilentDevice::Open(const std::vector<ALCint> &contextAttributes)
{
    m_device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!m_device) {
        DebugLog("%s", "CSilentDevice::Open(): no loopback device");
        return false;
    }
    std::vector<ALCint> attributes = {ALC_FREQUENCY, kRate, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                      ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT};
    attributes.insert(attributes.end(), contextAttributes.begin(), contextAttributes.end());
    attributes.push_back(0);
    m_context = alcCreateContext(m_device, attributes.data());
    if (!m_context) {
        DebugLog("CSilentDevice::Open(): %s", alcGetString(m_device, alcGetError(m_device)));
        alcCloseDevice(m_device);
        m_device = nullptr;
        return false;
    }
    // Cleared again so that the device can be opened again after a Close.
    m_stop = false;
    m_thread = std::thread(&CSilentDevice::Render, this);
    return true;
}

void CSilentDevice::Close()
{
    // Returns at once when not open, which lets the destructor call it always.
    if (!m_device)
        return;
    // Set before the join; the loop sees it within one period's sleep.
    m_stop = true;
    m_thread.join();
    alcDestroyContext(m_context);
    alcCloseDevice(m_device);
    m_context = nullptr;
    m_device = nullptr;
}

void CSilentDevice::Render()
{
    using Clock = std::chrono::steady_clock;
    // 1000000 * 1024 / 44100 in integer microseconds is 23219.
    const auto period = std::chrono::microseconds(1000000LL * kPeriodFrames / kRate);
    // Two shorts per frame, one for each stereo channel.
    std::vector<ALshort> discarded(2 * kPeriodFrames);
    Clock::time_point next = Clock::now();
    while (!m_stop) {
        alcRenderSamplesSOFT(m_device, discarded.data(), kPeriodFrames);
        // Moving next by a fixed step makes up for a late wake by sleeping less the next time.
        next += period;
        Clock::time_point now = Clock::now();
        // More than 250 ms behind, next jumps to now and the missed periods are dropped.
        if (now - next > kMaxCatchUp)
            next = now;
        std::this_thread::sleep_until(next);
    }
}

}  // namespace platform
