/*
 * Owns the audio output and the listener state shared by all 3D sources. Open acquires the output
 * and sets the distance model and speed of sound; buffers load from wave files as 16-bit mono;
 * sources are made on buffers. Sources listed through Attach and Detach are what ApplyGains walks,
 * re-applying each source's gain whenever the master gain or the listener changes. BeginBatch and
 * CommitBatch defer OpenAL changes and then apply them together. Each OpenAL step is checked
 * through CheckAl.
 */
#include "platform/a3d/a3d_device.h"

#include "platform/a3d/a3d_source.h"
#include "platform/a3d/al_check.h"
#include "platform/a3d/audio_output.h"
#include "platform/a3d/wave_file.h"

#include "COMMON/reporters.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alext.h>

namespace platform {

namespace {

// Sound crosses 343.3 metres a second, and the world has 10 units a metre.
constexpr float kSpeedOfSound = 343.3f * 10.0f;

}  // namespace

A3dResult CA3dDevice::Open()
{
    // A second Open succeeds without acquiring the output again.
    if (m_open)
        return A3D_OK;
    if (!AcquireAudioOutput()) {
        DebugLog("%s", "CA3dDevice::Open(): no audio output opens");
        return A3DERROR_LIBRARY;
    }
    m_open = true;
    // Each successful open resets the master gain to 1.
    m_masterGain = 1.0f;
    // Clears any stale error so that CheckAl reports only the calls below.
    alGetError();
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alSpeedOfSound(kSpeedOfSound);
    return CheckAl("CA3dDevice::Open()");
}

void CA3dDevice::Close()
{
    if (!m_open)
        return;
    // The context outlives us when the music still plays: an open batch would hold
    // back its changes for ever.
    alProcessUpdatesSOFT();
    // Pending updates are flushed before the output is released.
    ReleaseAudioOutput();
    m_open = false;
}

A3dResult CA3dDevice::BeginBatch()
{
    alDeferUpdatesSOFT();
    return CheckAl("CA3dDevice::BeginBatch()");
}

A3dResult CA3dDevice::CommitBatch()
{
    alProcessUpdatesSOFT();
    return CheckAl("CA3dDevice::CommitBatch()");
}

A3dResult CA3dDevice::SetMasterGain(float gain)
{
    m_masterGain = gain;
    return ApplyGains();
}

A3dResult CA3dDevice::SetListener(const float matrix[16])
{
    const float *m = matrix;
    // The position comes from the matrix's translation elements 3, 7 and 11; the stored copy keeps
    // z as given, while OpenAL receives it negated.
    m_listener[0] = m[3];
    m_listener[1] = m[7];
    m_listener[2] = m[11];
    // The at vector comes from elements 2, 6 and 10 and the up vector from 1, 5 and 9, each with z
    // negated as for the position.
    const ALfloat orientation[6] = {m[2], m[6], -m[10], m[1], m[5], -m[9]};
    alListener3f(AL_POSITION, m[3], m[7], -m[11]);
    alListenerfv(AL_ORIENTATION, orientation);
    A3dResult result = CheckAl("CA3dDevice::SetListener()");
    A3dResult gains = ApplyGains();
    // Gains are applied even when the listener call failed; the listener's error takes precedence
    // over a gain error.
    return A3dFailed(result) ? result : gains;
}

A3dResult CA3dDevice::LoadBuffer(const char *file, uint32_t *buffer)
{
    t_wave wave;
    A3dResult result = LoadWave(file, &wave);
    if (A3dFailed(result))
        return result;
    ALuint id = 0;
    alGenBuffers(1, &id);
    result = CheckAl("CA3dDevice::LoadBuffer()");
    if (A3dFailed(result))
        return result;
    // The byte count is the sample count times two, so 22050 samples give 44100 bytes.
    alBufferData(id, AL_FORMAT_MONO16, wave.samples.data(),
                 static_cast<ALsizei>(wave.samples.size() * sizeof(int16_t)), wave.rate);
    result = CheckAl("CA3dDevice::LoadBuffer()");
    if (A3dFailed(result)) {
        // The buffer is deleted on failure, and *buffer is written only on success.
        alDeleteBuffers(1, &id);
        return result;
    }
    *buffer = id;
    return A3D_OK;
}

A3dResult CA3dDevice::DeleteBuffer(uint32_t buffer)
{
    ALuint id = buffer;
    alDeleteBuffers(1, &id);
    return CheckAl("CA3dDevice::DeleteBuffer()");
}

A3dResult CA3dDevice::CreateSource(uint32_t buffer, CA3dSource **source)
{
    ALuint id = 0;
    alGenSources(1, &id);
    A3dResult result = CheckAl("CA3dDevice::CreateSource()");
    if (A3dFailed(result))
        return result;
    alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
    result = CheckAl("CA3dDevice::CreateSource()");
    if (A3dFailed(result)) {
        alDeleteSources(1, &id);
        return result;
    }
    CA3dSource *made = new CA3dSource(this, id);
    // The new source gets its gain at once; if that fails, the object is deleted and *source is
    // left untouched.
    result = made->ApplyGain();
    if (A3dFailed(result)) {
        delete made;
        return result;
    }
    *source = made;
    return A3D_OK;
}

std::list<CA3dSource *>::iterator CA3dDevice::Attach(CA3dSource *source)
{
    // The returned iterator is what Detach takes, so removing an entry needs no search.
    return m_sources.insert(m_sources.end(), source);
}

void CA3dDevice::Detach(std::list<CA3dSource *>::iterator entry)
{
    m_sources.erase(entry);
}

A3dResult CA3dDevice::ApplyGains()
{
    A3dResult first = A3D_OK;
    // Every source is applied even after a failure; the result is the first failure, otherwise the
    // last result, and A3D_OK for an empty list.
    for (CA3dSource *source : m_sources) {
        A3dResult result = source->ApplyGain();
        if (!A3dFailed(first))
            first = result;
    }
    return first;
}

}  // namespace platform
