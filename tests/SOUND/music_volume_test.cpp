/*
 * Checks CMusicPlayer's volume: the range SetVolume accepts, that the value holds with no track
 * loaded and after a failed Play, and the level actually heard on a loopback device.
 */
#include "SOUND/music_player.h"

#include "support/loopback_output.h"
#include "support/music_fixture.h"
#include "support/temp_folder.h"

namespace {

TEST(MusicVolume, IsInHundredthsOfADecibelWithinRange)
{
    CMusicPlayer player(nullptr);
    EXPECT_EQ(player.GetVolume(), 0);
    EXPECT_EQ(player.SetVolume(-1500), 1) << "with no track yet";
    EXPECT_EQ(player.GetVolume(), -1500);
    // Anything above 0 or below -10000 is refused and leaves the stored volume as it was.
    for (long outside : {1L, 100L, -10001L, -99999999L}) {
        EXPECT_EQ(player.SetVolume(outside), 0) << outside;
        EXPECT_EQ(player.GetVolume(), -1500);
    }
    EXPECT_EQ(player.SetVolume(0), 1);
    EXPECT_EQ(player.SetVolume(-10000), 1);
    EXPECT_EQ(player.GetVolume(), -10000);
    EXPECT_EQ(player.Play("no such music.wma"), 0);
    EXPECT_EQ(player.SetVolume(-1500), 1) << "after a failed Play, as the application does";
}

// Measured on a loopback device within the first buffers that Play queues, so the
// decoder thread's pace does not matter.
TEST(MusicVolume, SetsTheLevelHeard)
{
    LoopbackOutput output;
    TempFolder folder;
    std::string music = folder.PathOf("music.wma");
    WriteMusicTone(music, 1.0);
    CMusicPlayer player(nullptr);
    // Set before Play, so the first buffers are already at this level.
    player.SetVolume(-10000);
    ASSERT_EQ(player.Play(music.c_str()), 1);
    EXPECT_LT(output.Measure(512, 1024).left, 1e-4) << "-10000 is silence, kept for the next track";
    player.SetVolume(0);
    double full = output.Measure(512, 1024).left;
    player.SetVolume(-1500);
    double lowered = output.Measure(512, 1024).left;
    EXPECT_GT(full, 0.05);
    // -1500 hundredths of a decibel is -15 dB, which is an amplitude of 10^(-15/20) ≈ 0.178 of
    // full.
    EXPECT_NEAR(lowered / full, 0.178, 0.01);
}

}  // namespace
