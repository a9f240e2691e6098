/*
 * Wraps one OpenAL source and keeps the world position, gain, maximum distance and head-relative
 * flag it needs to work out its own level. Each setter that can change that level ends in
 * ApplyGain, which reads the device's listener position and master gain through the friendship,
 * and the device's ApplyGains can call it again when those change. The source puts itself on the
 * device's list when built and takes itself off when destroyed.
 */
#include "platform/a3d/a3d_source.h"

#include "platform/a3d/a3d_device.h"
#include "platform/a3d/al_check.h"

#include <AL/al.h>

#include <cfloat>
#include <cmath>

namespace platform {

// m_maxDistance starts at FLT_MAX, so distance silences nothing until SetDistances; m_entry keeps
// the list position that Detach needs.
CA3dSource::CA3dSource(CA3dDevice *device, unsigned id)
    : m_device(device), m_id(id), m_maxDistance(FLT_MAX), m_entry(device->Attach(this))
{
}

CA3dSource::~CA3dSource()
{
    ALuint id = m_id;
    alDeleteSources(1, &id);
    CheckAl("CA3dSource::~CA3dSource()");
    // Leaving the device's list means ApplyGains no longer reaches this object.
    m_device->Detach(m_entry);
}

A3dResult CA3dSource::SetPosition(const float xyz[3])
{
    for (int i = 0; i < 3; ++i)
        m_position[i] = xyz[i];
    // Negating z turns the left-handed world frame into OpenAL's right-handed one: (1, 2, 5) is
    // sent as (1, 2, -5), while m_position keeps the world value for the distance test.
    alSource3f(m_id, AL_POSITION, xyz[0], xyz[1], -xyz[2]);
    A3dResult result = CheckAl("CA3dSource::SetPosition()");
    return A3dFailed(result) ? result : ApplyGain();
}

A3dResult CA3dSource::SetDistances(float minDistance, float maxDistance)
{
    alSourcef(m_id, AL_REFERENCE_DISTANCE, minDistance);
    alSourcef(m_id, AL_MAX_DISTANCE, maxDistance);
    A3dResult result = CheckAl("CA3dSource::SetDistances()");
    if (A3dFailed(result))
        return result;
    // Stored only once OpenAL accepted both values, so a refused call leaves the old cutoff.
    m_maxDistance = maxDistance;
    return ApplyGain();
}

A3dResult CA3dSource::SetPitch(float pitch)
{
    alSourcef(m_id, AL_PITCH, pitch);
    return CheckAl("CA3dSource::SetPitch()");
}

A3dResult CA3dSource::SetGain(float gain)
{
    // No OpenAL call of its own: ApplyGain multiplies this by the master gain and applies the
    // cutoff.
    m_gain = gain;
    return ApplyGain();
}

A3dResult CA3dSource::SetHeadRelative()
{
    m_headRelative = true;
    // Zero offset from the listener, so ApplyGain sees distance 0; a later SetPosition is then
    // read as an offset, because ApplyGain stops subtracting the listener.
    for (float &coordinate : m_position)
        coordinate = 0.0f;
    alSourcei(m_id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(m_id, AL_POSITION, 0.0f, 0.0f, 0.0f);
    A3dResult result = CheckAl("CA3dSource::SetHeadRelative()");
    return A3dFailed(result) ? result : ApplyGain();
}

A3dResult CA3dSource::Play(bool loop)
{
    alSourcei(m_id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(m_id);
    return CheckAl("CA3dSource::Play()");
}

A3dResult CA3dSource::Stop()
{
    alSourceStop(m_id);
    return CheckAl("CA3dSource::Stop()");
}

bool CA3dSource::HasStopped() const
{
    // Starts as stopped, so a failed query also counts as stopped.
    ALint state = AL_STOPPED;
    alGetSourcei(m_id, AL_SOURCE_STATE, &state);
    return A3dFailed(CheckAl("CA3dSource::HasStopped()")) || state == AL_STOPPED;
}

A3dResult CA3dSource::ApplyGain()
{
    const float *listener = m_device->ListenerPosition();
    float squared = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // For example, a source at (30, 0, 40) with the listener at the origin gives 2500, a
        // distance of 50; with a maximum of 40 it is beyond.
        float d = m_headRelative ? m_position[i] : m_position[i] - listener[i];
        squared += d * d;
    }
    bool beyond = std::sqrt(squared) > m_maxDistance;
    // The cutoff is done here because OpenAL's AL_MAX_DISTANCE only stops the fall-off there and
    // does not silence.
    alSourcef(m_id, AL_GAIN, beyond ? 0.0f : m_gain * m_device->MasterGain());
    return CheckAl("CA3dSource::ApplyGain()");
}

}  // namespace platform
