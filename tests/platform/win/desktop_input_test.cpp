#include "platform/win/cursor.h"
#include "platform/win/keyboard_grab.h"
#include "support/frame_window.h"

#include <SDL.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(KeyboardGrab, WindowsMadeWhileTheTaskKeysAreOffGrabTheKeyboard)
{
    HWND before = NewFrameWindow();
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(KeyboardGrabbed(before));

    // Switched off before the game's window exists.
    SetTaskKeysOff(nullptr, true);
    EXPECT_TRUE(TaskKeysOff());
    HWND game = NewFrameWindow();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(KeyboardGrabbed(game));
    EXPECT_FALSE(KeyboardGrabbed(before));

    SetTaskKeysOff(game, false);
    EXPECT_FALSE(TaskKeysOff());
    EXPECT_FALSE(KeyboardGrabbed(game));

    // Switched off with the window there.
    SetTaskKeysOff(game, true);
    EXPECT_TRUE(KeyboardGrabbed(game));
    SetTaskKeysOff(game, false);
    EXPECT_FALSE(KeyboardGrabbed(game));
    HWND after = NewFrameWindow();
    EXPECT_FALSE(KeyboardGrabbed(after));

    DestroyWindow(after);
    DestroyWindow(game);
    DestroyWindow(before);
}

TEST(Cursor, AWarpPutsTheCursorAtTheWindowsPixel)
{
    HWND window = NewFrameWindow();
    ASSERT_NE(window, nullptr);
    WarpCursor(window, 33, 44);
    // Headless, no window has the mouse, so the move reaches no window procedure; SDL's
    // own cursor position shows it.
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    EXPECT_EQ(x, 33);
    EXPECT_EQ(y, 44);
    DestroyWindow(window);
}

}  // namespace
