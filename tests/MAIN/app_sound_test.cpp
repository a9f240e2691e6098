/*
 * Tests CAppSound against a recording sound system and music player. It uses the configuration
 * defaults and a CGameClock read from m_raw. The fixture makes a temporary folder current, so
 * files written there with forward slashes are the same files CAppSound opens with backslashes,
 * even in another letter case. The cases cover running without sound, the streaming size limit,
 * and the 13-entry table loaded in order and released on reload and stop. They also cover the
 * fatal exit when a table file is absent, track rotation and the music toggle, music disabled by
 * configuration, music delays kept out of game time, and muting effects.
 */
#include "MAIN/app_sound.h"
#include "MAIN/game_clock.h"

#include "COMMON/config_record.h"
#include "recording_sound.h"
#include "scoped_directory.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The table in load order. Each created sound's file is compared with its entry after slashes are
// turned into backslashes.
const char *const kTable[13] = {
    "DATA/SOUNDS/GAME/repulse.wav", "DATA/SOUNDS/GAME/action_success.wav", "DATA/SOUNDS/GAME/train_derailed.wav",
    "DATA/SOUNDS/GAME/train_derailed_stones.wav", "DATA/SOUNDS/GAME/train_saved.wav",
    "DATA/SOUNDS/GAME/train_explode.wav", "DATA/SOUNDS/GAME/teleport_success.wav",
    "DATA/SOUNDS/GAME/teleport_not_success.wav", "DATA/SOUNDS/GAME/bridge_destroyed.wav",
    "DATA/SOUNDS/GAME/train_derailed_water.wav", "DATA/SOUNDS/GAME/bad_point_switch.wav",
    "DATA/SOUNDS/UI/button_click.wav", "DATA/SOUNDS/UI/menu_click.wav",
};

class AppSound : public ::testing::Test {
protected:
    // The clock reads m_raw through the lambda, so tests move time by changing m_raw, which starts
    // at 10.
    AppSound() : m_clock([this] { return m_raw; }), m_directory(m_folder.Path())
    {
        SetGameDefaults(m_config);
    }

    void WriteTable()
    {
        for (const char *file : kTable)
            m_folder.Write(file, "RIFF");
    }

    double m_raw = 10.0;
    t_config m_config;
    CGameClock m_clock;
    TempFolder m_folder;
    ScopedDirectory m_directory;
    CRecordingSoundSystem m_sound;
};

// Without a sound system ("nosound") every wrapper answers 0 and no file is opened:
// the table files do not even exist here.
TEST_F(AppSound, WithoutSoundEveryWrapperAnswersZero)
{
    CAppSound sound(m_config, m_clock);
    sound.LoadSoundTable();
    // No sound system has been set, so every wrapper below runs without one.
    EXPECT_EQ(sound.CreateSound("DATA\\SOUNDS\\GAME\\repulse.wav", 0), nullptr);
    const float place[3] = {1, 2, 3};
    EXPECT_EQ(sound.PlaySound3D("x.wav", place, 1, 2, 1, 1, 1), 0);
    EXPECT_EQ(sound.PlaySound(nullptr, 1, 1), 0);
    EXPECT_EQ(sound.ToggleSounds(), 0);
    EXPECT_EQ(sound.ToggleMusic(), 0);
    sound.NextMusicTrack();
    sound.PlayMenuMusic();
    EXPECT_EQ(sound.GetTableSound(0), nullptr);
}

TEST_F(AppSound, LargerFilesThan200000BytesAreStreamed)
{
    // 200001 bytes is one byte over the limit, so that file streams; exactly 200000 does not.
    m_folder.Write("DATA/SOUNDS/big.wav", std::string(200001, 'x'));
    m_folder.Write("DATA/SOUNDS/small.wav", std::string(200000, 'x'));
    CAppSound sound(m_config, m_clock);
    sound.SetSoundSystem(&m_sound);
    EXPECT_NE(sound.CreateSound("DATA\\SOUNDS\\big.wav", 0), nullptr);
    // Backslashes and lower case still find the file written as DATA/SOUNDS/small.wav.
    EXPECT_NE(sound.CreateSound("data\\sounds\\SMALL.wav", 1), nullptr);
    EXPECT_EQ(sound.CreateSound("DATA\\SOUNDS\\missing.wav", 0), nullptr);
    ASSERT_EQ(m_sound.created.size(), 2u);
    // Streaming sets only SOUNDFLAG_STREAM. The second argument to CreateSound shows up as
    // extended: false for 0, true for 1.
    EXPECT_EQ(m_sound.created[0].flags, SOUNDFLAG_STREAM);
    EXPECT_FALSE(m_sound.created[0].extended);
    EXPECT_EQ(m_sound.created[1].flags, 0);
    EXPECT_TRUE(m_sound.created[1].extended);
}

TEST_F(AppSound, TableLoadsInOrderAndIsReleasedOnStop)
{
    WriteTable();
    CAppSound sound(m_config, m_clock);
    sound.SetSoundSystem(&m_sound);
    sound.LoadSoundTable();
    ASSERT_EQ(m_sound.created.size(), 13u);
    for (int i = 0; i < 13; ++i) {
        std::string expected = kTable[i];
        for (char &c : expected)
            c = c == '/' ? '\\' : c;
        EXPECT_EQ(m_sound.created[i].file, expected);
    }
    // The double hands out handles counting from 1 in creation order, so entry 12 holds 13.
    EXPECT_EQ(sound.GetTableSound(12), reinterpret_cast<t_sound_emitter *>(13));
    sound.LoadSoundTable();  // a reload releases the first table
    EXPECT_EQ(m_sound.released.size(), 13u);
    sound.StopAllSounds();
    // StopAllSounds releases the second table's 13 sounds, for 26 in all, and empties the table.
    EXPECT_EQ(m_sound.released.size(), 26u);
    EXPECT_EQ(sound.GetTableSound(0), nullptr);
}

TEST_F(AppSound, MissingTableSoundIsNamedThenFatal)
{
    WriteTable();
    // The path is relative to the temporary folder made current by m_directory.
    std::remove("DATA/SOUNDS/UI/menu_click.wav");
    CAppSound sound(m_config, m_clock);
    sound.SetSoundSystem(&m_sound);
    // The message names the file in backslash form. Each backslash is escaped twice: once for C++
    // and once for the pattern.
    EXPECT_EXIT(sound.LoadSoundTable(), ::testing::ExitedWithCode(255),
                "Cannot load sound \"DATA\\\\SOUNDS\\\\UI\\\\menu_click.wav\"");
}

// F4 seven times from the start plays music1 to music6, music8, then music1 again; with
// music switched off (F2) F4 does nothing.
TEST_F(AppSound, TracksPlayInTurnUntilMusicIsSwitchedOff)
{
    CRecordingMusicPlayer music;
    CAppSound sound(m_config, m_clock);
    sound.SetMusicPlayer(&music);
    std::vector<std::string> played;
    // Each call stops the player, plays the next track and sets volume -1500. The seventh call
    // skips music7 and plays music8; the eighth wraps back to music1.
    for (int i = 0; i < 8; ++i) {
        music.calls.clear();
        sound.NextMusicTrack();
        ASSERT_EQ(music.calls.size(), 3u);
        EXPECT_EQ(music.calls[0], "stop");
        EXPECT_EQ(music.calls[2], "volume -1500");
        played.push_back(music.calls[1]);
    }
    const std::vector<std::string> expected = {
        "play DATA\\SOUNDS\\MUSIC\\music1.wma", "play DATA\\SOUNDS\\MUSIC\\music2.wma",
        "play DATA\\SOUNDS\\MUSIC\\music3.wma", "play DATA\\SOUNDS\\MUSIC\\music4.wma",
        "play DATA\\SOUNDS\\MUSIC\\music5.wma", "play DATA\\SOUNDS\\MUSIC\\music6.wma",
        "play DATA\\SOUNDS\\MUSIC\\music8.wma", "play DATA\\SOUNDS\\MUSIC\\music1.wma",
    };
    EXPECT_EQ(played, expected);

    music.calls.clear();
    // Turning music off only stops the player; NextMusicTrack and PlayMenuMusic then add no calls.
    EXPECT_EQ(sound.ToggleMusic(), 1);
    EXPECT_TRUE(sound.MusicOff());
    EXPECT_EQ(music.calls, std::vector<std::string>{"stop"});
    sound.NextMusicTrack();
    sound.PlayMenuMusic();
    EXPECT_EQ(music.calls.size(), 1u);
    // Turning music back on sends "run", and the menu music plays again, ending with the volume
    // call.
    EXPECT_EQ(sound.ToggleMusic(), 1);
    EXPECT_EQ(music.calls.back(), "run");
    sound.PlayMenuMusic();
    EXPECT_EQ(music.calls.back(), "volume -1500");
}

TEST_F(AppSound, MusicNotWantedByTheConfigurationNeverPlays)
{
    // With music = 0, MusicOff is true from the start and PlayMusic never reaches the player.
    m_config.music = 0;
    CRecordingMusicPlayer music;
    CAppSound sound(m_config, m_clock);
    sound.SetMusicPlayer(&music);
    EXPECT_TRUE(sound.MusicOff());
    sound.PlayMusic("DATA\\SOUNDS\\MUSIC\\music7.wma");
    EXPECT_TRUE(music.calls.empty());
}

// Opening a track and rewinding at its end take time that game time must not count.
TEST_F(AppSound, MusicTimeIsTakenOutOfGameTime)
{
    // A player that moves m_raw itself: Play costs 2 raw seconds and Rewind costs 0.5.
    struct CSlowMusic : CRecordingMusicPlayer {
        double *raw;
        int Play(const char *file) override
        {
            *raw += 2.0;
            return CRecordingMusicPlayer::Play(file);
        }
        int Rewind() override
        {
            *raw += 0.5;
            return CRecordingMusicPlayer::Rewind();
        }
    } music;
    music.raw = &m_raw;
    CAppSound sound(m_config, m_clock);
    sound.SetMusicPlayer(&music);
    EXPECT_FLOAT_EQ(m_clock.GameTime(), 10.0f);
    sound.PlayMenuMusic();
    // Game time stays at 10 after the 2-second Play.
    EXPECT_FLOAT_EQ(m_clock.GameTime(), 10.0f);
    // Called without an object, yet it rewinds the player set on this CAppSound, and the extra 0.5
    // second is also kept out of game time.
    CAppSound::MusicEndCallback();
    EXPECT_EQ(music.calls.back(), "rewind");
    EXPECT_FLOAT_EQ(m_clock.GameTime(), 10.0f);
    m_raw += 1.0;
    // An ordinary second of raw time still advances game time, from 10 to 11.
    EXPECT_FLOAT_EQ(m_clock.GameTime(), 11.0f);
}

TEST_F(AppSound, SoundsToggleMutesTheEffects)
{
    CAppSound sound(m_config, m_clock);
    sound.SetSoundSystem(&m_sound);
    // The first toggle returns 1 and mutes; the second returns 1 and unmutes, giving mutes of 1
    // then 0. With sounds and the sound device off in the configuration, the toggle returns 0.
    EXPECT_EQ(sound.ToggleSounds(), 1);
    EXPECT_TRUE(sound.SoundsOff());
    EXPECT_EQ(sound.ToggleSounds(), 1);
    EXPECT_EQ(m_sound.mutes, (std::vector<int>{1, 0}));
    m_config.sounds = m_config.sound_device = 0;
    EXPECT_EQ(sound.ToggleSounds(), 0);

    const float place[3] = {0, 0, 0};
    // After the toggles, play and parameter calls still reach the sound system and are recorded in
    // order.
    sound.PlaySound3D("DATA\\x.wav", place, 1, 2, 1, 1, 1);
    sound.SetSoundParam(reinterpret_cast<t_sound_emitter *>(1), 0.5f);
    EXPECT_EQ(m_sound.calls, (std::vector<std::string>{"3d DATA\\x.wav 3", "valueB 0.500000"}));
}

}  // namespace
