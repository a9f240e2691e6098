#pragma once

#include <AL/alc.h>

#include <atomic>
#include <thread>
#include <vector>

namespace platform {

// A loopback device that a thread of its own renders in real time and throws away:
// the output of a machine without a sound device.
class CSilentDevice {
public:
    CSilentDevice() = default;
    ~CSilentDevice() { Close(); }
    CSilentDevice(const CSilentDevice &) = delete;
    CSilentDevice &operator=(const CSilentDevice &) = delete;

    // The context gets the given attribute pairs besides the loopback format. False
    // with the reason logged.
    bool Open(const std::vector<ALCint> &contextAttributes);
    void Close();

    ALCdevice *Device() const { return m_device; }
    ALCcontext *Context() const { return m_context; }

private:
    void Render();

    ALCdevice *m_device = nullptr;
    ALCcontext *m_context = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};

}  // namespace platform
