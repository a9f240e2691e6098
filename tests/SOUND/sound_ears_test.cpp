/*
 * Checks what the sound system makes each ear hear by rendering a 440 Hz tone on a loopback device
 * and measuring the level of each channel. The fixture writes the tone into a temporary folder,
 * initialises the sound system and makes one emitter with distances 10 and 100. PlayAt places that
 * emitter, plays it and measures. Listener matrices come from Turned, and each test reads what one
 * setting changes: side, distance, when a change is heard, a place-less emitter, pitch, or mute
 * against music.
 */
#include "sound_test_support.h"

#include "SOUND/music_player.h"

#include "support/loopback_output.h"
#include "support/music_fixture.h"
#include "support/temp_folder.h"
#include "support/wave_fixture.h"

#include <cmath>

namespace {

// What each ear hears, rendered on a loopback device: the listener at the identity
// (looking down +z, +x on its right), a looping mono tone.
class SoundEars : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The 440 Hz here is also the frequency that ValueAIsThePitch counts zero crossings
        // against.
        m_tone = m_folder.Write("tone.wav", wave_fixture::Tone(440.0, 0.5));
        ASSERT_EQ(m_sound.Init(), 1);
        m_emitter = m_sound.CreateSoundEmitter(m_tone.c_str(), 0);
        ASSERT_NE(m_emitter, nullptr);
        // The falloff test relies on these two numbers: full level up to 10, level 10/distance
        // beyond it, silence past 100.
        m_sound.SetEmitterDistances(m_emitter, 10.0f, 100.0f);
    }
    void TearDown() override { m_sound.ReleaseEmitter(m_emitter); }

    LoopbackOutput::t_levels PlayAt(float x, float y, float z)
    {
        const float position[3] = {x, y, z};
        m_sound.SetEmitterPosition(m_emitter, position);
        // Every call plays the emitter again at the new place, so one test can measure several
        // positions in turn.
        m_sound.PlayEmitter(m_emitter, 1, 1);
        return m_output.Measure();
    }

    // Declared before m_sound, so the output is constructed before the sound system and destroyed
    // after it.
    LoopbackOutput m_output;
    TempFolder m_folder;
    std::string m_tone;
    CSoundSystem m_sound;
    t_sound_emitter *m_emitter = nullptr;
};

// A row-major matrix turned by the angle about y, at the position.
void Turned(float degrees, float x, float y, float z, float m[16])
{
    // At 180 degrees c is -1 and s is about 0, so the listener's x axis points along world -x and
    // a sound at +x is on its left.
    float c = std::cos(degrees * float(M_PI) / 180.0f), s = std::sin(degrees * float(M_PI) / 180.0f);
    // Row-major, with the position in the last column: for example Turned(0, 0, 0, -100) is the
    // identity moved to z = -100.
    const float matrix[16] = {c, 0, s, x, 0, 1, 0, y, -s, 0, c, z, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        m[i] = matrix[i];
}

TEST_F(SoundEars, ASoundOnTheRightIsHeardOnTheRight)
{
    // Twenty units to the right is twice the minimum distance, so the level is well above silence
    // but below full.
    LoopbackOutput::t_levels right = PlayAt(20.0f, 0.0f, 0.0f);
    EXPECT_GT(right.right, 0.05);
    EXPECT_GT(right.right, 3.0 * right.left);

    // Straight ahead along +z, both ears should hear the same level to within 5%.
    LoopbackOutput::t_levels ahead = PlayAt(0.0f, 0.0f, 20.0f);
    EXPECT_GT(ahead.left, 0.02);
    EXPECT_NEAR(ahead.left, ahead.right, 0.05 * ahead.right);

    float matrix[16];
    Turned(180.0f, 0.0f, 0.0f, 0.0f, matrix);
    ASSERT_EQ(m_sound.SetListener(matrix), 1);
    LoopbackOutput::t_levels behind = PlayAt(20.0f, 0.0f, 0.0f);
    EXPECT_GT(behind.left, 3.0 * behind.right) << "turned round, +x is on the left";
}

TEST_F(SoundEars, LevelFallsAsMinOverDistanceAndStopsBeyondTheMaximum)
{
    double atMinimum = PlayAt(0.0f, 0.0f, 10.0f).left;
    // At 5 units, inside the minimum distance, the level stays the same as at 10.
    double closer = PlayAt(0.0f, 0.0f, 5.0f).left;
    // At 20 units the level is 10/20 = 0.5 of the level at the minimum.
    double twice = PlayAt(0.0f, 0.0f, 20.0f).left;
    EXPECT_GT(atMinimum, 0.05);
    EXPECT_NEAR(closer, atMinimum, 0.05 * atMinimum) << "level 1 up to the minimum";
    EXPECT_NEAR(twice / atMinimum, 0.5, 0.05);
    // 150 units is past the maximum of 100, so nothing is heard.
    EXPECT_LT(PlayAt(0.0f, 0.0f, 150.0f).left, 1e-4);

    // Moving the listener mutes and unmutes as well.
    PlayAt(0.0f, 0.0f, 50.0f);
    float matrix[16];
    // With the listener at z = -100 the emitter at z = 50 is 150 away, past the maximum, so it
    // falls silent.
    Turned(0.0f, 0.0f, 0.0f, -100.0f, matrix);
    m_sound.SetListener(matrix);
    EXPECT_LT(m_output.Measure().left, 1e-4);
    Turned(0.0f, 0.0f, 0.0f, 0.0f, matrix);
    m_sound.SetListener(matrix);
    // Back at the origin the emitter is 50 away: 10/50 = 0.2 of the level at the minimum.
    EXPECT_NEAR(m_output.Measure().left, 0.2 * atMinimum, 0.03 * atMinimum);
}

TEST_F(SoundEars, AFrameChangeIsHeardAtFlush)
{
    PlayAt(0.0f, 0.0f, 20.0f);
    // After Clear the new position is held back: the measurement before Flush still hears the tone
    // straight ahead, and only after Flush does it move to the right.
    m_sound.Clear();
    const float right[3] = {20.0f, 0.0f, 0.0f};
    m_sound.SetEmitterPosition(m_emitter, right);
    LoopbackOutput::t_levels before = m_output.Measure();
    EXPECT_NEAR(before.left, before.right, 0.05 * before.right);
    m_sound.Flush();
    LoopbackOutput::t_levels after = m_output.Measure();
    EXPECT_GT(after.right, 3.0 * after.left);
}

TEST_F(SoundEars, ASoundWithoutAPlaceStaysAtTheListener)
{
    // This emitter gets no position, so moving the listener far off and turning it 90 degrees
    // still leaves the tone at full level in both ears.
    t_sound_emitter *voice = m_sound.CreateSoundEmitterEx(m_tone.c_str(), 0);
    ASSERT_NE(voice, nullptr);
    float matrix[16];
    Turned(90.0f, 500.0f, 20.0f, -300.0f, matrix);
    m_sound.SetListener(matrix);
    m_sound.PlayEmitter(voice, 1, 1);
    LoopbackOutput::t_levels heard = m_output.Measure();
    EXPECT_GT(heard.left, 0.05);
    EXPECT_NEAR(heard.left, heard.right, 0.05 * heard.right);
    m_sound.ReleaseEmitter(voice);
}

// Zero crossings of the left channel over the next frames.
int Crossings(LoopbackOutput &output, int frames)
{
    // The first 1024 frames are rendered and thrown away before counting starts.
    output.Render(1024);
    std::vector<float> samples = output.Render(frames);
    int crossings = 0;
    for (int i = 1; i < frames; ++i)
        crossings += (samples[2 * i - 2] < 0.0f) != (samples[2 * i] < 0.0f);
    return crossings;
}

TEST_F(SoundEars, ValueAIsThePitch)
{
    PlayAt(0.0f, 0.0f, 10.0f);
    int normal = Crossings(m_output, 4096);
    m_sound.SetEmitterValueA(m_emitter, 2.0f);
    int doubled = Crossings(m_output, 4096);
    // A sine crosses zero twice per cycle: 2 * 440 * 4096 / 44100 is 81 in integer arithmetic, and
    // the tolerance is 2.
    EXPECT_NEAR(normal, 2 * 440 * 4096 / 44100, 2);
    EXPECT_NEAR(doubled, 2 * normal, 4);
}

TEST_F(SoundEars, MuteSilencesTheEffectsButNotTheMusic)
{
    PlayAt(20.0f, 0.0f, 0.0f);
    // Mute(1) silences the emitter; the music player started next must still be heard in both
    // channels.
    m_sound.Mute(1);
    LoopbackOutput::t_levels muted = m_output.Measure();
    EXPECT_LT(muted.left + muted.right, 1e-4);

    std::string music = m_folder.PathOf("music.wma");
    WriteMusicTone(music, 1.0);
    CMusicPlayer player(nullptr);
    ASSERT_EQ(player.Play(music.c_str()), 1);
    LoopbackOutput::t_levels withMusic = m_output.Measure(512, 1024);
    EXPECT_GT(withMusic.left, 0.05);
    EXPECT_GT(withMusic.right, 0.05);

    player.Stop();
    // Once the music stops and mute is lifted, the emitter is heard on the right again, where it
    // was placed before muting.
    m_sound.Mute(0);
    LoopbackOutput::t_levels effects = m_output.Measure();
    EXPECT_GT(effects.right, 3.0 * effects.left);
}

}  // namespace
