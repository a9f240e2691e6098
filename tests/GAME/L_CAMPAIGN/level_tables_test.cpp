// The level interface's tables: toolbar layout and wrap-around, the clock's text, the
// tutorial text's wrap and the tutorial scripts.

#include "fixed_width_gfx2d.h"

#include "GAME/L_CAMPAIGN/level_hud.h"
#include "GAME/L_CAMPAIGN/level_toolbar.h"
#include "GAME/L_CAMPAIGN/level_tutorial.h"
#include "GAME/L_CAMPAIGN/tutorial_scripts.h"

#include "SCENE/level_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Zeroes every other field, so only the five function counts differ between cases.
t_level_items Items(int build, int repair, int activator, int stop, int bomb)
{
    t_level_items items = {};
    items.build = build;
    items.repair = repair;
    items.activator = activator;
    items.stop = stop;
    items.bomb = bomb;
    return items;
}

TEST(LevelToolbarLayout, ShownButtonsTakeTheNextPlace)
{
    struct t_case {
        const char *why;
        t_level_items items;
        float expected[6];  // Builder .. "Go !"
    };
    // Shown buttons sit 84 apart from 44 in order, and hidden ones take no place: every function
    // gives 44, 128, 212, 296, 380, 464. "Go !" is always shown.
    const t_case cases[] = {
        {"no functions: Go alone, its button at 44 - 24 = 20", Items(0, 0, 0, 0, 0), {-1, -1, -1, -1, -1, 44}},
        {"every function", Items(1, 2, 3, 4, 5), {44, 128, 212, 296, 380, 464}},
        {"no Builder: the Repairman starts at 44", Items(0, 1, 0, 0, 0), {-1, 44, -1, -1, -1, 128}},
        {"gaps are closed", Items(1, 0, 0, 2, 0), {44, -1, -1, 128, -1, 212}},
        {"a negative count shows no button", Items(-1, 0, 0, 0, 1), {-1, -1, -1, -1, 44, 128}},
    };
    for (const t_case &c : cases) {
        // One position per button, with -1 for a button not shown.
        float positions[kLevelFunctionButtons];
        CLevelToolbar::ComputeLayout(c.items, positions);
        for (int i = 0; i < kLevelFunctionButtons; ++i)
            EXPECT_EQ(positions[i], c.expected[i]) << c.why << ", button " << i + 1;
    }
}

TEST(LevelToolbarLayout, NextAndPreviousWrapOverTheShownButtons)
{
    const float all[6] = {44, 128, 212, 296, 380, 464};
    const float goOnly[6] = {-1, -1, -1, -1, -1, 44};
    const float mixed[6] = {44, -1, -1, 128, -1, 212};
    struct t_case {
        const float *positions;
        int current, step, expected;
    };
    // Buttons are numbered 1 to 6, and a step skips the -1 places and wraps. In mixed, going from
    // 6 by +1 passes the end to 1, and going from 1 by -1 gives 6. With Go alone, either step
    // stays on 6.
    const t_case cases[] = {
        {all, 1, 1, 2}, {all, 6, 1, 1}, {all, 1, -1, 6}, {all, 3, -1, 2},
        {goOnly, 6, 1, 6}, {goOnly, 6, -1, 6},
        {mixed, 1, 1, 4}, {mixed, 4, 1, 6}, {mixed, 6, 1, 1}, {mixed, 1, -1, 6}, {mixed, 6, -1, 4},
    };
    for (const t_case &c : cases)
        EXPECT_EQ(CLevelToolbar::StepFunction(c.positions, c.current, c.step), c.expected)
            << "from " << c.current << " by " << c.step;
}

TEST(LevelClock, ShowsMinutesAndTwoDigitSeconds)
{
    struct t_case {
        float timeLeft;
        const char *text;
    };
    // Seconds are floored and always take two digits, and minutes show only from 60 up. So 7 gives
    // 07, 59.99 gives 59, and 125.4 gives 2:05.
    const t_case cases[] = {
        {65.0f, "1:05"}, {42.0f, "42"}, {7.0f, "07"}, {60.0f, "1:00"}, {70.0f, "1:10"},
        {600.0f, "10:00"}, {59.99f, "59"}, {0.5f, "00"}, {125.4f, "2:05"},
    };
    for (const t_case &c : cases) {
        // Sixteen bytes hold the longest text, "10:00", with its terminator.
        char text[16];
        CLevelHud::FormatClock(c.timeLeft, text, sizeof(text));
        EXPECT_STREQ(text, c.text) << c.timeLeft;
    }
}

class TutorialWrapTest : public GFX2DTest {
protected:
    // Each character is charWidth wide in this font, and the line width is 984. The answer is the
    // number of lines filled in lines.
    int Wrap(float charWidth, const std::string &text, std::string lines[2])
    {
        CFixedWidthGFX2D gfx(&m_device, charWidth);
        return CLevelTutorial::WrapText(&gfx, text.c_str(), 984.0f, 20.0f, lines);
    }
};

TEST_F(TutorialWrapTest, OneLineOnlyBelowTheWidth)
{
    std::string lines[2];
    // 98 characters of 10: 980.
    EXPECT_EQ(Wrap(10.0f, std::string(98, 'a'), lines), 1);
    EXPECT_EQ(lines[0], std::string(98, 'a'));
    // 82 characters of 12: exactly 984 is not below it. It all fits (the fit answers 0),
    // so it is cut at its last space.
    const std::string exact = std::string(40, 'b') + " " + std::string(41, 'c');
    EXPECT_EQ(Wrap(12.0f, exact, lines), 2);
    EXPECT_EQ(lines[0], std::string(40, 'b'));
    EXPECT_EQ(lines[1], std::string(41, 'c'));
}

TEST_F(TutorialWrapTest, CutAtTheLastBreakBeforeTheFitDroppingIt)
{
    struct t_case {
        const char *why;
        std::string text;
        std::string first, second;
    };
    // 98 characters fit in 984 at 10 each.
    const std::string head(60, 'x');
    // At 10 per character, 98 fit. The first text is 60+1+30+1+20 = 112 long, and its last space
    // before 98 is at index 91, so the first line is 91 characters. In the fourth case the space
    // sits at index 98, just past the fit, so the cut falls back to index 60.
    const t_case cases[] = {
        {"the last space before character 98", head + " " + std::string(30, 'y') + " " + std::string(20, 'z'),
         head + " " + std::string(30, 'y'), std::string(20, 'z')},
        {"a comma", head + "," + std::string(50, 'y'), head, std::string(50, 'y')},
        {"a full stop", head + "." + std::string(50, 'y'), head, std::string(50, 'y')},
        {"a space just past the fit is not looked at", head + " " + std::string(37, 'y') + " " + std::string(5, 'z'),
         head, std::string(37, 'y') + " " + std::string(5, 'z')},
        {"no break: cut where the characters stop fitting", std::string(120, 'w'), std::string(98, 'w'),
         std::string(22, 'w')},
    };
    for (const t_case &c : cases) {
        std::string lines[2];
        EXPECT_EQ(Wrap(10.0f, c.text, lines), 2) << c.why;
        EXPECT_EQ(lines[0], c.first) << c.why;
        EXPECT_EQ(lines[1], c.second) << c.why;
    }
}

TEST(TutorialScripts, StepCountsAndTheEndRecord)
{
    // Step counts for levels 1 to 6 in turn.
    const int counts[6] = {14, 10, 15, 29, 20, 20};
    for (int level = 1; level <= 6; ++level) {
        const t_tutorial_script *script = GetTutorialScript(level);
        ASSERT_NE(script, nullptr) << level;
        EXPECT_EQ(script->count, counts[level - 1]) << level;
        // The entry at index count, one past the last step, is an end record of zeros with no
        // text.
        const t_tutorial_step &end = GetTutorialStep(*script, script->count);
        EXPECT_EQ(end.op, 0) << level;
        EXPECT_EQ(end.param1, 0) << level;
        EXPECT_EQ(end.text, nullptr) << level;
    }
    // Levels outside 1 to 6 have no script.
    EXPECT_EQ(GetTutorialScript(0), nullptr);
    EXPECT_EQ(GetTutorialScript(7), nullptr);
}

TEST(TutorialScripts, LevelOneAsWritten)
{
    struct t_row {
        int op, param1, param2;
        float x, y;
        const char *text;
    };
    const t_row rows[] = {
        {7, 0, 0, 0, 0, "First, you must learn how to control the camera movements."},
        {7, 0, 0, 0, 0, "You can fly over the map by moving the mouse cursor to the sides of the screen."},
        {7, 0, 0, 0, 0, "You can drag the map by holding the RIGHT (or optionally MIDDLE) mouse button and moving the mouse."},
        {7, 0, 0, 0, 0, "It is also possible to use arrow keys to move over the map. Try to combine the arrow keys and the SHIFT key!"},
        {7, 0, 0, 0, 0, "Using the mouse wheel you can change the camera height."},
        {7, 0, 0, 0, 0, "The same can be done using the PageUp / PageDown keys."},
        {7, 0, 0, 0, 0, "You can change the direction you are looking by using the MIDDLE mouse button (or LEFT mouse button + CTRL)."},
        {7, 0, 0, 0, 0, "You can automatically fly to the location specified by double clicking somewhere on the terrain..."},
        {7, 0, 5, 0, 0, "...and now basics of the game."},
        {8, 1, 0, 3, 0.666f, "The goal of this level is to transport the wagon trains to the destination gate..."},
        {10, 19, 0, 2, 0.75f, "This is the destination gate..."},
        {1, 32, 0, 1, 0.66f, "Click the highlighted icon \"Go\"..."},
        {3, 1, 0, 3, 0.66f, "Move this train by left clicking on it!"},
        {11, 1, 10, 3, 1.2f, "It will go to the destination gate and the level is finished!"},
    };
    // Level one's fourteen steps, checked field by field against the rows above.
    const t_tutorial_script &script = *GetTutorialScript(1);
    ASSERT_EQ(script.count, 14);
    for (int i = 0; i < 14; ++i) {
        const t_tutorial_step &step = GetTutorialStep(script, i);
        EXPECT_EQ(step.op, rows[i].op) << i;
        EXPECT_EQ(step.param1, rows[i].param1) << i;
        EXPECT_EQ(step.param2, rows[i].param2) << i;
        EXPECT_FLOAT_EQ(step.x, rows[i].x) << i;
        EXPECT_FLOAT_EQ(step.y, rows[i].y) << i;
        EXPECT_STREQ(step.text, rows[i].text) << i;
    }
}

TEST(TutorialScripts, EveryStepFliesByItsOperationAndNamesItsTarget)
{
    struct t_flight {
        int op;
        float x, y;
    };
    // Each op has one fixed x and y. An op missing from this table fails the test.
    const t_flight flights[] = {
        {1, 1, 0.66f}, {2, 3, 0.666f}, {3, 3, 0.66f}, {4, 2, 0.75f}, {6, 0, 0}, {7, 0, 0},
        {8, 3, 0.666f}, {9, 2, 0.75f}, {10, 2, 0.75f}, {11, 3, 1.2f}, {12, 2, 0.75f}, {13, 0, 0},
    };
    for (int level = 1; level <= 6; ++level) {
        const t_tutorial_script &script = *GetTutorialScript(level);
        for (int i = 0; i < script.count; ++i) {
            const t_tutorial_step &step = GetTutorialStep(script, i);
            const t_flight *flight = std::find_if(std::begin(flights), std::end(flights),
                                                  [&step](const t_flight &f) { return f.op == step.op; });
            ASSERT_NE(flight, std::end(flights)) << "level " << level << " step " << i << " op " << step.op;
            EXPECT_FLOAT_EQ(step.x, flight->x) << "level " << level << " step " << i;
            EXPECT_FLOAT_EQ(step.y, flight->y) << "level " << level << " step " << i;
            ASSERT_NE(step.text, nullptr);
            EXPECT_GT(strlen(step.text), 0u);
            // Ops 6, 7 and 13 are the only ones allowed to name no target.
            if (step.op != 6 && step.op != 7 && step.op != 13) {
                EXPECT_GT(step.param1, 0) << "level " << level << " step " << i << " names no target";
            }
            if (step.op == 6 || step.op == 11 || step.op == 12) {
                EXPECT_GT(step.param2, 0) << "level " << level << " step " << i << " waits no time";
            }
            if (step.op == 1) {
                // Op 1's param1 must fit in the low six bits, 0 to 63; level one's 32 passes.
                EXPECT_EQ(step.param1 & ~63, 0) << "level " << level << " step " << i;
            }
        }
    }
}

TEST(TutorialScripts, MessageStepsAreOperationsSevenToTen)
{
    for (int op = 0; op <= 13; ++op) {
        // Ops 0 to 13 are tried in turn. Only 7, 8, 9 and 10 count as message steps.
        const t_tutorial_step step = {op, 0, 0, "", 0, 0};
        EXPECT_EQ(IsTutorialMessageStep(step), op >= 7 && op <= 10) << op;
    }
}

}  // namespace
