#pragma once

#include "platform/a3d/a3d_result.h"

#include <list>

namespace platform {

class CA3dDevice;

// One playing voice of a wave buffer (CA3dDevice::CreateSource). Its level is the gain
// times the device's master gain, following the distance law between the minimum and
// the maximum distance, and silent beyond the maximum. Main thread only.
class CA3dSource {
public:
    ~CA3dSource();
    CA3dSource(const CA3dSource &) = delete;
    CA3dSource &operator=(const CA3dSource &) = delete;

    // World frame (left-handed, y up); relative to the listener after SetHeadRelative.
    A3dResult SetPosition(const float xyz[3]);
    // Level 1 up to min, then min / distance up to max, silence beyond.
    A3dResult SetDistances(float minDistance, float maxDistance);
    // 1 plays at the file's rate, 2 an octave higher.
    A3dResult SetPitch(float pitch);
    A3dResult SetGain(float gain);
    // At the listener and moving with it: a sound without a place.
    A3dResult SetHeadRelative();

    A3dResult Play(bool loop);
    A3dResult Stop();

    // True once the voice has played out or was stopped (also when the device cannot
    // tell); false while it plays and before its first play.
    bool HasStopped() const;

private:
    friend class CA3dDevice;
    CA3dSource(CA3dDevice *device, unsigned id);
    A3dResult ApplyGain();

    CA3dDevice *m_device;
    unsigned m_id;
    float m_position[3] = {};  // world frame
    float m_maxDistance;
    float m_gain = 1.0f;
    bool m_headRelative = false;
    std::list<CA3dSource *>::iterator m_entry;
};

}  // namespace platform
