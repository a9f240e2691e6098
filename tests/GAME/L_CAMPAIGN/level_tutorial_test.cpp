// The tutorial's steps with a script of the test's own: what each step lets through,
// how it advances, and what it draws.

#include "level_fixture.h"

#include "GAME/L_CAMPAIGN/level_hud.h"
#include "GAME/L_CAMPAIGN/level_toolbar.h"
#include "GAME/L_CAMPAIGN/level_tutorial.h"

#include "INPUT/input_event.h"
#include "UI/ui_events.h"

namespace {

// Each entry holds the op, the piece, train or button it targets, a third number and the step's
// text; for the timed steps 4 to 6 that third number is the wait in seconds that
// TimedStepsGoOnAfterTheirSeconds checks.
const t_tutorial_step kSteps[] = {
    {TUTORIAL_ORDER_SERVICE, 2, 0, "Order the service train", 3.0f, 0.666f},
    {TUTORIAL_SWITCH_POINT, 5, 0, "Switch point 5", 2.0f, 0.75f},
    {TUTORIAL_PRESS_BUTTON, kTutorialButtonGo, 0, "Press Go", 1.0f, 0.66f},
    {TUTORIAL_MESSAGE, 0, 0, "Read this", 0.0f, 0.0f},
    {TUTORIAL_WAIT, 0, 3, "Wait three seconds", 0.0f, 0.0f},
    {TUTORIAL_WATCH_TRAIN, 1, 2, "Watch the train", 3.0f, 1.2f},
    {TUTORIAL_WATCH_PIECE, 3, 4, "Watch track 3", 2.0f, 0.75f},
    {TUTORIAL_START_TRAIN, 1, 0, "Start the train", 3.0f, 0.66f},
};
// The count of 8 must match kSteps: index 8 is then one past the last step, where GetCurrentStep
// reports TUTORIAL_END.
const t_tutorial_script kScript = {kSteps, 8};

class TutorialStepsTest : public LevelTest {
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        // g_LevelItems is global, so it is reset to its defaults before build is set, and no
        // setting from an earlier test carries over.
        g_LevelItems = {};
        g_LevelItems.build = 1;
        MakeLevel(kTrainToSaveAndServiceTrain, 2);
        m_level->SetTutorialLevel(1);
        m_tutorial = m_level->GetTutorial();
        m_tutorial->SetScript(&kScript);
        m_toolbar = m_level->GetToolbar();
        m_toolbar->LayoutToolbar();
        m_toolbar->BuildToolbar();
        m_toolbar->SelectFunction(FUNCTION_BUILDER);
        // Performs step 0 at game time 0, so each test starts with the order-service step in
        // force.
        m_tutorial->RunTutorial(Now());
    }

    float Now() const { return static_cast<float>(m_now); }
    void Press(int buttonId)
    {
        // The click goes through the toolbar's own static callback, the path a real button press
        // takes, so the tutorial's refusal of a button is exercised.
        t_event_notify notify = {NOTIFY_CLICK, buttonId, nullptr};
        CLevelToolbar::LevelToolbarCallback(&notify);
    }
    void LeftClick()
    {
        // The button-down is sent to the level, not to the tutorial, so the level must pass it on
        // for a message step to advance.
        t_input_event input = Input(INPUT_BUTTONDOWN, Now(), 1);
        t_game_event event = Event(GAMEEVENT_INPUT, Now(), &input);
        m_level->OnEvent(&event);
    }
    // Every kind of order the player can give, refused.
    void ExpectEverythingRefused(const char *when)
    {
        // Walks every function from FUNCTION_BUILDER to FUNCTION_GO for both trains, relying on
        // those constants forming a contiguous range.
        for (int function = FUNCTION_BUILDER; function <= FUNCTION_GO; ++function) {
            EXPECT_FALSE(m_tutorial->AllowsTrainOrder(1, function)) << when;
            EXPECT_FALSE(m_tutorial->AllowsTrainOrder(2, function)) << when;
        }
        EXPECT_FALSE(m_tutorial->AllowsPointSwitch(5)) << when;
        EXPECT_FALSE(m_tutorial->AllowsTeleportClick()) << when;
        EXPECT_EQ(m_tutorial->GetAllowedButtons(), 0) << when;
    }

    CLevelTutorial *m_tutorial = nullptr;
    CLevelToolbar *m_toolbar = nullptr;
};

TEST_F(TutorialStepsTest, EachStepLetsThroughOnlyWhatItAsksFor)
{
    // 0: an order to service train 2, any function.
    EXPECT_FALSE(m_tutorial->AllowsTrainOrder(1, FUNCTION_GO));
    EXPECT_TRUE(m_tutorial->AllowsTrainOrder(2, FUNCTION_BUILDER));
    EXPECT_TRUE(m_tutorial->AllowsTrainOrder(2, FUNCTION_GO));
    EXPECT_FALSE(m_tutorial->AllowsPointSwitch(5));
    EXPECT_EQ(m_tutorial->GetAllowedButtons(), 0);
    EXPECT_FALSE(m_tutorial->IsMessageStep());
    m_tutorial->Advance(Now());

    // 1: point 5 only.
    EXPECT_FALSE(m_tutorial->AllowsPointSwitch(4));
    EXPECT_TRUE(m_tutorial->AllowsPointSwitch(5));
    EXPECT_FALSE(m_tutorial->AllowsTrainOrder(2, FUNCTION_GO));
    m_tutorial->Advance(Now());

    // 2: the Go button only; the Builder button is refused and does not advance.
    EXPECT_EQ(m_tutorial->GetAllowedButtons(), 32);
    // 1370 is refused: the selection stays the FUNCTION_BUILDER set in SetUp and the step stays 2,
    // while 1375 below both selects FUNCTION_GO and advances to 3.
    Press(1370);
    EXPECT_EQ(m_toolbar->GetSelectedFunction(), FUNCTION_BUILDER);
    EXPECT_EQ(m_tutorial->GetStepIndex(), 2);
    Press(1375);
    EXPECT_EQ(m_toolbar->GetSelectedFunction(), FUNCTION_GO);
    EXPECT_EQ(m_tutorial->GetStepIndex(), 3);

    // 3: a message; a left click anywhere goes on.
    EXPECT_TRUE(m_tutorial->IsMessageStep());
    EXPECT_FALSE(m_tutorial->AllowsTrainOrder(1, FUNCTION_GO));
    LeftClick();
    EXPECT_EQ(m_tutorial->GetStepIndex(), 4);

    // 7 (after the waits): starting train 1 with "Go !" only.
    m_tutorial->SetStepIndex(7);
    EXPECT_FALSE(m_tutorial->AllowsTrainOrder(1, FUNCTION_BUILDER));
    EXPECT_TRUE(m_tutorial->AllowsTrainOrder(1, FUNCTION_GO));
    EXPECT_FALSE(m_tutorial->AllowsTrainOrder(2, FUNCTION_GO));
}

TEST_F(TutorialStepsTest, TimedStepsGoOnAfterTheirSeconds)
{
    struct t_case {
        int step;
        float seconds;
    };
    // The seconds are each step's third field in kSteps: 3, 2 and 4.
    const t_case cases[] = {{4, 3.0f}, {5, 2.0f}, {6, 4.0f}};  // operations 6, 11 and 12
    for (const t_case &c : cases) {
        m_tutorial->SetStepIndex(c.step);
        const float start = Now();
        m_tutorial->RunTutorial(start);
        EXPECT_TRUE(m_tutorial->IsWaiting()) << c.step;
        // At 0.01 s short of the wait the step must not move; at exactly start plus seconds it
        // advances, so the end of a wait is inclusive.
        m_tutorial->UpdateWait(start + c.seconds - 0.01f);
        EXPECT_EQ(m_tutorial->GetStepIndex(), c.step) << "too early";
        LeftClick();
        EXPECT_EQ(m_tutorial->GetStepIndex(), c.step) << "a click does not end a wait";
        m_tutorial->UpdateWait(start + c.seconds);
        EXPECT_EQ(m_tutorial->GetStepIndex(), c.step + 1) << c.step;
    }
}

TEST_F(TutorialStepsTest, AfterTheLastStepNothingIsAllowedOrDrawn)
{
    m_tutorial->SetStepIndex(7);
    // Advancing from the last step moves the index to 8, one past the script, rather than wrapping
    // or staying at 7.
    m_tutorial->Advance(Now());
    EXPECT_EQ(m_tutorial->GetStepIndex(), 8);
    EXPECT_EQ(m_tutorial->GetCurrentStep().op, TUTORIAL_END);
    ExpectEverythingRefused("after the last step");
    Press(1375);
    EXPECT_EQ(m_tutorial->GetStepIndex(), 8);
    LeftClick();
    EXPECT_EQ(m_tutorial->GetStepIndex(), 8);

    CFixedWidthGFX2D gfx(&m_device, 10.0f);
    m_tutorial->DrawTutorialText(&gfx, Now());
    EXPECT_TRUE(gfx.texts.empty());
}

TEST_F(TutorialStepsTest, TextsAreCentredOrWrappedWithTheContinueLine)
{
    CFixedWidthGFX2D gfx(&m_device, 10.0f);
    m_tutorial->SetStepIndex(3);  // "Read this": a message step
    m_tutorial->DrawTutorialText(&gfx, Now());
    ASSERT_EQ(gfx.texts.size(), 2u);
    EXPECT_EQ(gfx.texts[0].text, "Read this");
    // At 10 units per glyph, "Read this" is 9 glyphs and 90 wide, so its x is (1024 - 90) / 2 =
    // 467; the continue line sits 30 below, at 230, in smaller glyphs.
    EXPECT_FLOAT_EQ(gfx.texts[0].x, (1024.0f - 90.0f) / 2.0f);
    EXPECT_FLOAT_EQ(gfx.texts[0].y, 200.0f);
    EXPECT_FLOAT_EQ(gfx.texts[0].gw, 20.0f);
    EXPECT_FLOAT_EQ(gfx.texts[0].gh, 25.0f);
    EXPECT_EQ(gfx.texts[1].text, "Click to continue ...");
    EXPECT_FLOAT_EQ(gfx.texts[1].y, 230.0f);
    EXPECT_FLOAT_EQ(gfx.texts[1].gw, 15.0f);
    EXPECT_FLOAT_EQ(gfx.texts[1].gh, 20.0f);

    // 60 a's, " %d " and 50 b's make 114 glyphs, 1140 units, wider than the 1024 the centring
    // uses, so the text breaks at the space before the b's; wrapped lines start at x 20, step down
    // 25, and the continue line comes 30 below the last one.
    const std::string longText = std::string(60, 'a') + " %d " + std::string(50, 'b');
    const t_tutorial_step wrapped[] = {{TUTORIAL_MESSAGE, 0, 0, longText.c_str(), 0.0f, 0.0f}};
    const t_tutorial_script script = {wrapped, 1};
    m_tutorial->SetScript(&script);
    gfx.texts.clear();
    m_tutorial->DrawTutorialText(&gfx, Now());
    ASSERT_EQ(gfx.texts.size(), 3u);
    EXPECT_EQ(gfx.texts[0].text, std::string(60, 'a') + " %d");  // drawn as text, never as a format
    EXPECT_FLOAT_EQ(gfx.texts[0].x, 20.0f);
    EXPECT_FLOAT_EQ(gfx.texts[0].y, 200.0f);
    EXPECT_EQ(gfx.texts[1].text, std::string(50, 'b'));
    EXPECT_FLOAT_EQ(gfx.texts[1].y, 225.0f);
    EXPECT_FLOAT_EQ(gfx.texts[2].y, 255.0f);

    gfx.texts.clear();
    // A stopped level draws no tutorial text at all, even for a message step.
    m_level->SetStopped(1);
    m_tutorial->DrawTutorialText(&gfx, Now());
    EXPECT_TRUE(gfx.texts.empty()) << "nothing while stopped";
}

TEST_F(TutorialStepsTest, AFlightToATrainThatLeavesEnds)
{
    m_tutorial->SetStepIndex(7);  // train 1 marked, to be started
    m_tutorial->RunTutorial(Now());
    // The train the step marks is removed after the step has started, and UpdateFlight then runs
    // half a second later with it gone.
    m_level->RemoveTrain(TrainWithId(1));
    ASSERT_EQ(TrainWithId(1), nullptr);
    m_now += 0.5;
    t_game_event update = Event(GAMEEVENT_UPDATE, Now());
    m_tutorial->UpdateFlight(&update);
    CFixedWidthGFX2D gfx(&m_device, 10.0f);
    m_tutorial->DrawTutorialText(&gfx, Now());  // no marker over the train gone
    // Only the step's text is drawn: a start-train step adds no continue line.
    ASSERT_EQ(gfx.texts.size(), 1u);
    EXPECT_EQ(gfx.texts[0].text, "Start the train");
}

}  // namespace
