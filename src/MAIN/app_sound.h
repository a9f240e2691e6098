#pragma once

#include "COMMON/tglist.h"

class CGameClock;
class CMusicPlayer;
class CSoundSystem;
struct t_config;
struct t_sound_emitter;

// The application's sound and music services: thin wrappers that do nothing (and
// answer 0) while there is no sound system or no music player, so that every caller
// calls them unconditionally; the table of interface and game sounds; the music
// tracks played in turn. Main thread only.
class CAppSound {
public:
    static constexpr int kTableSounds = 13;
    static constexpr int kMusicTracks = 7;

    // The configuration says whether music is wanted and whether sound effects are;
    // sounds-off and music-off start from it. Becomes the one program-wide instance
    // that the music player's end-of-track callback reaches.
    CAppSound(const t_config &config, CGameClock &clock);
    ~CAppSound();  // releases the table's emitters
    CAppSound(const CAppSound &) = delete;
    CAppSound &operator=(const CAppSound &) = delete;

    // The objects start-up made (either may be null); the owner deletes them after
    // StopAllSounds.
    void SetSoundSystem(CSoundSystem *sound) { m_sound = sound; }
    void SetMusicPlayer(CMusicPlayer *music) { m_music = music; }
    CSoundSystem *GetSoundSystem() const { return m_sound; }
    CMusicPlayer *GetMusicPlayer() const { return m_music; }
    bool SoundAvailable() const { return m_sound != nullptr; }
    bool MusicAvailable() const { return m_music != nullptr; }
    bool SoundsOff() const { return m_soundsOff; }
    bool MusicOff() const { return m_musicOff; }
    // Sounds-off and music-off from the configuration, as at construction; start-up
    // calls it once the stored configuration is read.
    void ApplyConfiguration();
    // Whether the configuration wants effects at all (`sounds` or `sound_device`).
    bool SoundsConfigured() const;

    // An emitter on the wave file (extended: one without a place); streamed when the
    // file is larger than 200000 bytes. 0 without sound or when the file does not open.
    t_sound_emitter *CreateSound(const char *file, int extended);
    void ReleaseSound(t_sound_emitter *emitter);
    void SetSoundPosition(t_sound_emitter *emitter, const float position[3]);
    void SetSoundDistances(t_sound_emitter *emitter, float minimum, float maximum);
    void SetSoundParam(t_sound_emitter *emitter, float value);
    void SetSoundGain(t_sound_emitter *emitter, float gain);
    // A one-shot positional sound.
    int PlaySound3D(const char *file, const float position[3], float minimum, float maximum, float gain,
                    float valueA, float valueB);
    // Plays once, looped, or (play 0) stops.
    int PlaySound(t_sound_emitter *emitter, int play, int loop);

    // Releases the table, then loads the 13 table sounds in order; a file that cannot be
    // loaded is reported by name and is an assertion failure. Nothing without sound.
    void LoadSoundTable();
    // Releases every emitter of the table.
    void StopAllSounds();
    // The file of table sound index (0 to 12, assertion otherwise).
    static const char *TableFile(int index);
    // Table sound index (0 to 12), or 0 when it is not loaded.
    t_sound_emitter *GetTableSound(int index);

    // With music wanted and a player: stops it and, with a file, plays that file at
    // volume -1500, the time spent opening it taken out of game time.
    void PlayMusic(const char *file);
    // 1 stops the player, 0 runs it again.
    void SetMusicPaused(int pause);
    // Unless music is off: plays the next of the seven tracks in turn.
    void NextMusicTrack();
    // With a player and music on: the menu track.
    void PlayMenuMusic();
    // F2 and the options menu: with a player, pauses or resumes the music and flips
    // music-off. 1 when it acted.
    int ToggleMusic();
    // F3 and the options menu: with effects configured and a sound system, mutes or
    // unmutes the effects and flips sounds-off. 1 when it acted.
    int ToggleSounds();

    // The music player's end-of-track callback: the track plays again from its start,
    // the time spent rewinding taken out of game time.
    static void MusicEndCallback();

private:
    void MusicEnded();

    const t_config &m_config;
    CGameClock &m_clock;
    CSoundSystem *m_sound = nullptr;
    CMusicPlayer *m_music = nullptr;
    bool m_soundsOff = false;
    bool m_musicOff = false;
    int m_track = 0;
    TGList<t_sound_emitter *> m_table;
};
