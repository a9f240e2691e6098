/*
 * Tests how a display mode is chosen and which modes the offscreen SDL driver reports.
 * FindNearestMode returns the index of the mode closest to the request, or -1 for an empty list.
 * ListDisplayModes is run on a real window.
 */
#include "platform/d3dapp/display_modes.h"
#include "platform/win/window_sdl.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

TEST(DisplayModes, NearestModeCountsSizeAndBytesPerPixel)
{
    // Indices 0 to 4; mode 1 and mode 3 differ only in bytes per pixel.
    const std::vector<t_display_mode> modes = {
        {640, 480, 4, 0}, {800, 600, 4, 0}, {1024, 768, 4, 0}, {800, 600, 2, 0}, {660, 500, 4, 0}};
    struct {
        int width, height, bytesPerPixel;
        int expected;
    } const cases[] = {
        {800, 600, 4, 1},     // exact
        {800, 600, 2, 3},     // exact, the colour depth decides
        {810, 590, 4, 1},     // 10 + 10
        {900, 700, 4, 2},     // 124 + 68 beats 100 + 100
        {650, 490, 4, 0},     // 10 + 10 twice: the first wins
        {801, 600, 3, 1},     // 1 + 1 against 1 + 1: the first wins
        {0, 0, 0, 0},
        {100000, 100000, 4, 2},
    };
    // The expected indices fit a score of |width difference| + |height difference| + |bytes
    // difference|, lowest wins, ties going to the earlier mode. For 0 x 0 x 0, mode 0 scores 640 +
    // 480 + 4 = 1124, the least.
    for (const auto &row : cases)
        EXPECT_EQ(FindNearestMode(modes, row.width, row.height, row.bytesPerPixel), row.expected)
            << row.width << " x " << row.height << " x " << row.bytesPerPixel;
    // An empty list gives -1, not index 0.
    EXPECT_EQ(FindNearestMode({}, 640, 480, 4), -1);
}

TEST(DisplayModes, ADriverWithoutRealModesOffersTheDesktop)
{
    HWND window = CreateWindow({"JQXWINDOWFRAME", DefWindowProc, 0, 0, 0, 0, 32, 32});
    ASSERT_NE(window, nullptr) << WindowError();
    // SDL's offscreen driver lists one blank mode and a 1024 x 768 desktop.
    std::vector<t_display_mode> modes = ListDisplayModes(window);
    // The blank mode is dropped, so only the desktop mode remains.
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].width, 1024);
    EXPECT_EQ(modes[0].height, 768);
    EXPECT_EQ(modes[0].bytes_per_pixel, 4);
    DestroyWindow(window);
}

}  // namespace
