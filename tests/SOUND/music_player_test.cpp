/*
 * Drives CMusicPlayer with a real offscreen main window, whose procedure MainWindowProc receives
 * the player's WM_MUSICNOTIFY messages when the tests pump window messages. Globals carry state
 * between that procedure and the tests. SetUp resets them, creates the window, installs it through
 * IAppServices and writes a short tone. TearDown undoes this in reverse order. When
 * g_handleNotifications is set, the procedure itself calls HandleEvent on g_player for each
 * notification. The other tests call HandleEvent directly.
 */
#include "sound_test_support.h"

#include "SOUND/music_player.h"

#include "OS/app_services.h"
#include "platform/win/window_sdl.h"

#include "support/captured_log.h"
#include "support/music_fixture.h"
#include "support/temp_folder.h"

namespace {

// Set by a test before notifications are handled. The procedure dereferences it only while
// g_handleNotifications is true.
CMusicPlayer *g_player = nullptr;
bool g_handleNotifications = false;
int g_notifications = 0;
// Counts calls of the track-end callback.
int g_trackEnds = 0;

platform::LRESULT MainWindowProc(platform::HWND, uint32_t message, platform::WPARAM, platform::LPARAM)
{
    if (message == WM_MUSICNOTIFY) {
        // Counted whether or not it is handled, so PumpUntilNotified sees every end that arrives.
        ++g_notifications;
        if (g_handleNotifications)
            g_player->HandleEvent();
    }
    return 0;
}

void CountTrackEnd()
{
    ++g_trackEnds;
}

class MainWindowServices : public IAppServices {
public:
    // Hands out the test's window, set in SetUp, as the main window.
    platform::HWND GetMainWindow() override { return window; }
    platform::HWND window = nullptr;
};

// The music on OpenAL Soft's null driver, which plays in real time, with an offscreen
// main window whose procedure gets the notifications through the window layer's pump.
class MusicPlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_notifications = 0;
        g_trackEnds = 0;
        g_handleNotifications = false;
        // A 64×64 window whose procedure is MainWindowProc.
        m_window = platform::CreateWindow({"JQXWINDOWFRAME", MainWindowProc, 0, 0, 0, 0, 64, 64});
        ASSERT_NE(m_window, nullptr) << platform::WindowError();
        m_services.window = m_window;
        // Installed before any player exists, and removed in TearDown before the window is
        // destroyed.
        SetAppServices(&m_services);
        m_short = m_folder.PathOf("short.wma");
        // A short tone, so a track's end arrives soon after Play.
        WriteMusicTone(m_short, 0.2);
    }
    void TearDown() override
    {
        g_player = nullptr;
        SetAppServices(nullptr);
        platform::DestroyWindow(m_window);
    }

    // True once at least count notifications have arrived, pumping messages between checks; false
    // if WaitFor gives up.
    bool PumpUntilNotified(int count)
    {
        return WaitFor([count] { return g_notifications >= count; }, [] { platform::PumpWindowMessages(); });
    }
    void PumpFor(double seconds)
    {
        KeepDoing([] { platform::PumpWindowMessages(); }, seconds);
    }

    platform::HWND m_window = nullptr;
    MainWindowServices m_services;
    TempFolder m_folder;
    std::string m_short;
};

TEST_F(MusicPlayer, WithoutACallbackTheTrackPlaysAgainAfterItsEnd)
{
    CMusicPlayer player(nullptr);
    g_player = &player;
    g_handleNotifications = true;
    ASSERT_EQ(player.Play(m_short.c_str()), 1);
    ASSERT_TRUE(PumpUntilNotified(1));
    ASSERT_TRUE(PumpUntilNotified(2)) << "rewound by HandleEvent, it ended again";
}

TEST_F(MusicPlayer, EveryQueuedEndReachesTheCallback)
{
    CMusicPlayer player(CountTrackEnd);
    ASSERT_EQ(player.Play(m_short.c_str()), 1);
    ASSERT_TRUE(PumpUntilNotified(1));
    EXPECT_EQ(g_trackEnds, 0) << "only HandleEvent calls it";
    player.Rewind();
    ASSERT_TRUE(PumpUntilNotified(2));
    // One HandleEvent call handles both queued ends, so g_trackEnds goes from 0 to 2.
    EXPECT_EQ(player.HandleEvent(), 1);
    EXPECT_EQ(g_trackEnds, 2);
    // With nothing queued, it still returns 1 and calls nothing.
    EXPECT_EQ(player.HandleEvent(), 1);
    EXPECT_EQ(g_trackEnds, 2);
}

TEST_F(MusicPlayer, StopKeepsThePlaceAndRewindWhileStoppedWaitsAtTheStart)
{
    CMusicPlayer player(CountTrackEnd);
    ASSERT_EQ(player.Play(m_short.c_str()), 1);
    EXPECT_EQ(player.Stop(), 1);
    // Pumping for a while after Stop must bring no notification, because the stopped track never
    // reaches its end.
    PumpFor(0.4);
    EXPECT_EQ(g_notifications, 0);
    EXPECT_EQ(player.Rewind(), 1);
    PumpFor(0.3);
    EXPECT_EQ(g_notifications, 0);
    // Run resumes from the rewound start, and the track then ends and notifies.
    EXPECT_EQ(player.Run(), 1);
    ASSERT_TRUE(PumpUntilNotified(1));
}

TEST_F(MusicPlayer, AFileThatCannotPlayStopsThePreviousTrackAndTheNextPlayWorks)
{
    std::string garbage = m_folder.Write("garbage.wma", std::string(2048, '\x17'));
    CMusicPlayer player(CountTrackEnd);
    ASSERT_EQ(player.Play(m_short.c_str()), 1);
    CapturedLog log;
    // A missing file fails without a log line, while a file that exists but cannot be decoded logs
    // its name.
    EXPECT_EQ(player.Play(m_folder.PathOf("missing.wma").c_str()), 0);
    EXPECT_EQ(log.str(), "");
    EXPECT_EQ(player.Play(garbage.c_str()), 0);
    EXPECT_TRUE(log.Contains("CMusicPlayer::Play(): cannot play \"" + garbage + "\": ")) << log.str();
    // After the failed Play, the player still answers Run, Rewind and HandleEvent with 1, yet
    // nothing plays.
    EXPECT_EQ(player.Run(), 1);
    EXPECT_EQ(player.Rewind(), 1);
    EXPECT_EQ(player.HandleEvent(), 1);
    PumpFor(0.5);
    EXPECT_EQ(g_notifications, 0) << "the first track stopped";

    ASSERT_EQ(player.Play(m_short.c_str()), 1);
    ASSERT_TRUE(PumpUntilNotified(1));
    player.HandleEvent();
    EXPECT_EQ(g_trackEnds, 1);
}

TEST_F(MusicPlayer, ACallbackMayStartTheNextTrack)
{
    // Static, so the lambda below can use these without capturing anything.
    static CMusicPlayer *player = nullptr;
    static std::string next;
    next = m_short;
    CMusicPlayer own([] {
        ++g_trackEnds;
        EXPECT_EQ(player->Play(next.c_str()), 1);
    });
    player = &own;
    g_player = &own;
    g_handleNotifications = true;
    ASSERT_EQ(own.Play(m_short.c_str()), 1);
    // Two notifications: the first track's end, whose callback started the next track, then that
    // track's end.
    ASSERT_TRUE(PumpUntilNotified(2));
    EXPECT_GE(g_trackEnds, 1);
}

}  // namespace
