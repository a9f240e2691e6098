/*
 * Tests the desktop layer against a real SDL frame window. EnableTaskSwitching switches the task
 * keys off (0) and on (1) in strict pairs. It grabs or frees the keyboard of the window it is
 * given, or, when given null, of the main window the installed services report. A second off, or
 * an on without an off, fails an assertion. SetMousePosition places the cursor in the main
 * window's pixels, which SDL reads back.
 */
#include "OS/desktop.h"

#include "OS/app_services.h"
#include "platform/win/keyboard_grab.h"
#include "support/frame_window.h"

#include <SDL.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Lets calls made with a null window find this window for the object's lifetime.
class CMainWindowServices : public IAppServices {
public:
    explicit CMainWindowServices(HWND window) : m_window(window) { SetAppServices(this); }
    ~CMainWindowServices() override { SetAppServices(nullptr); }
    HWND GetMainWindow() override { return m_window; }

private:
    HWND m_window;
};

TEST(Desktop, ThePlatformIsNoneOfTheDesktopsTheProgramKnows)
{
    EXPECT_EQ(GetPlatform(), 0);
}

TEST(Desktop, TheTaskKeysGoOffBeforeTheWindowIsMadeAndOnAgainAtTheEnd)
{
    // The game switches them off before it has a window; its window grabs the keyboard
    // once it is full screen with the focus.
    EXPECT_EQ(EnableTaskSwitching(nullptr, 0), 1);
    EXPECT_TRUE(TaskKeysOff());
    HWND window = NewFrameWindow();
    ASSERT_NE(window, nullptr);
    SendFocusEvent(window, true);
    // The window must have the focus and be full screen before the keyboard is grabbed.
    SetFullscreenNow(window, true);
    EXPECT_TRUE(KeyboardGrabbed(window));
    {
        CMainWindowServices services(window);
        // With a null window, the window to release comes from the installed services.
        EXPECT_EQ(EnableTaskSwitching(nullptr, 1), 1);
    }
    // The keys are back on and the grab is gone even after the services are uninstalled.
    EXPECT_FALSE(TaskKeysOff());
    EXPECT_FALSE(KeyboardGrabbed(window));

    // And with the window given.
    EXPECT_EQ(EnableTaskSwitching(window, 0), 1);
    EXPECT_TRUE(KeyboardGrabbed(window));
    EXPECT_EQ(EnableTaskSwitching(window, 1), 1);
    EXPECT_FALSE(KeyboardGrabbed(window));
    DestroyWindow(window);
}

TEST(DesktopDeathTest, SwitchingTheKeysOffTwiceOrOnWithoutOffIsAProgrammingError)
{
    EXPECT_EXIT(EnableTaskSwitching(nullptr, 1), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(
        {
            EnableTaskSwitching(nullptr, 0);
            EnableTaskSwitching(nullptr, 0);
        },
        ::testing::ExitedWithCode(255), "ASSERTION failed");
}

TEST(Desktop, TheCursorMovesToAPixelOfTheMainWindow)
{
    HWND window = NewFrameWindow();
    ASSERT_NE(window, nullptr);
    {
        CMainWindowServices services(window);
        SetMousePosition(160, 100);
    }
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 100);
    DestroyWindow(window);
}

}  // namespace
