#pragma once

#include "platform/a3d/a3d_device.h"

#include "COMMON/root_object.h"
#include "COMMON/tglist.h"

#include <cstdint>

// Positional sound effects. Each wave file is loaded once into a cached buffer; every
// sound the game plays is an emitter, a source of its own on that buffer, with its own
// position, distances and levels. One-shot emitters are kept in a list and retired by
// the per-frame update once they have played out. Positions are world coordinates
// (left-handed, y up). Without a sound device everything runs on a silent output.
// A failing sound call writes "%s: %s" with its name ("CSoundSystem::Init():" and so
// on) and ErrorName to the debug output, and the game goes on. Main thread only.

struct t_sound_source;   // a cached wave file
struct t_sound_emitter;  // the handle callers hold

// Creation flags of CreateSoundEmitter.
constexpr int SOUNDFLAG_STREAM = 0x1;   // a large file; accepted, loaded whole all the same
constexpr int SOUNDFLAG_ONESHOT = 0x8;  // retired by Update once played out

class CSoundSystem : public CRootObject {
public:
    CSoundSystem() = default;
    ~CSoundSystem() override;  // runs Done
    CSoundSystem(const CSoundSystem &) = delete;
    CSoundSystem &operator=(const CSoundSystem &) = delete;

    // 1 when sound is ready (on the sound device, or on the silent output when there is
    // none), 0 when no output at all opens.
    virtual int Init();
    // Releases the one-shot emitters left, every cached buffer, then the output.
    // Emitters the caller still holds fall silent and must still be released.
    virtual void Done();

    // The interface's name for a result code; "A3DERROR_UNKNOWN" for the codes this
    // layer does not use.
    virtual const char *ErrorName(int32_t result);

    // The frame bracket: changes between Clear and Flush are heard together. Flush
    // runs Update first. Both return 1.
    virtual int Clear();
    virtual int Flush();

    // Non-zero silences every effect (the music plays on); 0 makes them heard again.
    virtual void Mute(int on);

    // A row-major 4 x 4 matrix: position (m[3], m[7], m[11]), front (m[2], m[6], m[10]),
    // up (m[1], m[5], m[9]). 1, or 0 when the output refused it.
    virtual int SetListener(const float matrix[16]);

    // A one-shot sound: an emitter with flags | SOUNDFLAG_ONESHOT, placed, set, played
    // once. 0 when the file could not be loaded, else 1.
    virtual int PlaySound3D(const char *file, int flags, const float *position, float minDistance,
                            float maxDistance, float gain, float valueA, float valueB);
    // The same without a place: heard at the listener.
    virtual int PlaySound3DEx(const char *file, int flags, float valueA, float valueB);

    // A new emitter on the file's buffer (loaded on first use, through the files layer),
    // stopped, at the origin. Null when the file cannot be loaded.
    virtual t_sound_emitter *CreateSoundEmitter(const char *file, int flags);
    // As CreateSoundEmitter, for a sound without a place: it stays at the listener.
    virtual t_sound_emitter *CreateSoundEmitterEx(const char *file, int flags);
    // Frees the emitter (one-shot or not); its buffer stays cached.
    virtual void ReleaseEmitter(t_sound_emitter *emitter);

    // The emitter operations below take no action on a null emitter and return 0; else
    // they return 1, also when the output refused the change (logged).
    // play non-zero: from the start, looped when loop is non-zero; play 0: stop.
    virtual int PlayEmitter(t_sound_emitter *emitter, int play, int loop);
    virtual int SetEmitterPosition(t_sound_emitter *emitter, const float *xyz);
    // Level 1 up to min, then min / distance, and silence beyond max.
    virtual int SetEmitterDistances(t_sound_emitter *emitter, float minDistance, float maxDistance);
    // Value A is the pitch factor (1 plays the file as it is). Value B is kept and has
    // no audible effect.
    virtual int SetEmitterValueA(t_sound_emitter *emitter, float value);
    virtual int SetEmitterValueB(t_sound_emitter *emitter, float value);
    virtual int SetEmitterGain(t_sound_emitter *emitter, float gain);
    // The playback level, whatever the gain: 1 while the emitter plays (and before its
    // first play), 0 once it has played out or was stopped, and for null.
    virtual float GetEmitterLevel(t_sound_emitter *emitter);

    // The cached buffer of exactly this file name (case matters), or null.
    virtual t_sound_source *FindSource(const char *file);
    // Lowers the use count (raised by every emitter made on it); at 0 frees the buffer
    // and the entry. Returns the new count.
    virtual int ReleaseSource(t_sound_source *source);

    // Releases the one-shot emitters whose level is 0.005 or below (those that have
    // played out or were stopped), at most 512 a call.
    virtual void Update();

private:
    // Logs the operation's line when the result is a failure.
    bool Failed(const char *operation, int32_t result);
    void FreeSource(t_sound_source *source);

    platform::CA3dDevice m_device;  // the output, the listener and the batching
    TGList<t_sound_source *> m_sources;
    TGList<t_sound_emitter *> m_oneShots;
};
