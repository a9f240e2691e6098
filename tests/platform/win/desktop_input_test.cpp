#include "platform/win/cursor.h"
#include "platform/win/keyboard_grab.h"
#include "support/frame_window.h"

#include <SDL.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The keyboard is the desktop's unless the game has the keys off and its window is full
// screen with the focus.
TEST(KeyboardGrab, OnlyAFocusedFullScreenWindowWithTheKeysOffGrabs)
{
    for (int keysOff = 0; keysOff < 2; ++keysOff)
        for (int fullscreen = 0; fullscreen < 2; ++fullscreen)
            for (int focused = 0; focused < 2; ++focused)
                EXPECT_EQ(WantsKeyboardGrab(keysOff, fullscreen, focused), keysOff && fullscreen && focused)
                    << "keys off " << keysOff << ", full screen " << fullscreen << ", focused " << focused;
}

TEST(KeyboardGrab, TheGrabFollowsTheFocusAndTheFullScreen)
{
    // Switched off before the game's window exists, as the game does.
    SetTaskKeysOff(nullptr, true);
    HWND game = NewFrameWindow();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(KeyboardGrabbed(game)) << "a new window has no focus";
    EXPECT_EQ(WindowHasFocus(game), 0);

    SendFocusEvent(game, true);
    EXPECT_EQ(WindowHasFocus(game), 1);
    EXPECT_FALSE(KeyboardGrabbed(game)) << "windowed";
    SetFullscreenNow(game, true);
    EXPECT_TRUE(KeyboardGrabbed(game));

    SendFocusEvent(game, false);
    EXPECT_EQ(WindowHasFocus(game), 0);
    EXPECT_FALSE(KeyboardGrabbed(game)) << "the focus left";
    SendFocusEvent(game, true);
    EXPECT_TRUE(KeyboardGrabbed(game)) << "the focus came back";

    SetFullscreenNow(game, false);
    EXPECT_FALSE(KeyboardGrabbed(game)) << "left full screen";
    SetFullscreenNow(game, true);
    EXPECT_TRUE(KeyboardGrabbed(game));

    SetTaskKeysOff(game, false);
    EXPECT_FALSE(TaskKeysOff());
    EXPECT_FALSE(KeyboardGrabbed(game)) << "the keys are on again";
    SendFocusEvent(game, true);
    EXPECT_FALSE(KeyboardGrabbed(game));

    // Switched off with the window there.
    SetTaskKeysOff(game, true);
    EXPECT_TRUE(KeyboardGrabbed(game));
    SetTaskKeysOff(game, false);
    DestroyWindow(game);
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
