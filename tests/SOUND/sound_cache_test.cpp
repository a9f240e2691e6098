/*
 * Exercises CSoundSystem's cache of loaded sounds and its lifetime rules through
 * CountingSoundSystem, whose released count the tests read after each step. Each test gets fresh
 * tone files and an initialised system. Emitters made from one file share a cached source that is
 * found by exact name, and the source stays until every holder has let it go. Update retires
 * one-shots that have stopped, at most 512 per call, and Done frees whatever still plays. Bad
 * files and null emitters give nullptr or 0.
 */
#include "sound_test_support.h"

#include "support/captured_log.h"
#include "support/temp_folder.h"
#include "support/wave_fixture.h"

#include <filesystem>
#include <vector>

namespace {

// On OpenAL Soft's null driver, which CTest selects: a sound device that plays in
// real time into nothing.
class SoundCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three lengths: a half-second tone, a click that ends almost at once, and a two-second
        // tone that outlasts several Update calls.
        m_tone = m_folder.Write("tone.wav", wave_fixture::Tone(440.0, 0.5));
        m_click = m_folder.Write("click.wav", wave_fixture::Tone(1000.0, 0.01));
        m_long = m_folder.Write("long.wav", wave_fixture::Tone(440.0, 2.0));
        // Init comes after the files exist. If it fails, the ASSERT in SetUp keeps the test body
        // from running.
        ASSERT_EQ(m_sound.Init(), 1);
    }

    TempFolder m_folder;
    std::string m_tone;
    std::string m_click;
    std::string m_long;
    CountingSoundSystem m_sound;
};

TEST_F(SoundCache, EmittersOfOneFileShareOneLoadButPlayOnTheirOwn)
{
    t_sound_emitter *first = m_sound.CreateSoundEmitter(m_tone.c_str(), 0);
    ASSERT_NE(first, nullptr);
    // Deleting the file proves that the second emitter comes from the cached load.
    std::filesystem::remove(m_tone);
    t_sound_emitter *second = m_sound.CreateSoundEmitter(m_tone.c_str(), 0);
    ASSERT_NE(second, nullptr) << "made from the cache, not from the file that is gone";
    t_sound_source *cached = m_sound.FindSource(m_tone.c_str());
    ASSERT_NE(cached, nullptr);
    std::string otherCase = m_tone;
    // Turns the last letter upper case ('.wav' becomes '.waV'), so only the case differs.
    otherCase.back() = 'V';
    EXPECT_EQ(m_sound.FindSource(otherCase.c_str()), nullptr) << "names match exactly";

    m_sound.SetEmitterGain(first, 0.3f);
    m_sound.SetEmitterGain(second, 0.7f);
    m_sound.PlayEmitter(first, 1, 1);
    m_sound.PlayEmitter(second, 1, 1);
    // The level is the playback's, whatever the gain.
    EXPECT_EQ(m_sound.GetEmitterLevel(first), 1.0f);
    EXPECT_EQ(m_sound.GetEmitterLevel(second), 1.0f);
    // Stopping the first leaves the second playing, because they share the source, not the
    // playback.
    m_sound.PlayEmitter(first, 0, 0);
    EXPECT_EQ(m_sound.GetEmitterLevel(first), 0.0f);
    EXPECT_EQ(m_sound.GetEmitterLevel(second), 1.0f);

    // Each emitter counts: one release leaves the buffer to the other.
    EXPECT_EQ(m_sound.ReleaseSource(cached), 1);
    EXPECT_EQ(m_sound.FindSource(m_tone.c_str()), cached);
    m_sound.ReleaseEmitter(first);
    m_sound.ReleaseEmitter(second);
    // Once both emitters are gone, this release returns 0 and the name is no longer found.
    EXPECT_EQ(m_sound.ReleaseSource(cached), 0);
    EXPECT_EQ(m_sound.FindSource(m_tone.c_str()), nullptr);
}

TEST_F(SoundCache, UpdateRetiresAtMost512PlayedOutOneShotsAtATime)
{
    std::vector<t_sound_emitter *> clicks;
    // 600 clicks, more than the 512 that one Update retires.
    for (int i = 0; i < 600; ++i) {
        clicks.push_back(m_sound.CreateSoundEmitter(m_click.c_str(), SOUNDFLAG_ONESHOT));
        ASSERT_NE(clicks.back(), nullptr) << i;
        m_sound.PlayEmitter(clicks.back(), 1, 0);
    }
    // A one-shot started looping, so it never plays out and must never be retired.
    t_sound_emitter *looping = m_sound.CreateSoundEmitter(m_tone.c_str(), SOUNDFLAG_ONESHOT);
    m_sound.PlayEmitter(looping, 1, 1);
    auto allPlayedOut = [&] {
        for (t_sound_emitter *click : clicks)
            if (m_sound.GetEmitterLevel(click) > 0.0f)
                return false;
        return true;
    };
    // The clicks play out on their own; the empty step only lets time pass.
    ASSERT_TRUE(WaitFor(allPlayedOut, [] {}));

    m_sound.Update();
    // The first Update stops at 512, and the second retires the other 88, making 600 in all.
    EXPECT_EQ(m_sound.released, 512);
    m_sound.Update();
    EXPECT_EQ(m_sound.released, 600);
    m_sound.Flush();
    EXPECT_EQ(m_sound.released, 600) << "the looping one-shot still plays";
    EXPECT_GT(m_sound.GetEmitterLevel(looping), 0.005f);
}

// However quiet a one-shot is set, Update keeps it while it plays and releases it once
// it has stopped.
TEST_F(SoundCache, QuietOneShotsPlayToTheirEnd)
{
    // Gains from silent to audible, because release must not depend on how quiet a shot is.
    const float gains[] = {0.0f, 0.003f, 0.005f, 0.3f};
    std::vector<t_sound_emitter *> shots;
    for (float gain : gains) {
        shots.push_back(m_sound.CreateSoundEmitter(m_tone.c_str(), SOUNDFLAG_ONESHOT));
        ASSERT_NE(shots.back(), nullptr);
        m_sound.SetEmitterGain(shots.back(), gain);
        m_sound.PlayEmitter(shots.back(), 1, 1);
    }
    m_sound.Update();
    EXPECT_EQ(m_sound.released, 0) << "every one still plays";
    for (size_t i = 0; i < shots.size(); ++i) {
        // Each shot is stopped on its own, so each Update releases exactly that one and the count
        // rises by one per gain.
        m_sound.PlayEmitter(shots[i], 0, 0);
        m_sound.Update();
        EXPECT_EQ(m_sound.released, int(i) + 1) << "gain " << gains[i];
    }

    // Played once: kept while it sounds, released once it has played out.
    const float origin[3] = {};
    ASSERT_EQ(m_sound.PlaySound3D(m_long.c_str(), 0, origin, 100.0f, 10000.0f, 0.003f, 1.0f, 0.5f), 1);
    m_sound.Update();
    // The two-second sound at gain 0.003 is kept while it plays, then an Update inside WaitFor
    // releases it as the fifth.
    EXPECT_EQ(m_sound.released, 4);
    EXPECT_TRUE(WaitFor([&] { return m_sound.released == 5; }, [&] { m_sound.Update(); }));
}

TEST_F(SoundCache, AOneShotReleasedByItsCallerLeavesTheListClean)
{
    t_sound_emitter *shot = m_sound.CreateSoundEmitter(m_click.c_str(), SOUNDFLAG_ONESHOT);
    m_sound.PlayEmitter(shot, 1, 0);
    t_sound_emitter *other = m_sound.CreateSoundEmitter(m_click.c_str(), SOUNDFLAG_ONESHOT);
    // Releasing a started one-shot by hand counts at once, and a later Update must not release it
    // again.
    m_sound.ReleaseEmitter(shot);
    m_sound.PlayEmitter(other, 1, 0);
    m_sound.PlayEmitter(other, 0, 0);
    m_sound.Update();
    EXPECT_EQ(m_sound.released, 2) << "the caller's release, then the stopped one, once";
    m_sound.Update();
    // A second Update finds nothing more to release.
    EXPECT_EQ(m_sound.released, 2);
}

TEST_F(SoundCache, DoneFreesWhatIsStillPlayingAndInitWorksAgain)
{
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    EXPECT_EQ(m_sound.PlaySound3D(m_tone.c_str(), 3, origin, 100.0f, 10000.0f, 0.2f, 1.0f, 0.5f), 1);
    EXPECT_EQ(m_sound.PlaySound3DEx(m_click.c_str(), 0, 1.0f, 0.5f), 1);
    m_sound.PlayEmitter(m_sound.CreateSoundEmitter(m_tone.c_str(), SOUNDFLAG_ONESHOT), 1, 1);
    t_sound_emitter *held = m_sound.CreateSoundEmitter(m_click.c_str(), 0);
    m_sound.ReleaseEmitter(held);
    // The caller's release of held already counted one. Done releases the three sounds still
    // playing, making four in all, and both names leave the cache.
    m_sound.Done();
    EXPECT_EQ(m_sound.released, 4);
    EXPECT_EQ(m_sound.FindSource(m_tone.c_str()), nullptr);
    EXPECT_EQ(m_sound.FindSource(m_click.c_str()), nullptr);
    // The leak checker sees the rest at exit.

    ASSERT_EQ(m_sound.Init(), 1);
    EXPECT_EQ(m_sound.PlaySound3DEx(m_click.c_str(), 0, 1.0f, 0.5f), 1);
}

TEST_F(SoundCache, FilesThatDoNotLoadGiveNoEmitterAndALine)
{
    // A file that exists but holds only a header and junk, so it cannot be parsed.
    std::string bad = m_folder.Write("bad.wav", "RIFF....WAVEjunk");
    std::string missing = m_folder.PathOf("missing.wav");
    const float origin[3] = {};
    for (const std::string &file : {bad, missing}) {
        SCOPED_TRACE(file);
        CapturedLog log;
        EXPECT_EQ(m_sound.CreateSoundEmitter(file.c_str(), 0), nullptr);
        // The error name and LoadWave's reason, with the file's name, are both logged.
        EXPECT_TRUE(log.Contains("CSoundSystem::CreateSoundEmitter():: A3DERROR_FAILED_FILE_OPEN\n")) << log.str();
        EXPECT_TRUE(log.Contains("LoadWave(): cannot read \"" + file + "\": ")) << log.str();
        EXPECT_EQ(m_sound.CreateSoundEmitterEx(file.c_str(), 0), nullptr);
        EXPECT_EQ(m_sound.PlaySound3D(file.c_str(), 3, origin, 1.0f, 2.0f, 1.0f, 1.0f, 0.5f), 0);
        EXPECT_EQ(m_sound.PlaySound3DEx(file.c_str(), 0, 1.0f, 0.5f), 0);
        EXPECT_EQ(m_sound.FindSource(file.c_str()), nullptr);
    }
    // Nothing was made, so nothing was released.
    EXPECT_EQ(m_sound.released, 0);
}

TEST_F(SoundCache, NullEmittersAreRefusedQuietly)
{
    const float origin[3] = {};
    // Each call given nullptr returns 0, or 0.0 for the level, without touching any emitter.
    EXPECT_EQ(m_sound.PlayEmitter(nullptr, 1, 0), 0);
    EXPECT_EQ(m_sound.SetEmitterPosition(nullptr, origin), 0);
    EXPECT_EQ(m_sound.SetEmitterDistances(nullptr, 1.0f, 2.0f), 0);
    EXPECT_EQ(m_sound.SetEmitterValueA(nullptr, 1.0f), 0);
    EXPECT_EQ(m_sound.SetEmitterValueB(nullptr, 0.5f), 0);
    EXPECT_EQ(m_sound.SetEmitterGain(nullptr, 1.0f), 0);
    EXPECT_EQ(m_sound.GetEmitterLevel(nullptr), 0.0f);
    // Releasing nullptr must simply return.
    m_sound.ReleaseEmitter(nullptr);
}

TEST(SoundSystem, NamesItsErrors)
{
    CSoundSystem sound;
    const struct {
        uint32_t code;
        const char *name;
    } cases[] = {
        {0x80040001u, "A3DERROR_MEMORY_ALLOCATION"},
        {0x80040009u, "A3DERROR_FAILED_FILE_OPEN"},
        {0x80040002u, "A3DERROR_UNKNOWN"},
        {0x8004004Eu, "A3DERROR_UNKNOWN"},
        {0x80004005u, "A3DERROR_UNKNOWN"},
        {0u, "A3DERROR_UNKNOWN"},
    };
    // 0x80040001 and 0x80040009 have their own names; every other code in the table, 0 included,
    // maps to A3DERROR_UNKNOWN.
    for (const auto &entry : cases)
        EXPECT_STREQ(sound.ErrorName(static_cast<int32_t>(entry.code)), entry.name) << std::hex << entry.code;
}

TEST(SoundSystem, InitSaysSoOnceReady)
{
    CapturedLog log;
    CSoundSystem sound;
    ASSERT_EQ(sound.Init(), 1);
    // Init logs exactly this one line.
    EXPECT_EQ(log.str(), "Aureal 3D sound system initialized.\n");
    // Clear and Flush report success right after Init, with nothing loaded.
    EXPECT_EQ(sound.Clear(), 1);
    EXPECT_EQ(sound.Flush(), 1);
}

}  // namespace
