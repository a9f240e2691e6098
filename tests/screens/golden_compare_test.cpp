// The golden comparison passes what rounding changes and fails what a person would see
// changed: a panel moved, a text gone, the background black.
#include "picture.h"
#include "picture_compare.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using platform::t_image_level;

constexpr int kWidth = 1024, kHeight = 768;

void Fill(t_image_level &screen, int left, int top, int width, int height, uint8_t b, uint8_t g, uint8_t r)
{
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            uint8_t *pixel = &screen.bytes[(static_cast<size_t>(y) * kWidth + x) * 4];
            pixel[0] = b, pixel[1] = g, pixel[2] = r, pixel[3] = 0xFF;
        }
}

// A screen like the game's menus: a shaded background, a framed panel at (x, y), and
// a line of 20-pixel text in it, its strokes a pixel or two wide, when asked.
t_image_level Screen(int panelX, int panelY, bool text, bool background)
{
    t_image_level screen;
    screen.width = kWidth;
    screen.height = kHeight;
    screen.bytes.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
    if (background)
        for (int y = 0; y < kHeight; ++y)
            Fill(screen, 0, y, kWidth, 1, static_cast<uint8_t>(40 + y / 8), static_cast<uint8_t>(90 + y / 10), 60);
    Fill(screen, panelX, panelY, 300, 200, 30, 30, 110);
    Fill(screen, panelX + 10, panelY + 10, 280, 180, 50, 50, 160);
    if (text)
        for (int letter = 0; letter < 12; ++letter) {
            const int x = panelX + 60 + letter * 15;
            Fill(screen, x, panelY + 90, 2, 20, 255, 255, 255);
            Fill(screen, x, panelY + 90, 9, 2, 255, 255, 255);
            Fill(screen, x + 7, panelY + 99, 2, 11, 255, 255, 255);
        }
    return screen;
}

// Every colour channel moved up or down by up to two levels, as rounding does.
t_image_level Rounded(t_image_level screen)
{
    std::srand(7);
    for (size_t i = 0; i < screen.bytes.size(); ++i)
        if (i % 4 != 3)
            screen.bytes[i] = static_cast<uint8_t>(std::min(255, std::max(0, screen.bytes[i] + std::rand() % 5 - 2)));
    return screen;
}

TEST(GoldenCompare, PassesRoundingAndFailsWhatAPersonSees)
{
    const t_image_level golden = GoldenOf(Screen(362, 284, true, true));
    struct t_case {
        const char *what;
        t_image_level screen;
        bool passes;
    } cases[] = {
        {"the same screen", Screen(362, 284, true, true), true},
        {"rounded by two levels", Rounded(Screen(362, 284, true, true)), true},
        {"the panel 6 pixels to the right", Screen(368, 284, true, true), false},
        {"the panel 6 pixels lower", Screen(362, 290, true, true), false},
        {"the text missing", Screen(362, 284, false, true), false},
        {"the background black", Screen(362, 284, true, false), false},
    };
    for (const t_case &c : cases) {
        const t_golden_difference difference = CompareGolden(golden, GoldenOf(c.screen));
        EXPECT_EQ(Passes(difference), c.passes) << c.what << ": " << Describe(difference);
    }
}

TEST(GoldenCompare, AGoldenReadsBackAsItWasWrittenAndItsHalfSize)
{
    TempFolder folder;
    const t_image_level golden = GoldenOf(Screen(100, 100, true, true));
    EXPECT_EQ(golden.width, 512);
    EXPECT_EQ(golden.height, 384);
    const std::string path = folder.PathOf("golden.png");
    ASSERT_TRUE(WritePicture(golden, path));
    t_image_level read;
    ASSERT_TRUE(ReadPicture(path, read));
    EXPECT_EQ(read.bytes, golden.bytes);
    const t_golden_difference difference = CompareGolden(golden, read);
    EXPECT_EQ(difference.worstTile, 0.0);
    EXPECT_FALSE(Passes(CompareGolden(golden, Screen(100, 100, true, true))))
        << "a full-size screen is not compared with a half-size golden";
}

}  // namespace
