/*
 * A sound system and a music player that make no sound and keep every request in public vectors
 * for the test to read. Each emitter request stores its file, its flags and whether the Ex form
 * was used, then returns a dummy handle taken from the count of requests so far. Play, value and
 * 3D calls are logged as strings and all report success with 1. The music player logs play, run,
 * stop, rewind and volume in call order.
 */
#pragma once

#include "SOUND/music_player.h"
#include "SOUND/sound_system.h"

#include <string>
#include <vector>

// A sound system that makes no sound: it writes down the emitters asked for (each a
// distinct dummy handle) and the calls made on them.
class CRecordingSoundSystem : public CSoundSystem {
public:
    struct t_created {
        std::string file;
        int flags;
        // True only for requests made through CreateSoundEmitterEx.
        bool extended;
    };

    t_sound_emitter *CreateSoundEmitter(const char *file, int flags) override { return Create(file, flags, false); }
    t_sound_emitter *CreateSoundEmitterEx(const char *file, int flags) override { return Create(file, flags, true); }
    // A released emitter is only logged here; its entry stays in created.
    void ReleaseEmitter(t_sound_emitter *emitter) override { released.push_back(emitter); }
    void Mute(int on) override { mutes.push_back(on); }
    int PlayEmitter(t_sound_emitter *, int play, int loop) override
    {
        calls.push_back("play " + std::to_string(play) + " " + std::to_string(loop));
        return 1;
    }
    int SetEmitterValueB(t_sound_emitter *, float value) override
    {
        // std::to_string prints a float with six decimals, so a value of 0.5 is logged as "valueB
        // 0.500000".
        calls.push_back("valueB " + std::to_string(value));
        return 1;
    }
    int PlaySound3D(const char *file, int flags, const float *, float, float, float, float, float) override
    {
        calls.push_back("3d " + std::string(file) + " " + std::to_string(flags));
        return 1;
    }

    std::vector<t_created> created;
    std::vector<t_sound_emitter *> released;
    std::vector<int> mutes;
    std::vector<std::string> calls;

private:
    t_sound_emitter *Create(const char *file, int flags, bool extended)
    {
        created.push_back({file, flags, extended});
        // The size is read after the push, so the first emitter is handle 1 and the second is
        // handle 2; a handle is never null, and handle n is created[n - 1].
        return reinterpret_cast<t_sound_emitter *>(static_cast<uintptr_t>(created.size()));
    }
};

// A music player that plays nothing and writes down what it is asked.
class CRecordingMusicPlayer : public CMusicPlayer {
public:
    CRecordingMusicPlayer() : CMusicPlayer(nullptr) {}
    int Play(const char *file) override
    {
        calls.push_back(std::string("play ") + file);
        return 1;
    }
    int Run() override
    {
        calls.push_back("run");
        return 1;
    }
    int Stop() override
    {
        calls.push_back("stop");
        return 1;
    }
    int Rewind() override
    {
        calls.push_back("rewind");
        return 1;
    }
    int SetVolume(long volume) override
    {
        calls.push_back("volume " + std::to_string(volume));
        return 1;
    }

    std::vector<std::string> calls;
};
