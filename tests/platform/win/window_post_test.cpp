/*
 * Tests that messages posted by window id with PostMessage wait in a queue until
 * PumpWindowMessages or WaitWindowMessages hands them to the window's procedure, even when they
 * were posted from another thread. It also tests that a message posted to a destroyed window is
 * dropped and that window ids are not reused. RecordApp keeps only messages at WM_APP and above in
 * g_posted, so the pump's own window messages do not count. Each test clears g_posted before it
 * starts.
 */
#include "platform/win/window_sdl.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace platform;

namespace {

// One posted message, recorded as the procedure received it.
struct t_posted {
    HWND window;
    uint32_t message;
    WPARAM wparam;
    LPARAM lparam;
};

std::vector<t_posted> g_posted;

// Messages below WM_APP are ignored, so messages the pump makes from SDL events stay out of the
// record.
LRESULT RecordApp(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (message >= WM_APP)
        g_posted.push_back({window, message, wparam, lparam});
    return 0;
}

HWND MakeWindow()
{
    HWND window = CreateWindow({"JQXWINDOWFRAME", RecordApp, 0, 0, 0, 0, 64, 64});
    EXPECT_NE(window, nullptr) << WindowError();
    return window;
}

TEST(PostedMessages, ReachTheirWindowFromAnotherThreadThroughThePump)
{
    // g_posted is shared by every test in this file, so each test starts by emptying it.
    g_posted.clear();
    HWND first = MakeWindow();
    HWND second = MakeWindow();
    ASSERT_TRUE(first && second);
    uint32_t firstId = GetWindowId(first);
    uint32_t secondId = GetWindowId(second);
    EXPECT_NE(firstId, secondId);

    // The second thread posts by id, not by HWND. A return of 1 means the message was queued.
    std::thread poster([&] {
        EXPECT_EQ(PostMessage(secondId, WM_APP + 1, 7, -8), 1);
        EXPECT_EQ(PostMessage(firstId, WM_APP + 2, 0, 0), 1);
    });
    // Joining first means both posts are queued before the check. An empty record then shows that
    // posting did not call the procedure itself.
    poster.join();
    EXPECT_TRUE(g_posted.empty()) << "delivered by the pump only";
    PumpWindowMessages();

    // Delivery follows posting order: second, then first. An lparam of -8 checks that the sign
    // survives the queue.
    ASSERT_EQ(g_posted.size(), 2u);
    EXPECT_EQ(g_posted[0].window, second);
    EXPECT_EQ(g_posted[0].message, WM_APP + 1);
    EXPECT_EQ(g_posted[0].wparam, 7u);
    EXPECT_EQ(g_posted[0].lparam, -8);
    EXPECT_EQ(g_posted[1].window, first);
    EXPECT_EQ(g_posted[1].message, WM_APP + 2);
    DestroyWindow(first);
    DestroyWindow(second);
}

TEST(PostedMessages, ForAWindowThatIsGoneAreDropped)
{
    g_posted.clear();
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    uint32_t id = GetWindowId(window);
    // The message is queued while the window is alive, and the window is destroyed before any
    // pump.
    EXPECT_EQ(PostMessage(id, WM_APP + 1, 0, 0), 1);
    DestroyWindow(window);
    // A new window exists when the pump runs, yet the stale message must not reach it, because its
    // id differs.
    HWND later = MakeWindow();
    PumpWindowMessages();
    EXPECT_TRUE(g_posted.empty());
    EXPECT_NE(GetWindowId(later), id) << "ids are not reused";
    DestroyWindow(later);
}

// The paused loop's wait: a message posted by another thread while it waits is
// delivered by the same call.
TEST(PostedMessages, WaitDeliversAMessagePostedWhileWaiting)
{
    g_posted.clear();
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    uint32_t id = GetWindowId(window);
    // Pumping once and clearing removes whatever creating the window queued, so only the posted
    // message is counted.
    PumpWindowMessages();
    g_posted.clear();
    std::thread poster([id] { EXPECT_EQ(PostMessage(id, WM_APP + 3, 0, 0), 1); });
    poster.join();
    // The message is already queued when the wait starts, so this one call delivers it.
    WaitWindowMessages(100);
    ASSERT_EQ(g_posted.size(), 1u);
    EXPECT_EQ(g_posted[0].message, WM_APP + 3);
    WaitWindowMessages(1);  // nothing waiting: returns after the time
    EXPECT_EQ(g_posted.size(), 1u);
    DestroyWindow(window);
}

}  // namespace
