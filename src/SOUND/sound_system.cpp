/*
 * Implements CSoundSystem over a platform::CA3dDevice. Wave files are cached as t_sound_source
 * entries in m_sources, each holding a device buffer, and every emitter owns a CA3dSource made on
 * one of those buffers. Emitters made with SOUNDFLAG_ONESHOT are also linked into m_oneShots;
 * Update, run by Flush, frees those that no longer report as playing. Failed logs device errors
 * and swallows them, so most setters return 1 whatever the device answered.
 */
#include "SOUND/sound_system.h"

#include "platform/a3d/a3d_source.h"

#include <string>

using platform::A3dResult;
using platform::CA3dSource;

struct t_sound_source {
    std::string name;
    int32_t use_count;  // emitters made on it, less ReleaseSource calls
    uint32_t buffer;
    // The entry's own node in m_sources, so FreeSource can unlink it without searching.
    t_list_node<t_sound_source *> *node;
};

struct t_sound_emitter {
    CA3dSource *source;
    t_list_node<t_sound_emitter *> *node;  // in the one-shot list, or null
    // Only stored by SetEmitterValueB; nothing here reads it.
    float value_b;
};

namespace {

// GetEmitterLevel returns only 0 or 1, so this threshold retires exactly the emitters at 0.
constexpr float kRetireLevel = 0.005f;
// The level of an emitter that is still playing. It is the playback's level, not the
// gain: a one-shot set as quiet as 0.005 or below still plays to its end.
constexpr float kPlayingLevel = 1.0f;
// Bounds the stack array in Update: with 600 played out, 512 are freed this call and the other 88
// on the next.
constexpr int kMaxRetiredPerUpdate = 512;

// Row-major identity: the listener at the origin, facing (0, 0, 1) with up (0, 1, 0).
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace

CSoundSystem::~CSoundSystem()
{
    Done();
}

bool CSoundSystem::Failed(const char *operation, int32_t result)
{
    if (!platform::A3dFailed(result))
        return false;
    DebugLog("%s: %s", operation, ErrorName(result));
    return true;
}

int CSoundSystem::Init()
{
    // When the device does not open, no listener is set and Init reports 0.
    if (Failed("CSoundSystem::Init():", m_device.Open()))
        return 0;
    DebugLog("%s", "Aureal 3D sound system initialized.");
    SetListener(kIdentity);
    return 1;
}

void CSoundSystem::Done()
{
    // Each pass takes the head, because ReleaseEmitter unlinks it. One-shot sources go before the
    // buffers they play, and the buffers are freed whatever their use counts.
    while (m_oneShots.num() > 0) {
        m_oneShots.to_head();
        ReleaseEmitter(m_oneShots.copy_item());
    }
    while (m_sources.num() > 0) {
        m_sources.to_head();
        FreeSource(m_sources.copy_item());
    }
    m_device.Close();
}

const char *CSoundSystem::ErrorName(int32_t result)
{
    switch (result) {
    case platform::A3DERROR_MEMORY_ALLOCATION:
        return "A3DERROR_MEMORY_ALLOCATION";
    case platform::A3DERROR_FAILED_FILE_OPEN:
        return "A3DERROR_FAILED_FILE_OPEN";
    default:
        return "A3DERROR_UNKNOWN";
    }
}

int CSoundSystem::Clear()
{
    // A failure to begin the batch is only logged.
    Failed("CSoundSystem::Clear():", m_device.BeginBatch());
    return 1;
}

int CSoundSystem::Flush()
{
    // Played-out one-shots are freed before each commit, so the list is kept short frame by frame.
    Update();
    Failed("CSoundSystem::Flush():", m_device.CommitBatch());
    return 1;
}

void CSoundSystem::Mute(int on)
{
    Failed("CSoundSystem::Mute():", m_device.SetMasterGain(on ? 0.0f : 1.0f));
}

int CSoundSystem::SetListener(const float matrix[16])
{
    return Failed("CSoundSystem::SetListener():", m_device.SetListener(matrix)) ? 0 : 1;
}

int CSoundSystem::PlaySound3D(const char *file, int flags, const float *position, float minDistance,
                              float maxDistance, float gain, float valueA, float valueB)
{
    // The handle is not returned to the caller; only Update or Done frees this emitter.
    t_sound_emitter *emitter = CreateSoundEmitter(file, flags | SOUNDFLAG_ONESHOT);
    if (!emitter)
        return 0;
    SetEmitterPosition(emitter, position);
    SetEmitterDistances(emitter, minDistance, maxDistance);
    SetEmitterValueA(emitter, valueA);
    SetEmitterValueB(emitter, valueB);
    PlayEmitter(emitter, 1, 0);
    SetEmitterGain(emitter, gain);
    return 1;
}

int CSoundSystem::PlaySound3DEx(const char *file, int flags, float valueA, float valueB)
{
    t_sound_emitter *emitter = CreateSoundEmitterEx(file, flags | SOUNDFLAG_ONESHOT);
    if (!emitter)
        return 0;
    SetEmitterValueA(emitter, valueA);
    SetEmitterValueB(emitter, valueB);
    PlayEmitter(emitter, 1, 0);
    return 1;
}

t_sound_emitter *CSoundSystem::CreateSoundEmitter(const char *file, int flags)
{
    const char *operation = "CSoundSystem::CreateSoundEmitter():";
    t_sound_source *cached = FindSource(file);
    if (!cached) {
        uint32_t buffer = 0;
        if (Failed(operation, m_device.LoadBuffer(file, &buffer)))
            return nullptr;
        // A new entry starts with a use count of 0, and its node is stored once it has been added.
        cached = new t_sound_source{file, 0, buffer, nullptr};
        cached->node = m_sources.add_tail(cached);
    }
    CA3dSource *source = nullptr;
    // When CreateSource fails, a buffer just loaded stays cached with a count of 0.
    if (Failed(operation, m_device.CreateSource(cached->buffer, &source)))
        return nullptr;
    ++cached->use_count;
    t_sound_emitter *emitter = new t_sound_emitter{source, nullptr, 0.0f};
    if (flags & SOUNDFLAG_ONESHOT)
        emitter->node = m_oneShots.add_tail(emitter);
    return emitter;
}

t_sound_emitter *CSoundSystem::CreateSoundEmitterEx(const char *file, int flags)
{
    t_sound_emitter *emitter = CreateSoundEmitter(file, flags);
    if (emitter)
        Failed("CSoundSystem::CreateSoundEmitterEx():", emitter->source->SetHeadRelative());
    return emitter;
}

void CSoundSystem::ReleaseEmitter(t_sound_emitter *emitter)
{
    if (!emitter)
        return;
    // The source is deleted first; the node is unlinked only for one-shots, whose node is not
    // null.
    delete emitter->source;
    if (emitter->node)
        m_oneShots.delete_node(emitter->node);
    delete emitter;
}

int CSoundSystem::PlayEmitter(t_sound_emitter *emitter, int play, int loop)
{
    if (!emitter)
        return 0;
    A3dResult result = play ? emitter->source->Play(loop != 0) : emitter->source->Stop();
    Failed("CSoundSystem::PlayEmitter():", result);
    return 1;
}

int CSoundSystem::SetEmitterPosition(t_sound_emitter *emitter, const float *xyz)
{
    if (!emitter)
        return 0;
    Failed("CSoundSystem::SetEmitterPosition():", emitter->source->SetPosition(xyz));
    return 1;
}

int CSoundSystem::SetEmitterDistances(t_sound_emitter *emitter, float minDistance, float maxDistance)
{
    if (!emitter)
        return 0;
    Failed("CSoundSystem::SetEmitterDistances():", emitter->source->SetDistances(minDistance, maxDistance));
    return 1;
}

int CSoundSystem::SetEmitterValueA(t_sound_emitter *emitter, float value)
{
    if (!emitter)
        return 0;
    Failed("CSoundSystem::SetEmitterValueA():", emitter->source->SetPitch(value));
    return 1;
}

int CSoundSystem::SetEmitterValueB(t_sound_emitter *emitter, float value)
{
    if (!emitter)
        return 0;
    emitter->value_b = value;
    return 1;
}

int CSoundSystem::SetEmitterGain(t_sound_emitter *emitter, float gain)
{
    if (!emitter)
        return 0;
    Failed("CSoundSystem::SetEmitterGain():", emitter->source->SetGain(gain));
    return 1;
}

float CSoundSystem::GetEmitterLevel(t_sound_emitter *emitter)
{
    // 1 for as long as the source has not stopped, which includes before its first play.
    return emitter && !emitter->source->HasStopped() ? kPlayingLevel : 0.0f;
}

t_sound_source *CSoundSystem::FindSource(const char *file)
{
    t_sound_source *found = nullptr;
    m_sources.push_state();
    m_sources.to_head();
    // The walk is bounded by num() and ends at the first match. std::string == compares the whole
    // name, so case counts.
    for (int i = m_sources.num(); i > 0 && !found; --i) {
        t_sound_source *source = m_sources.copy_item();
        m_sources.succ();
        if (source->name == file)
            found = source;
    }
    m_sources.pop_state();
    return found;
}

int CSoundSystem::ReleaseSource(t_sound_source *source)
{
    // A count that falls from 1 to 0 frees the entry and returns 0. A count already at 0 or below
    // also frees it.
    int count = --source->use_count;
    if (count <= 0)
        FreeSource(source);
    return count;
}

void CSoundSystem::FreeSource(t_sound_source *source)
{
    Failed("CSoundSystem::ReleaseSource():", m_device.DeleteBuffer(source->buffer));
    m_sources.delete_node(source->node);
    delete source;
}

void CSoundSystem::Update()
{
    // Emitters are collected first and released after the walk, because ReleaseEmitter deletes
    // nodes from the list being walked.
    t_sound_emitter *retired[kMaxRetiredPerUpdate];
    int count = 0;
    m_oneShots.push_state();
    m_oneShots.to_head();
    for (int i = m_oneShots.num(); i > 0 && count < kMaxRetiredPerUpdate; --i) {
        t_sound_emitter *emitter = m_oneShots.copy_item();
        m_oneShots.succ();
        if (GetEmitterLevel(emitter) <= kRetireLevel)
            retired[count++] = emitter;
    }
    m_oneShots.pop_state();
    for (int i = 0; i < count; ++i)
        ReleaseEmitter(retired[i]);
}
