/*
 * Tests CWindow's window procedure, which turns platform messages into short integer records
 * passed to an event callback and hands some messages on to an application window procedure. The
 * WindowProcedure fixture creates a 640 x 480 window with RecordEvent as its callback and installs
 * RecordAppMessage as the application procedure, putting the previous one back in TearDown. Both
 * recorders append to global vectors, which SetUp clears, so each test compares the whole sequence
 * of what one window produced. The death tests check that bad indices and calls made before Create
 * end in an assertion.
 */
#include "WINDOW/window.h"

#include "platform/win/window_sdl.h"
#include "support/captured_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace platform;

namespace {

// One event as the callback saw it; operator== lets EXPECT_EQ compare whole vectors of events.
struct t_event {
    int code;
    std::vector<int> data;  // empty for a null record
    bool operator==(const t_event &other) const { return code == other.code && data == other.data; }
};

// Lets gtest print a failing event as {code, a, b, ...}.
std::ostream &operator<<(std::ostream &out, const t_event &event)
{
    out << "{" << event.code;
    for (int value : event.data)
        out << ", " << value;
    return out << "}";
}

// Globals, because the callbacks are plain functions with no test object to write to.
std::vector<t_event> g_events;
std::vector<uint32_t> g_appMessages;

// The number of ints the window sends with each code; 0 means the callback receives null data.
size_t RecordLength(int code)
{
    switch (code) {
    case WINDOWEVENT_SIZE:
    case WINDOWEVENT_BUTTON:
    case WINDOWEVENT_MAXIMIZED:
    case WINDOWEVENT_MINIMIZED:
        return 4;
    case WINDOWEVENT_MOUSEMOVE:
    case WINDOWEVENT_MOVE:
        return 2;
    default:
        return 0;
    }
}

// Fails the test if data is null for a code that carries a record, or present for one that does
// not, then copies exactly RecordLength ints.
int RecordEvent(int code, void *data, CWindow *)
{
    const int *record = static_cast<const int *>(data);
    EXPECT_EQ(record == nullptr, RecordLength(code) == 0) << "code " << code;
    g_events.push_back({code, record ? std::vector<int>(record, record + RecordLength(code)) : std::vector<int>()});
    return 0;
}

// Returns 42 so a test can tell a result that came from the application procedure from the
// window's own 0.
LRESULT RecordAppMessage(HWND, uint32_t message, WPARAM, LPARAM)
{
    g_appMessages.push_back(message);
    return 42;
}

class WindowProcedure : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_events.clear();
        g_appMessages.clear();
        // Keeps the procedure that was installed before so TearDown can restore it and later tests
        // see no recorder.
        m_previousApp = SetAppWindowProc(RecordAppMessage);
        ASSERT_EQ(m_window.Create(nullptr, 640, 480, 0, RecordEvent), 1) << WindowError();
    }
    void TearDown() override { SetAppWindowProc(m_previousApp); }

    LRESULT Send(uint32_t message, WPARAM wparam = 0, LPARAM lparam = 0)
    {
        return SendMessage(m_window.GetHandle(), message, wparam, lparam);
    }

    CWindow m_window;
    WNDPROC m_previousApp = nullptr;
};

TEST_F(WindowProcedure, ButtonRecordsCarryModifiersAndSignedPosition)
{
    EXPECT_EQ(Send(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL | MK_SHIFT, MakeLParam(10, -20)), 42);
    Send(WM_LBUTTONUP, MK_SHIFT, MakeLParam(11, 21));
    Send(WM_MBUTTONDOWN, MK_MBUTTON | MK_CONTROL, MakeLParam(0, 0));
    Send(WM_MBUTTONUP, 0, MakeLParam(0, 0));
    // The expected first values fit left as 1, middle as 4, control as 8 and shift as 16, so the
    // first press gives 1+8+16 = 25; the last value is 0 for a press and 1 for a release, and y =
    // -20 stays signed.
    EXPECT_EQ(g_events, (std::vector<t_event>{{WINDOWEVENT_BUTTON, {25, 10, -20, 0}},
                                              {WINDOWEVENT_BUTTON, {17, 11, 21, 1}},
                                              {WINDOWEVENT_BUTTON, {12, 0, 0, 0}},
                                              {WINDOWEVENT_BUTTON, {4, 0, 0, 1}}}));
    EXPECT_EQ(g_appMessages, (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP}));
}

TEST_F(WindowProcedure, MouseIsCapturedFromTheFirstPressToTheLastRelease)
{
    // Capture follows a count of held buttons: taken at the first press, kept while the right
    // button is still down, freed at the last release.
    Send(WM_LBUTTONDOWN);
    EXPECT_EQ(GetCapture(), m_window.GetHandle());
    Send(WM_RBUTTONDOWN);
    Send(WM_LBUTTONUP);
    EXPECT_EQ(GetCapture(), m_window.GetHandle());
    Send(WM_RBUTTONUP);
    EXPECT_EQ(GetCapture(), nullptr);

    // A release nobody pressed leaves the count at 0: the next press still captures and
    // its release still frees.
    SetCapture(m_window.GetHandle());
    // With no press counted, this release neither frees the capture nor takes the count below 0.
    Send(WM_MBUTTONUP);
    EXPECT_EQ(GetCapture(), m_window.GetHandle());
    ReleaseCapture();
    Send(WM_LBUTTONDOWN);
    EXPECT_EQ(GetCapture(), m_window.GetHandle());
    Send(WM_LBUTTONUP);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowProcedure, SizeKindsAddMaximisedOrMinimised)
{
    Send(WM_SIZE, SIZE_MAXIMIZED, MakeLParam(1024, 768));
    Send(WM_SIZE, SIZE_RESTORED, MakeLParam(800, 600));
    Send(WM_SIZE, SIZE_MINIMIZED, MakeLParam(0, 0));
    // Sizes are unsigned 16-bit words.
    Send(WM_SIZE, SIZE_RESTORED, MakeLParam(40000, 1));
    // A maximise adds a MAXIMIZED record after SIZE and a minimise adds MINIMIZED; the last two
    // ints are always -1, and 40000 shows the width is not read as signed.
    EXPECT_EQ(g_events, (std::vector<t_event>{{WINDOWEVENT_SIZE, {1024, 768, -1, -1}},
                                              {WINDOWEVENT_MAXIMIZED, {1024, 768, -1, -1}},
                                              {WINDOWEVENT_SIZE, {800, 600, -1, -1}},
                                              {WINDOWEVENT_SIZE, {0, 0, -1, -1}},
                                              {WINDOWEVENT_MINIMIZED, {0, 0, -1, -1}},
                                              {WINDOWEVENT_SIZE, {40000, 1, -1, -1}}}));
    // Size messages are handled fully by the window and never forwarded.
    EXPECT_TRUE(g_appMessages.empty());
}

TEST_F(WindowProcedure, MessagesMapToTheirCodesAndTheRestGoToTheApplication)
{
    struct {
        uint32_t message;
        LPARAM lparam;
        std::vector<t_event> events;
        bool toApplication;
        LRESULT result;
    } const cases[] = {
        {WM_MOVE, MakeLParam(-8, 30), {{WINDOWEVENT_MOVE, {-8, 30}}}, false, 0},
        {WM_PAINT, 0, {{WINDOWEVENT_PAINT, {}}}, false, 0},
        {WM_CLOSE, 0, {{WINDOWEVENT_CLOSE, {}}}, false, 0},
        {WM_SETFOCUS, 0, {{WINDOWEVENT_FOCUS, {}}}, true, 42},
        {WM_KILLFOCUS, 0, {{WINDOWEVENT_UNFOCUS, {}}}, true, 42},
        {WM_MOUSEMOVE, MakeLParam(300, -2), {{WINDOWEVENT_MOUSEMOVE, {300, -2}}}, true, 42},
        {WM_ACTIVATEAPP, 0, {}, true, 42},
        {WM_SDLEVENT, 0, {}, true, 42},
    };
    // Move, paint and close are handled and return 0; focus changes and mouse moves make a record
    // and are also forwarded, so they return 42; the last two are only forwarded.
    for (const auto &row : cases) {
        g_events.clear();
        g_appMessages.clear();
        EXPECT_EQ(Send(row.message, 0, row.lparam), row.result) << "message " << row.message;
        EXPECT_EQ(g_events, row.events) << "message " << row.message;
        EXPECT_EQ(g_appMessages.size(), row.toApplication ? 1u : 0u) << "message " << row.message;
    }
    // The close request leaves the window to its owner.
    EXPECT_NE(m_window.GetHandle(), nullptr);
}

TEST_F(WindowProcedure, DestroySendsCloseOnceAndForgetsTheWindow)
{
    // The close record is sent once; the second Destroy finds no handle and does nothing.
    m_window.Destroy();
    EXPECT_EQ(m_window.GetHandle(), nullptr);
    m_window.Destroy();
    EXPECT_EQ(g_events, (std::vector<t_event>{{WINDOWEVENT_CLOSE, {}}}));
}

TEST(Window, MessagesBeforeTheObjectIsKnownReachNoCallback)
{
    g_events.clear();
    // A window made straight from WindowProc has no CWindow attached, so every message returns 0
    // without touching the callback or the capture.
    HWND bare = CreateWindow({"JQXWINDOWFRAME", CWindow::WindowProc, 32, 0, 0, 0, 64, 64});
    ASSERT_NE(bare, nullptr) << WindowError();
    for (uint32_t message : {WM_CLOSE, WM_SIZE, WM_LBUTTONDOWN})
        EXPECT_EQ(SendMessage(bare, message, 0, 0), 0);
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(bare);
}

TEST(Window, CreateKeepsSizeAndStartsHiddenAtTheOrigin)
{
    CWindow window;
    ASSERT_EQ(window.Create(nullptr, 320, 200, 0, RecordEvent), 1);
    EXPECT_EQ(window.GetWidth(), 320);
    EXPECT_EQ(window.GetHeight(), 200);
    EXPECT_EQ(window.GetX(), 0);
    EXPECT_EQ(window.GetY(), 0);
    // Create and CreateChild register different window classes.
    EXPECT_STREQ(GetWindowClassName(window.GetHandle()), "JQXWINDOWFRAME");
    EXPECT_EQ(IsWindowVisible(window.GetHandle()), 0);

    // The returns fit the visibility before the call: hidden, then shown.
    EXPECT_EQ(window.Show(1), 0);
    EXPECT_EQ(window.Show(2), 1);  // any value but 1 hides
    EXPECT_EQ(IsWindowVisible(window.GetHandle()), 0);

    window.SetSize(400, 300);
    window.SetPosition(5, 6);
    window.SetText("Junctiva");
    EXPECT_EQ(window.GetWidth(), 400);
    EXPECT_EQ(window.GetX(), 5);
    // Applies the stored geometry to the window without changing the stored position.
    window.SetWindowPos();
    EXPECT_EQ(window.GetX(), 5);  // the stored position stays
    EXPECT_EQ(window.PumpMessages(), 0);

    // Each call makes a window of its own.
    CWindow second;
    ASSERT_EQ(second.CreateChild(nullptr, 64, 64, WINDOWFLAG_OVERLAPPED | WINDOWFLAG_VISIBLE, RecordEvent), 1);
    EXPECT_NE(second.GetHandle(), window.GetHandle());
    EXPECT_STREQ(GetWindowClassName(second.GetHandle()), "RGUIWINDOWFRAME");
    EXPECT_EQ(IsWindowVisible(second.GetHandle()), 1);
}

TEST(Window, ReparentingIsRefused)
{
    CapturedLog log;
    CWindow window;
    EXPECT_EQ(window.SetParent(nullptr), 0);
    EXPECT_TRUE(log.Contains("CWindow::SetParent(): unsupported\n"));
}

class ReportingWindow : public CWindow {
public:
    void Report(const char *format, const char *source) override
    {
        std::fprintf(stderr, "report [%s] [%s]\n", format, source);
    }
};

TEST(WindowDeathTest, CreationWithoutADisplayReportsAndFails)
{
    // The threadsafe style runs the child as a fresh process, so the environment change stays
    // inside it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits 0 only when Create returns 0 and leaves no handle; stderr must carry the
    // report with its message and source.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            ReportingWindow window;
            std::exit(window.Create(nullptr, 64, 64, 0, RecordEvent) == 0 && !window.GetHandle() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "report \\[%s: unable to create frame window\\] \\[CWindow::Create\\(\\)\\]");
}

TEST(WindowDeathTest, UserPointerIndexMustBeZeroToSeven)
{
    CWindow window;
    int value = 0;
    window.SetUserPointer(7, &value);
    EXPECT_EQ(window.GetUserPointer(7), &value);
    // Indices outside 0..7 hit an assertion that exits with 255.
    EXPECT_EXIT(window.SetUserPointer(8, &value), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(window.GetUserPointer(-1), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

TEST(WindowDeathTest, WindowOperationsNeedAWindow)
{
    CWindow window;
    // Each call needs a handle from Create; on a bare object it asserts.
    EXPECT_EXIT(window.Show(1), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(window.SetSize(10, 10), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(window.PumpMessages(), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

}  // namespace
