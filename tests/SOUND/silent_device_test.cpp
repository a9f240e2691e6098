/*
 * Runs the sound system while opening the audio device is forced to fail. It checks that Init
 * still succeeds and logs both lines, and that a one-shot sound plays for its length in real time
 * before Update releases it.
 */
#include "sound_test_support.h"

#include "platform/a3d/audio_output.h"

#include "support/captured_log.h"
#include "support/temp_folder.h"
#include "support/wave_fixture.h"

namespace {

class SilentDevice : public ::testing::Test {
protected:
    // Set before each test, so every Init within it finds no device. TearDown turns it off again
    // so the other tests are unaffected.
    void SetUp() override { platform::FailAudioDeviceOpenForTests(true); }
    void TearDown() override { platform::FailAudioDeviceOpenForTests(false); }
};

// Without a sound card the game runs the same: sounds start, play for their length in
// real time, and are retired, unheard.
TEST_F(SilentDevice, InitSucceedsAndSoundsPlayOutInRealTime)
{
    TempFolder folder;
    std::string shot = folder.Write("shot.wav", wave_fixture::Tone(440.0, 0.3));
    CapturedLog log;
    CountingSoundSystem sound;
    ASSERT_EQ(sound.Init(), 1);
    EXPECT_TRUE(log.Contains("No audio device found: sound is silent.\n")) << log.str();
    EXPECT_TRUE(log.Contains("Aureal 3D sound system initialized.\n")) << log.str();

    const float position[3] = {100.0f, 0.0f, 0.0f};
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(sound.PlaySound3D(shot.c_str(), 3, position, 100.0f, 10000.0f, 0.2f, 1.0f, 0.5f), 1);
    sound.Update();
    EXPECT_EQ(sound.released, 0) << "still playing";
    ASSERT_TRUE(WaitFor([&] { return sound.released == 1; }, [&] { sound.Update(); }));
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 0.25 s of the 0.3 s tone leaves room for timer slack while still ruling out an instant
    // release.
    EXPECT_GE(elapsed, 0.25) << "played out in real time, not at once";
}

}  // namespace
