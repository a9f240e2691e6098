/*
 * Wraps the sound system and music player that the owner hands in, checking each one for null on
 * every call so that the program runs silently without them. The configuration sets the sounds-off
 * and music-off flags, and the toggles flip those flags without writing back to the configuration.
 * A list holds the emitters for the fixed table of game and interface sounds: LoadSoundTable
 * builds it, and StopAllSounds releases it, which LoadSoundTable and the destructor both call
 * first. The music player's end-of-track callback reaches the object through a file-level instance
 * pointer that the constructor sets and the destructor clears.
 */
#include "MAIN/app_sound.h"

#include "MAIN/game_clock.h"

#include "COMMON/config_record.h"
#include "COMMON/file_utils.h"
#include "SOUND/music_player.h"
#include "SOUND/sound_system.h"
#include "platform/win/files.h"

#include <cstdio>

namespace {

constexpr int kStreamAbove = 200000;  // bytes; larger files are streamed
constexpr int kOneShotFlags = 3;
constexpr long kMusicVolume = -1500;   // hundredths of a decibel

// The order matches the table indices used by TableFile and GetTableSound: index 11 is the button
// click.
const char *const kTableFiles[CAppSound::kTableSounds] = {
    "DATA\\SOUNDS\\GAME\\repulse.wav",
    "DATA\\SOUNDS\\GAME\\action_success.wav",
    "DATA\\SOUNDS\\GAME\\train_derailed.wav",
    "DATA\\SOUNDS\\GAME\\train_derailed_stones.wav",
    "DATA\\SOUNDS\\GAME\\train_saved.wav",
    "DATA\\SOUNDS\\GAME\\train_explode.wav",
    "DATA\\SOUNDS\\GAME\\teleport_success.wav",
    "DATA\\SOUNDS\\GAME\\teleport_not_success.wav",
    "DATA\\SOUNDS\\GAME\\bridge_destroyed.wav",
    "DATA\\SOUNDS\\GAME\\train_derailed_water.wav",
    "DATA\\SOUNDS\\GAME\\bad_point_switch.wav",
    "DATA\\SOUNDS\\UI\\button_click.wav",
    "DATA\\SOUNDS\\UI\\menu_click.wav",
};

// NextMusicTrack cycles through these in order; music7 is not in the cycle, as PlayMenuMusic plays
// it.
const char *const kMusicFiles[CAppSound::kMusicTracks] = {
    "DATA\\SOUNDS\\MUSIC\\music1.wma", "DATA\\SOUNDS\\MUSIC\\music2.wma", "DATA\\SOUNDS\\MUSIC\\music3.wma",
    "DATA\\SOUNDS\\MUSIC\\music4.wma", "DATA\\SOUNDS\\MUSIC\\music5.wma", "DATA\\SOUNDS\\MUSIC\\music6.wma",
    "DATA\\SOUNDS\\MUSIC\\music8.wma",
};

const char kMenuMusic[] = "DATA\\SOUNDS\\MUSIC\\music7.wma";

// Lets the static MusicEndCallback, which takes no object, reach an object.
CAppSound *s_instance = nullptr;

// The file's size in bytes, or -1 when it does not open.
int MeasureFile(const char *file)
{
    FILE *stream = platform::OpenFile(file, "rb");
    if (!stream)
        return -1;
    const int length = FileLength(stream);
    std::fclose(stream);
    return length;
}

}  // namespace

CAppSound::CAppSound(const t_config &config, CGameClock &clock)
    : m_config(config), m_clock(clock)
{
    ApplyConfiguration();
    // A later instance replaces this one in the pointer; the destructor clears it only while it
    // still points at itself, so destroying an older instance leaves the newer one reachable.
    s_instance = this;
}

CAppSound::~CAppSound()
{
    StopAllSounds();
    if (s_instance == this)
        s_instance = nullptr;
}

void CAppSound::ApplyConfiguration()
{
    m_soundsOff = m_config.sounds == 0;
    m_musicOff = m_config.music == 0;
}

bool CAppSound::SoundsConfigured() const
{
    return m_config.sounds || m_config.sound_device;
}

t_sound_emitter *CAppSound::CreateSound(const char *file, int extended)
{
    if (!m_sound)
        return nullptr;
    const int length = MeasureFile(file);
    if (length < 0)
        return nullptr;
    // A file of exactly 200000 bytes is still loaded whole; one of 200001 bytes is streamed.
    const int flags = length > kStreamAbove ? SOUNDFLAG_STREAM : 0;
    return extended ? m_sound->CreateSoundEmitterEx(file, flags) : m_sound->CreateSoundEmitter(file, flags);
}

void CAppSound::ReleaseSound(t_sound_emitter *emitter)
{
    if (m_sound && emitter)
        m_sound->ReleaseEmitter(emitter);
}

void CAppSound::SetSoundPosition(t_sound_emitter *emitter, const float position[3])
{
    if (m_sound)
        m_sound->SetEmitterPosition(emitter, position);
}

void CAppSound::SetSoundDistances(t_sound_emitter *emitter, float minimum, float maximum)
{
    if (m_sound)
        m_sound->SetEmitterDistances(emitter, minimum, maximum);
}

void CAppSound::SetSoundParam(t_sound_emitter *emitter, float value)
{
    if (m_sound)
        m_sound->SetEmitterValueB(emitter, value);
}

void CAppSound::SetSoundGain(t_sound_emitter *emitter, float gain)
{
    if (m_sound)
        m_sound->SetEmitterGain(emitter, gain);
}

int CAppSound::PlaySound3D(const char *file, const float position[3], float minimum, float maximum, float gain,
                           float valueA, float valueB)
{
    if (!m_sound)
        return 0;
    return m_sound->PlaySound3D(file, kOneShotFlags, position, minimum, maximum, gain, valueA, valueB);
}

int CAppSound::PlaySound(t_sound_emitter *emitter, int play, int loop)
{
    return m_sound ? m_sound->PlayEmitter(emitter, play, loop) : 0;
}

void CAppSound::LoadSoundTable()
{
    StopAllSounds();
    if (!m_sound)
        return;
    // Emitters are appended in table order, so a list position equals the table index that
    // GetTableSound counts to.
    for (const char *file : kTableFiles) {
        t_sound_emitter *emitter = CreateSound(file, 0);
        if (!emitter) {
            ErrorBox("Cannot load sound \"%s\"", file);
            ASSERT(false);
        }
        m_table.add_tail(emitter);
    }
}

void CAppSound::StopAllSounds()
{
    m_table.to_head();
    // The count is read once and the cursor walks from the head, releasing each emitter before
    // delete_all empties the list; ReleaseSound skips null entries.
    for (int i = m_table.num(); i > 0; --i) {
        ReleaseSound(m_table.copy_item());
        m_table.succ();
    }
    m_table.delete_all();
}

const char *CAppSound::TableFile(int index)
{
    ASSERT(index >= 0 && index < kTableSounds);
    return kTableFiles[index];
}

t_sound_emitter *CAppSound::GetTableSound(int index)
{
    // The bound is the loaded count rather than 13, so before LoadSoundTable, or without a sound
    // system, every index gives null.
    if (index < 0 || index >= m_table.num())
        return nullptr;
    m_table.to_head();
    // Walks the list's own cursor, which StopAllSounds moves back to the head before its use.
    for (int i = 0; i < index; ++i)
        m_table.succ();
    return m_table.copy_item();
}

void CAppSound::PlayMusic(const char *file)
{
    // Checks the configuration's music setting, not the music-off flag; NextMusicTrack and
    // PlayMenuMusic check music-off themselves.
    if (!m_config.music || !m_music)
        return;
    m_music->Stop();
    if (!file)
        return;
    // The raw clock is read before opening the file, so the time Play and SetVolume take is
    // removed from game time.
    const double start = m_clock.RawTime();
    m_music->Play(file);
    m_music->SetVolume(kMusicVolume);
    m_clock.ExcludeSince(start);
}

void CAppSound::SetMusicPaused(int pause)
{
    if (!m_music)
        return;
    if (pause)
        m_music->Stop();
    else
        m_music->Run();
}

void CAppSound::NextMusicTrack()
{
    if (m_musicOff)
        return;
    PlayMusic(kMusicFiles[m_track]);
    // The index advances after playing: with m_track at 6 the seventh track plays and the index
    // wraps to 0.
    m_track = (m_track + 1) % kMusicTracks;
}

void CAppSound::PlayMenuMusic()
{
    if (m_music && !m_musicOff)
        PlayMusic(kMenuMusic);
}

int CAppSound::ToggleMusic()
{
    if (!m_music)
        return 0;
    // The pause follows the flag before it flips: with music on, SetMusicPaused(1) stops the
    // player, then music-off becomes true.
    SetMusicPaused(!m_musicOff);
    m_musicOff = !m_musicOff;
    return 1;
}

int CAppSound::ToggleSounds()
{
    if (!SoundsConfigured() || !m_sound)
        return 0;
    // Mutes while sounds are on, unmutes while they are off, then flips the flag to match.
    m_sound->Mute(!m_soundsOff);
    m_soundsOff = !m_soundsOff;
    return 1;
}

void CAppSound::MusicEndCallback()
{
    // Does nothing when no instance exists, such as after the last instance's destructor has run.
    if (s_instance)
        s_instance->MusicEnded();
}

void CAppSound::MusicEnded()
{
    if (!m_music)
        return;
    const double start = m_clock.RawTime();
    // The same raw-time bracket as in PlayMusic keeps the rewind out of game time.
    m_music->Rewind();
    m_clock.ExcludeSince(start);
}
