/*
 * Tests that CRendDeviceDX8 reports window changes and device loss to the application's event
 * callback in order and with the right sizes, and how Present recovers a lost device. The fixture
 * records each callback into m_events. Pump delivers the queued SDL events and returns what they
 * caused, while PresentRecorded clears the record and then presents. Device failures are injected
 * through the Direct3D device's SimulateFailures, and the log is captured where its lines are
 * checked.
 */
#include "device_fixture.h"

#include "platform/d3d8/d3d8_types.h"
#include "support/captured_log.h"

using namespace platform;

namespace {

using Events = std::vector<t_device_event>;

// Each test starts from a 640 x 480 device and an empty record.
class DeviceEvents : public DeviceTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Init(640, 480, kGameFlags), 1);
        Pump();  // what creating and hiding the window queued
    }

    int PresentRecorded()
    {
        m_events.clear();
        return m_device->Present();
    }

    void ExpectScreenSize(int width, int height)
    {
        int gotWidth = 0, gotHeight = 0;
        m_device->GetScreenSize(&gotWidth, &gotHeight);
        EXPECT_EQ(gotWidth, width);
        EXPECT_EQ(gotHeight, height);
    }

    // Builds the release, restore and re-render triple that one recovered loss sends. The size
    // records hold the new width and height and then the previous ones, which are equal here.
    static Events Rounds(int count, int width, int height)
    {
        Events events;
        for (int i = 0; i < count; ++i) {
            events.push_back({DEVEVENT_RELEASE, {width, height, width, height}});
            events.push_back({DEVEVENT_RESTORE, {width, height, width, height}});
            events.push_back({DEVEVENT_RERENDER, {}});
        }
        return events;
    }
};

TEST_F(DeviceEvents, WindowChangesReachTheApplicationInOrder)
{
    m_device->GetWindow()->SetSize(800, 600);
    // The release after a resize carries the new size and then the old one, (800, 600) and (640,
    // 480). The back buffer grows to 800 * 600 pixels.
    EXPECT_EQ(Pump(), (Events{{DEVEVENT_RELEASE, {800, 600, 640, 480}}, {WINDOWEVENT_SIZE, {800, 600, 640, 480}}}));
    ExpectScreenSize(800, 600);
    EXPECT_EQ(Pixels().size(), 800u * 600u);

    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // Minimising sends a size record of (0, 0, -1, -1) with no release, and the screen size stays
    // at 800 x 600.
    EXPECT_EQ(Pump(), (Events{{WINDOWEVENT_SIZE, {0, 0, -1, -1}}, {WINDOWEVENT_MINIMIZED, {0, 0, -1, -1}}}));
    ExpectScreenSize(800, 600);

    PushWindowEvent(SDL_WINDOWEVENT_MAXIMIZED);
    // Maximising releases and then sends size and maximise events, all with unchanged sizes.
    EXPECT_EQ(Pump(), (Events{{DEVEVENT_RELEASE, {800, 600, 800, 600}},
                              {WINDOWEVENT_SIZE, {800, 600, 800, 600}},
                              {WINDOWEVENT_MAXIMIZED, {800, 600, 800, 600}}}));
    ExpectScreenSize(800, 600);

    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(Pump(), (Events{{DEVEVENT_RELEASE, {800, 600, 800, 600}}, {WINDOWEVENT_SIZE, {800, 600, 800, 600}}}));

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    // Focus and close events carry no size record.
    EXPECT_EQ(Pump(), (Events{{WINDOWEVENT_FOCUS, {}}, {WINDOWEVENT_UNFOCUS, {}}, {WINDOWEVENT_CLOSE, {}}}));

    // Drawing goes on at the new size.
    ASSERT_EQ(m_device->Clear(1, 0, 255, 0), 1);
    EXPECT_EQ(Pixels().back() & 0xFFFFFF, 0x00FF00u);
}

TEST_F(DeviceEvents, ALostDeviceIsRecoveredInsidePresent)
{
    CapturedLog log;
    D3D()->SimulateFailures(1, D3DERR_DEVICELOST, 0);
    EXPECT_EQ(PresentRecorded(), 1);
    EXPECT_EQ(m_events, Rounds(1, 640, 480));
    // A single loss logs these five steps in this order, and the screen size is kept.
    EXPECT_EQ(log.str(),
              "CRendDeviceDX8::BltBackbuffer():: device lost\n"
              "CRendDeviceDX8::BltBackbuffer():: releasing device data\n"
              "CRendDeviceDX8::BltBackbuffer():: device reset\n"
              "CRendDeviceDX8::BltBackbuffer():: restoring device data\n"
              "CRendDeviceDX8::BltBackbuffer():: re-rendering frame\n");
    ExpectScreenSize(640, 480);

    // A reset that fails a few times is tried again.
    D3D()->SimulateFailures(1, D3DERR_DEVICELOST, 3);
    // Three failed resets are retried and still yield exactly one round of events.
    EXPECT_EQ(PresentRecorded(), 1);
    EXPECT_EQ(m_events, Rounds(1, 640, 480));
}

TEST_F(DeviceEvents, OnePresentRecoversElevenLossesAndNoMore)
{
    D3D()->SimulateFailures(11, D3DERR_DEVICELOST, 0);
    // One Present recovers 11 losses in a row. With a 12th loss it stops after the 11 rounds,
    // returns 0, and logs only "device lost" for that last loss.
    EXPECT_EQ(PresentRecorded(), 1);
    EXPECT_EQ(m_events, Rounds(11, 640, 480));

    CapturedLog log;
    D3D()->SimulateFailures(12, D3DERR_DEVICELOST, 0);
    EXPECT_EQ(PresentRecorded(), 0);
    EXPECT_EQ(m_events, Rounds(11, 640, 480));
    EXPECT_TRUE(log.str().size() > 0);
    EXPECT_EQ(log.str().substr(log.str().rfind("CRendDeviceDX8")), "CRendDeviceDX8::BltBackbuffer():: device lost\n");

    // The device still presents afterwards.
    EXPECT_EQ(PresentRecorded(), 1);
    // The injected failures are used up, so this Present sends nothing.
    EXPECT_TRUE(m_events.empty());
}

TEST_F(DeviceEvents, AnotherPresentFailureSendsNothing)
{
    CapturedLog log;
    D3D()->SimulateFailures(1, D3DERR_INVALIDCALL, 0);
    // A failure other than device loss makes Present return 0 with a logged error and no events.
    EXPECT_EQ(PresentRecorded(), 0);
    EXPECT_TRUE(m_events.empty());
    EXPECT_TRUE(log.Contains("CRendDeviceDX8::BltBackbuffer():: D3D_error: D3DERR_INVALIDCALL\n"));
    ExpectScreenSize(640, 480);
}

TEST_F(DeviceEvents, ADeviceThatNeverResetsEndsPresentAfterTenSeconds)
{
    CapturedLog log;
    D3D()->SimulateFailures(1, D3DERR_DEVICELOST, 1000000);
    // When the reset never succeeds, Present returns 0 after the release event, and no restore is
    // sent.
    EXPECT_EQ(PresentRecorded(), 0);
    EXPECT_EQ(m_events, (Events{{DEVEVENT_RELEASE, {640, 480, 640, 480}}}));
    EXPECT_TRUE(log.Contains("CRendDeviceDX8::BltBackbuffer():: device reset failed\n"));
}

TEST_F(DeviceEvents, WithoutACallbackNothingIsSent)
{
    m_device->SetEventCallback(nullptr, nullptr);
    m_device->GetWindow()->SetSize(320, 200);
    // With no callback, the resize still takes effect and recovery still succeeds, but nothing is
    // recorded.
    EXPECT_TRUE(Pump().empty());
    ExpectScreenSize(320, 200);
    D3D()->SimulateFailures(1, D3DERR_DEVICELOST, 0);
    EXPECT_EQ(PresentRecorded(), 1);
    EXPECT_TRUE(m_events.empty());
}

TEST_F(DeviceEvents, DoneClosesTheWindow)
{
    m_events.clear();
    // Done sends a close event and drops the window and the Direct3D device. A second Done returns
    // 1 and sends nothing.
    EXPECT_EQ(m_device->Done(), 1);
    EXPECT_EQ(m_events, (Events{{WINDOWEVENT_CLOSE, {}}}));
    EXPECT_EQ(m_device->GetWindow(), nullptr);
    EXPECT_EQ(m_device->GetD3DDevice(), nullptr);
    m_events.clear();
    EXPECT_EQ(m_device->Done(), 1);
    EXPECT_TRUE(m_events.empty());
}

}  // namespace
