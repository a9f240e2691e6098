/*
 * Tests the SDL-backed window layer: a new window's class, size and visibility, the bounds of its
 * extra memory, procedure chaining and user data, moves, mouse capture, and how PumpWindowMessages
 * turns SDL events into window messages. Record logs every message in g_received. When
 * g_destroyOnFocus names its window, Record destroys that window on WM_ACTIVATEAPP. The fixture
 * creates a 640x480 window with kMaxWindowExtraBytes of extra memory before each test and destroys
 * it after. Tests that push SDL events pump once first and then clear the record, so messages
 * caused by creating the window do not count.
 */
#include "platform/win/window_sdl.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace platform;

namespace {

struct t_received {
    HWND window;
    uint32_t message;
    WPARAM wparam;
    LPARAM lparam;
};

std::vector<t_received> g_received;
HWND g_destroyOnFocus = nullptr;
SDL_Scancode g_passedKey = SDL_SCANCODE_UNKNOWN;

// For WM_SDLEVENT, lparam carries a pointer to the SDL_Event. The key-down scancode is kept so a
// test can check that the key was passed on unchanged.
LRESULT Record(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    g_received.push_back({window, message, wparam, lparam});
    if (message == WM_SDLEVENT) {
        const auto *event = reinterpret_cast<const SDL_Event *>(lparam);
        if (event->type == SDL_KEYDOWN)
            g_passedKey = event->key.keysym.scancode;
    }
    // The window is destroyed from inside its own procedure. This checks that the pump copes when
    // a window disappears partway through one event.
    if (message == WM_ACTIVATEAPP && window == g_destroyOnFocus) {
        DestroyWindow(window);
        g_destroyOnFocus = nullptr;
    }
    return 0;
}

WNDPROC g_previous = nullptr;
int g_subclassCalls = 0;

// Adds 100 to the replaced procedure's result. Record returns 0, so a result of 100 shows that
// both procedures ran.
LRESULT Subclass(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    ++g_subclassCalls;
    return g_previous(window, message, wparam, lparam) + 100;
}

class SdlWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_received.clear();
        m_window = CreateWindow({"JQXWINDOWFRAME", Record, kMaxWindowExtraBytes, 0, 0, 0, 640, 480});
        ASSERT_NE(m_window, nullptr) << WindowError();
    }
    void TearDown() override { DestroyWindow(m_window); }

    void Push(SDL_Event event)
    {
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // Builds a window event addressed by the fixture window's SDL id, so the pump routes it to
    // m_window.
    SDL_Event OwnEvent(uint8_t kind)
    {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        event.window.windowID = SDL_GetWindowID(GetSDLWindow(m_window));
        return event;
    }

    std::vector<uint32_t> Messages()
    {
        std::vector<uint32_t> messages;
        for (const t_received &entry : g_received)
            messages.push_back(entry.message);
        return messages;
    }

    HWND m_window = nullptr;
};

TEST_F(SdlWindow, StartsHiddenWithItsClassAndSize)
{
    EXPECT_STREQ(GetWindowClassName(m_window), "JQXWINDOWFRAME");
    EXPECT_EQ(IsWindowVisible(m_window), 0);
    int width = 0, height = 0;
    GetClientSize(m_window, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    // ShowWindow returns the previous visibility: 0 while the window was hidden, 1 once it had
    // been shown.
    EXPECT_EQ(ShowWindow(m_window, 1), 0);
    EXPECT_EQ(IsWindowVisible(m_window), 1);
    EXPECT_EQ(ShowWindow(m_window, 0), 1);
    EXPECT_EQ(IsWindowVisible(m_window), 0);
}

TEST_F(SdlWindow, ExtraMemoryHoldsWordsInsideItsBytesOnly)
{
    // SetWindowLong returns the word it replaced: 0 the first time, then 1234.
    EXPECT_EQ(SetWindowLong(m_window, 0, 1234), 0);
    EXPECT_EQ(SetWindowLong(m_window, 0, 99), 1234);
    // A word takes 8 bytes here. Offset kMaxWindowExtraBytes - 8 is the last offset that fits,
    // while - 7 would run one byte past the end. Out-of-range offsets set nothing, read as 0 and
    // leave offset 0 holding 99.
    EXPECT_EQ(SetWindowLong(m_window, kMaxWindowExtraBytes - 8, -7), 0);
    EXPECT_EQ(GetWindowLong(m_window, kMaxWindowExtraBytes - 8), -7);
    for (int outside : {-1, kMaxWindowExtraBytes - 7, kMaxWindowExtraBytes, 1000}) {
        EXPECT_EQ(SetWindowLong(m_window, outside, 5), 0) << outside;
        EXPECT_EQ(GetWindowLong(m_window, outside), 0) << outside;
    }
    EXPECT_EQ(GetWindowLong(m_window, 0), 99);

    // This window was created with 0 extra bytes, so even offset 0 is out of range.
    HWND plain = CreateWindow({"RGUIWINDOWFRAME", Record, 0, WINDOW_FRAME, 0, 0, 32, 32});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(SetWindowLong(plain, 0, 5), 0);
    EXPECT_EQ(GetWindowLong(plain, 0), 0);
    DestroyWindow(plain);

    // Asking for more extra bytes than kMaxWindowExtraBytes makes creation fail and return null.
    EXPECT_EQ(CreateWindow({"JQXWINDOWFRAME", Record, kMaxWindowExtraBytes + 1, 0, 0, 0, 32, 32}), nullptr);
}

TEST_F(SdlWindow, ProceduresChainAndUserDataStays)
{
    SetWindowUserData(m_window, &g_received);
    g_subclassCalls = 0;
    // SetWindowProc returns the procedure it replaced, which can then be chained.
    g_previous = SetWindowProc(m_window, Subclass);
    EXPECT_EQ(g_previous, Record);
    EXPECT_EQ(SendMessage(m_window, WM_PAINT, 1, 2), 100);
    EXPECT_EQ(g_subclassCalls, 1);
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].message, WM_PAINT);
    EXPECT_EQ(g_received[0].wparam, 1u);
    EXPECT_EQ(g_received[0].lparam, 2);
    // Putting the old procedure back returns Subclass. The user data set before the swaps is
    // untouched by them.
    EXPECT_EQ(SetWindowProc(m_window, g_previous), Subclass);
    EXPECT_EQ(GetWindowUserData(m_window), &g_received);
}

TEST_F(SdlWindow, MovesAndSizesOnlyToRealSizes)
{
    // A zero width is refused with 0, and the size stays as it was. The real size returns 1, and
    // the client size follows it.
    EXPECT_EQ(MoveWindow(m_window, 10, 20, 0, 480), 0);
    EXPECT_EQ(MoveWindow(m_window, 10, 20, 320, 200), 1);
    int width = 0, height = 0;
    GetClientSize(m_window, &width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
}

TEST_F(SdlWindow, CaptureIsHeldUntilReleasedOrDestroyed)
{
    // SetCapture returns the window that held capture before it, which is null at first.
    EXPECT_EQ(SetCapture(m_window), nullptr);
    EXPECT_EQ(GetCapture(), m_window);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);

    HWND other = CreateWindow({"JQXWINDOWFRAME", Record, 0, 0, 0, 0, 32, 32});
    ASSERT_NE(other, nullptr);
    SetCapture(other);
    // Setting capture on the same window again returns that window. Destroying the capturing
    // window clears capture.
    EXPECT_EQ(SetCapture(other), other);
    DestroyWindow(other);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(SdlWindow, PumpDeliversEachResizeOnce)
{
    PumpWindowMessages();
    g_received.clear();
    // SDL_SetWindowSize queues its own size change. The duplicate 800x600 event checks that the
    // pump still delivers only one WM_SIZE. In that message the width is in lparam's low word and
    // the height in its high word.
    SDL_SetWindowSize(GetSDLWindow(m_window), 800, 600);
    SDL_Event repeat = OwnEvent(SDL_WINDOWEVENT_SIZE_CHANGED);  // SDL repeating itself
    repeat.window.data1 = 800;
    repeat.window.data2 = 600;
    Push(repeat);
    PumpWindowMessages();
    ASSERT_EQ(Messages(), std::vector<uint32_t>{WM_SIZE});
    EXPECT_EQ(g_received[0].window, m_window);
    EXPECT_EQ(g_received[0].wparam, SIZE_RESTORED);
    EXPECT_EQ(LowWord(g_received[0].lparam), 800u);
    EXPECT_EQ(HighWord(g_received[0].lparam), 600u);
}

TEST_F(SdlWindow, PumpDeliversStateChangesAndPassesKeysOn)
{
    PumpWindowMessages();
    g_received.clear();
    // A minimize becomes WM_SIZE with SIZE_MINIMIZED and lparam 0. The key event, which has no
    // translation, goes through as WM_SDLEVENT, and close becomes WM_CLOSE, in the order they were
    // pushed.
    Push(OwnEvent(SDL_WINDOWEVENT_MINIMIZED));
    SDL_Event key = {};
    key.type = SDL_KEYDOWN;
    key.key.windowID = SDL_GetWindowID(GetSDLWindow(m_window));
    key.key.keysym.scancode = SDL_SCANCODE_F10;
    Push(key);
    Push(OwnEvent(SDL_WINDOWEVENT_CLOSE));
    g_passedKey = SDL_SCANCODE_UNKNOWN;
    PumpWindowMessages();
    EXPECT_EQ(Messages(), (std::vector<uint32_t>{WM_SIZE, WM_SDLEVENT, WM_CLOSE}));
    EXPECT_EQ(g_received[0].wparam, SIZE_MINIMIZED);
    EXPECT_EQ(g_received[0].lparam, 0);
    EXPECT_EQ(g_passedKey, SDL_SCANCODE_F10);
}

TEST_F(SdlWindow, EventsOfNoLiveWindowAreDropped)
{
    PumpWindowMessages();
    g_received.clear();
    SDL_Event stray = OwnEvent(SDL_WINDOWEVENT_CLOSE);
    // Shifting the id gives one that no live window has, so the pump must drop the event.
    stray.window.windowID += 1000;
    Push(stray);
    PumpWindowMessages();
    EXPECT_TRUE(g_received.empty());
}

TEST_F(SdlWindow, AProcedureMayDestroyItsWindowBetweenTwoMessagesOfOneEvent)
{
    HWND doomed = CreateWindow({"JQXWINDOWFRAME", Record, 0, 0, 0, 0, 32, 32});
    ASSERT_NE(doomed, nullptr);
    PumpWindowMessages();
    g_received.clear();
    SDL_Event focus = {};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    // Focus gained gives WM_ACTIVATEAPP and then WM_SETFOCUS. g_destroyOnFocus is set only after
    // the push, so only the pump's delivery triggers the destruction.
    focus.window.windowID = SDL_GetWindowID(GetSDLWindow(doomed));
    Push(focus);
    g_destroyOnFocus = doomed;
    PumpWindowMessages();
    // WM_ACTIVATEAPP destroyed the window; its WM_SETFOCUS has nowhere to go.
    EXPECT_EQ(Messages(), std::vector<uint32_t>{WM_ACTIVATEAPP});
}

}  // namespace
