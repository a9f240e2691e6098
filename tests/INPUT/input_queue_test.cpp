/*
 * Checks the input object's event queue in two ways. The first test drives the fixture's fake
 * source one poll at a time. It overfills the queue and checks three things: the events already
 * queued stay whole and in order, events arriving while the queue is full are dropped, and Flush
 * empties the queue. The second test uses a real CWinInput polled by a timer system on its own
 * thread. While those polls add events, the test thread takes them with PopEvent and checks that
 * they alternate down and up with rising times.
 */
#include "input_fixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace platform;

TEST_F(InputTest, AFullQueueDropsNewEventsAndKeepsItsOwnIntact)
{
    MakeInput();
    // The first poll only records the starting state, with all keys up, so every queued event
    // below comes from the loop.
    PollKeyboard();
    // Every poll flips 200 keys: six polls make 1200 events for a queue of 1024.
    for (int poll = 0; poll < 6; ++poll) {
        for (int code = 0; code < 200; ++code)
            m_source->keys[code] ^= 0x80;
        // Each poll gets its own time so the checks can tell which poll an event came from.
        m_services.time = static_cast<float>(poll);
        PollKeyboard();
    }
    // Five polls of 200 fill 1000 slots. The sixth poll fits only scan codes 0 to 23 before the
    // 1024 limit, and its other 176 changes are dropped.
    std::vector<t_input_event> events = Drain();
    ASSERT_EQ(events.size(), 1024u);
    for (size_t i = 0; i < events.size(); ++i) {
        int poll = static_cast<int>(i / 200);
        // Even polls set 0x80 (down) and odd polls clear it (up). For example, i = 1000 is poll 5:
        // an up of scan 0 at time 5.
        EXPECT_EQ(events[i].type, poll % 2 == 0 ? INPUT_KEYDOWN : INPUT_KEYUP) << i;
        EXPECT_EQ(events[i].scan, static_cast<int32_t>(i % 200)) << i;
        EXPECT_EQ(events[i].time, static_cast<float>(poll)) << i;
    }

    // Room again: the next change is queued.
    m_source->keys[0] ^= 0x80;
    PollKeyboard();
    EXPECT_EQ(Drain().size(), 1u);

    m_source->keys[0] ^= 0x80;
    PollKeyboard();
    // Flush discards the change just queued, so the drain after it finds nothing.
    m_input->Flush();
    EXPECT_TRUE(Drain().empty());
}

// A keyboard whose one key flips at every poll, read on the timer thread.
class CFlippingSource : public IInputSource {
public:
    // Clears all keys, then marks scan 30 down on every second read. Reads 0, 2, 4 see it up;
    // reads 1, 3, 5 see it down.
    void ReadKeys(unsigned char keys[kScanCodeCount]) override
    {
        std::fill(keys, keys + kScanCodeCount, 0);
        m_down = (m_reads++ % 2) != 0;
        keys[30] = m_down ? 0x80 : 0;
    }
    // Reports a change only when the last read differs from the state already reported, so each
    // edge is reported once. The count argument is unnamed, and one slot is written.
    int ReadKeyChanges(t_key_change *changes, int) override
    {
        if (m_down == m_reportedDown)
            return 0;
        m_reportedDown = m_down;
        changes[0] = {30, m_down};
        return 1;
    }
    int ReadButtonChanges(t_button_change *, int) override { return 0; }
    uint16_t Character(int) override { return 'a'; }
    bool ReadMouse(int *dx, int *dy, int *buttons) override
    {
        *dx = *dy = *buttons = 0;
        return true;
    }
    bool CapsLockOn() override { return false; }

private:
    int m_reads = 0;
    bool m_down = false;
    bool m_reportedDown = false;
};

// Registers itself as the app services for its lifetime, so a CWinInput built after it finds the
// timer system. The destructor clears that registration again.
class CClockServices : public IAppServices {
public:
    CClockServices() { SetAppServices(this); }
    ~CClockServices() override { SetAppServices(nullptr); }
    CTimerSystem *GetTimerSystem() override { return &timers; }

    CTimerSystem1 timers;
};

TEST(InputThread, ThePollsOnTheTimerThreadLoseRepeatAndReorderNothing)
{
    HWND window = NewFrameWindow();
    ASSERT_NE(window, nullptr);
    {
        CClockServices services;
        ASSERT_EQ(services.timers.Init(25), 1);
        CWinInput input(window, std::make_unique<CFlippingSource>());
        // Each poll after the first gives one event, down and up in turn.
        std::vector<t_input_event> events;
        // The deadline only bounds a run whose polls stop. Normally the loop ends at 12 events,
        // sleeping 1 ms whenever the queue is empty.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (events.size() < 12 && std::chrono::steady_clock::now() < deadline) {
            t_input_event event;
            if (input.PopEvent(&event, 1))
                events.push_back(event);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Done removes the polls before the checks, so the timer thread stops adding to the input
        // before it and the services leave scope.
        input.Done();
        ASSERT_EQ(events.size(), 12u);
        for (size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].type, i % 2 == 0 ? INPUT_KEYDOWN : INPUT_KEYUP) << i;
            EXPECT_EQ(events[i].scan, 30);
            if (i > 0) {
                // Strictly rising times show that no event was repeated or reordered across timer
                // ticks.
                EXPECT_GT(events[i].time, events[i - 1].time) << i;
            }
        }
    }
    DestroyWindow(window);
}

}  // namespace
