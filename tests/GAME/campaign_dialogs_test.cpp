// The main campaign's dialogs and screens: pause, "You lose", "Level complete", the quit
// question, the credits, the options menu and the level descriptions on hover.

#include "campaign_fixture.h"

#include "GAME/options_menu.h"
#include "MAIN/app_input.h"

#include "UI/ui_keys.h"

#include <gtest/gtest.h>

namespace {

using CampaignDialogs = CampaignTest;

// Listed in answer order: PauseMenuCallback 0 leaves the level, 1 asks about a restart, 2 opens
// the options and 3 resumes, as the tests below check.
const std::vector<std::string> kPauseItems = {"Exit from the level", "Restart this level", "Options",
                                              "Continue with game"};

TEST_F(CampaignDialogs, EscapeDuringALevelPausesIt)
{
    // Pressing the first selection button starts level 1, which the factory set in SetUp makes a
    // CRecordingLevel logging into g_LevelLog.
    Choose(1);
    Key(INPUT_KEYDOWN, UI_SCAN_ESCAPE);
    EXPECT_EQ(ModalTitle(), "PAUSE");
    EXPECT_EQ(ModalItems(), kPauseItems);
    EXPECT_TRUE(g_LevelLog.LastGot(GAMEEVENT_PAUSE));
    EXPECT_EQ(m_app.Modules().GetActiveToolbar(), nullptr);
    EXPECT_EQ(m_campaign->GetDialogFlags(), CMainCampaign::DIALOG_PAUSED);
    // Keys go nowhere while paused.
    const size_t events = g_LevelLog.Last().events.size();
    Key(INPUT_KEYDOWN, 30);
    EXPECT_EQ(g_LevelLog.Last().events.size(), events);
}

TEST_F(CampaignDialogs, ALevelThatCannotBePausedIsNot)
{
    // The recording level's Query answers kLevelQueryPausable with this value, so 0 makes the
    // level refuse pausing.
    g_LevelLog.pausable = 0;
    Choose(1);
    Key(INPUT_KEYDOWN, UI_SCAN_ESCAPE);
    EXPECT_EQ(Modal(), nullptr);
    EXPECT_FALSE(g_LevelLog.LastGot(GAMEEVENT_PAUSE));
    EXPECT_EQ(m_campaign->GetDialogFlags(), 0);
    Key(INPUT_KEYDOWN, 30);
    EXPECT_TRUE(g_LevelLog.LastGot(GAMEEVENT_INPUT)) << "other keys go to the level";
}

TEST_F(CampaignDialogs, EscapeWithoutALevelOpensTheOptions)
{
    Key(INPUT_KEYDOWN, UI_SCAN_ESCAPE);
    EXPECT_EQ(ModalTitle(), "OPTIONS");
    // Answer 6 closes the options menu, leaving no modal behind.
    OptionsMenuCallback(6);
}

TEST_F(CampaignDialogs, EachPauseAnswerSendsItsEvent)
{
    struct Case {
        int answer;
        int32_t sent;
        bool levelGoes;
    };
    for (const Case &c : {Case{0, GAMEEVENT_LEAVE_LEVEL, true}, Case{2, GAMEEVENT_RESUME, false},
                          Case{3, GAMEEVENT_RESUME, false}}) {
        SCOPED_TRACE(c.answer);
        // Answer 0 deletes the level, so the next case chooses a new one; answers 2 and 3 keep it,
        // and the last case reuses the same level.
        if (!m_campaign->HasChild())
            Choose(1);
        Key(INPUT_KEYDOWN, UI_SCAN_ESCAPE);
        ASSERT_EQ(ModalTitle(), "PAUSE");
        CMainCampaign::PauseMenuCallback(c.answer);
        EXPECT_EQ(g_LevelLog.Last().events.back(), c.sent);
        EXPECT_EQ(g_LevelLog.Last().deleted, c.levelGoes);
        EXPECT_EQ(m_campaign->GetDialogFlags(), 0);
        // Answer 2 resumes and opens the options over the running level; they are closed before
        // the next case.
        if (c.answer == 2) {
            EXPECT_EQ(ModalTitle(), "OPTIONS");
            OptionsMenuCallback(6);
        }
        EXPECT_EQ(Modal(), nullptr);
    }
}

// "Restart this level" asks first, in a nested loop; the question's answer is a click.
TEST_F(CampaignDialogs, RestartIsAskedFirst)
{
    Choose(1);
    for (bool yes : {true, false}) {
        Key(INPUT_KEYDOWN, UI_SCAN_ESCAPE);
        ASSERT_EQ(ModalTitle(), "PAUSE");
        // Two items: the panel is 120 high, its title at 324, item j at 324 + 30 j + 45.5.
        QueueClick(512, yes ? 375 : 405);
        CMainCampaign::PauseMenuCallback(1);
        EXPECT_EQ(g_LevelLog.Last().events.back(), yes ? GAMEEVENT_RESTART_LEVEL : GAMEEVENT_RESUME);
        EXPECT_EQ(m_campaign->GetDialogFlags(), 0);
        EXPECT_EQ(Modal(), nullptr);
        EXPECT_TRUE(m_campaign->HasChild());
    }
}

TEST_F(CampaignDialogs, TheLoseMenuOffersToSkipOnceFiveLevelsAreFinished)
{
    for (int finished : {4, 5}) {
        SCOPED_TRACE(finished);
        // States() holds one finished flag per level, level i at i - 1; marking levels 2 onward
        // leaves level 1, the one played, unfinished.
        std::fill(States(), States() + 256, 0);
        for (int index = 2; index < 2 + finished; ++index)
            States()[index - 1] = 1;
        Choose(1);
        // The level reports the loss to the campaign, which shows the lose menu on its next update
        // rather than at once.
        Level()->Report(GAMEEVENT_LEVEL_LOST);
        Send(GAMEEVENT_UPDATE);
        EXPECT_EQ(ModalTitle(), "You lose");
        std::vector<std::string> items = {"Exit from the level", "Restart this level"};
        if (finished == 5)
            items.push_back("Skip this level");
        EXPECT_EQ(ModalItems(), items);
        EXPECT_EQ(m_campaign->GetDialogFlags(), CMainCampaign::DIALOG_LOSE_SHOWN);
        EXPECT_EQ(m_app.Modules().GetActiveToolbar(), nullptr);
        // Exiting deletes the level, so the second round starts a fresh one.
        CMainCampaign::LoseMenuCallback(0);
        EXPECT_TRUE(g_LevelLog.Last().deleted);
    }
}

TEST_F(CampaignDialogs, EachLoseAnswerSendsItsEvent)
{
    Finish({2, 3, 4, 5, 6});
    // Restart (1) keeps the level for the skip (2), which deletes it, so exit (0) needs a new one;
    // the five levels finished above make the skip item present.
    for (int answer : {1, 2, 0}) {
        SCOPED_TRACE(answer);
        if (!m_campaign->HasChild())
            Choose(1);
        Level()->Report(GAMEEVENT_LEVEL_LOST);
        Send(GAMEEVENT_UPDATE);
        ASSERT_EQ(ModalTitle(), "You lose");
        // Taken before the callback; g_LevelLog keeps levels in a deque, so the reference survives
        // any level the answer creates.
        t_level_log::t_level &level = g_LevelLog.Last();
        CMainCampaign::LoseMenuCallback(answer);
        const int32_t expected[] = {GAMEEVENT_LEVEL_LOST, GAMEEVENT_RESTART_LEVEL, GAMEEVENT_SKIP_LEVEL};
        // Each answer must leave its event in the level's log exactly once.
        EXPECT_EQ(std::count(level.events.begin(), level.events.end(), expected[answer]), 1);
        EXPECT_EQ(level.deleted, answer != 1);
        EXPECT_EQ(m_campaign->GetDialogFlags(), 0);
        EXPECT_EQ(Modal(), nullptr);
    }
    EXPECT_EQ(States()[0], 0) << "a skipped level stays unfinished";
}

// While no modal dialog may come up (the credits show), the dialogs wait, and come in
// the order: the level's end before the pause.
TEST_F(CampaignDialogs, PendingDialogsComeUpInOrder)
{
    Choose(1);
    // While the credits show no modal can open, so escape only records the pause as pending.
    m_app.Overlays().StartCredits();
    Key(INPUT_KEYDOWN, UI_SCAN_ESCAPE);
    EXPECT_EQ(m_campaign->GetDialogFlags(), CMainCampaign::DIALOG_PAUSE_PENDING);
    Level()->Report(GAMEEVENT_LEVEL_LOST);
    Send(GAMEEVENT_UPDATE);
    Send(GAMEEVENT_UPDATE);
    EXPECT_EQ(m_campaign->GetDialogFlags(), CMainCampaign::DIALOG_PAUSE_PENDING | CMainCampaign::DIALOG_LOSE_PENDING);
    EXPECT_EQ(Modal(), nullptr);
    m_app.Overlays().StopCredits();
    Send(GAMEEVENT_UPDATE);
    // Once the credits stop, the lose menu comes first and the pending pause is dropped: the level
    // never gets GAMEEVENT_PAUSE.
    EXPECT_EQ(ModalTitle(), "You lose");
    EXPECT_EQ(m_campaign->GetDialogFlags(), CMainCampaign::DIALOG_LOSE_SHOWN);
    EXPECT_FALSE(g_LevelLog.LastGot(GAMEEVENT_PAUSE));
    CMainCampaign::LoseMenuCallback(0);
}

TEST_F(CampaignDialogs, APendingPauseComesUpWhenItCan)
{
    Choose(1);
    m_app.Overlays().StartCredits();
    Key(INPUT_KEYDOWN, UI_SCAN_ESCAPE);
    Send(GAMEEVENT_UPDATE);
    EXPECT_EQ(Modal(), nullptr);
    m_app.Overlays().StopCredits();
    Send(GAMEEVENT_UPDATE);
    EXPECT_EQ(ModalTitle(), "PAUSE");
    EXPECT_TRUE(g_LevelLog.LastGot(GAMEEVENT_PAUSE));
    EXPECT_EQ(m_campaign->GetDialogFlags(), CMainCampaign::DIALOG_PAUSED);
}

// The options opened from the pause menu leave the level running under them: a lost
// level waits for them to close rather than push them aside.
TEST_F(CampaignDialogs, ALevelLostUnderTheOptionsWaitsForThemToClose)
{
    Choose(1);
    Key(INPUT_KEYDOWN, UI_SCAN_ESCAPE);
    // Answer 2 opens the options without pausing the level, so its loss can still be reported.
    CMainCampaign::PauseMenuCallback(2);
    ASSERT_EQ(ModalTitle(), "OPTIONS");
    Level()->Report(GAMEEVENT_LEVEL_LOST);
    Send(GAMEEVENT_UPDATE);
    EXPECT_EQ(ModalTitle(), "OPTIONS");
    EXPECT_EQ(m_campaign->GetDialogFlags(), CMainCampaign::DIALOG_LOSE_PENDING);
    OptionsMenuCallback(6);
    Send(GAMEEVENT_UPDATE);
    EXPECT_EQ(ModalTitle(), "You lose");
    CMainCampaign::LoseMenuCallback(0);
    // The lose menu's exit deleted the level, so escape now opens the options as it does with no
    // level.
    Key(INPUT_KEYDOWN, UI_SCAN_ESCAPE);
    EXPECT_EQ(ModalTitle(), "OPTIONS") << "the options open again";
    OptionsMenuCallback(6);
}

TEST_F(CampaignDialogs, ALevelWonWhilePausedIsCompleteOnceThePauseEnds)
{
    Choose(1);
    Key(INPUT_KEYDOWN, UI_SCAN_ESCAPE);
    Level()->Report(GAMEEVENT_LEVEL_WON);
    Send(GAMEEVENT_UPDATE);
    // A win while paused is only queued beside DIALOG_PAUSED; continuing with answer 3 lets the
    // next update show the complete screen as the active toolbar.
    EXPECT_EQ(m_campaign->GetDialogFlags(), CMainCampaign::DIALOG_PAUSED | CMainCampaign::DIALOG_COMPLETE_PENDING);
    CMainCampaign::PauseMenuCallback(3);
    Send(GAMEEVENT_UPDATE);
    EXPECT_EQ(m_campaign->GetDialogFlags(), CMainCampaign::DIALOG_COMPLETE_SHOWN);
    EXPECT_EQ(m_app.Modules().GetActiveToolbar(), m_campaign->GetLevelCompleteScreen());
}

TEST_F(CampaignDialogs, QuitYesEndsTheGameAndNoDoesNot)
{
    Press(1312);
    EXPECT_EQ(ModalTitle(), "Quit game ?");
    EXPECT_EQ(ModalItems(), (std::vector<std::string>{"Yes", "No"}));
    // On the quit question answer 1 is No and answer 0 is Yes.
    CMainCampaign::QuitQuestionCallback(1);
    EXPECT_EQ(Modal(), nullptr);
    EXPECT_FALSE(m_app.QuitRequested());
    Press(1312);
    CMainCampaign::QuitQuestionCallback(0);
    EXPECT_EQ(Modal(), nullptr);
    EXPECT_TRUE(m_app.QuitRequested());
}

// The credits end on a button release, which must not also press the button under it.
TEST_F(CampaignDialogs, TheReleaseThatEndsTheCreditsPressesNothing)
{
    Press(1313);
    ASSERT_TRUE(m_app.Overlays().CreditsShowing());
    // This click is consumed by ending the credits; the same click again opens the quit question,
    // so the point lies on the quit button.
    QueueClick(960, 740);  // on the quit area
    StepThrough(0.0, 0.01, 0.001);
    EXPECT_FALSE(m_app.Overlays().CreditsShowing());
    EXPECT_EQ(Modal(), nullptr);
    QueueClick(960, 740);
    StepThrough(0.01, 0.02, 0.001);
    EXPECT_EQ(ModalTitle(), "Quit game ?");
    CMainCampaign::QuitQuestionCallback(1);
}

TEST_F(CampaignDialogs, EscapeEndsTheCredits)
{
    Press(1313);
    Key(INPUT_KEYUP, UI_SCAN_ESCAPE);
    EXPECT_FALSE(m_app.Overlays().CreditsShowing());
}

// Hovering a level picture describes the level from its info file; elsewhere the
// chapter prompt comes back.
TEST_F(CampaignDialogs, HoverDescribesTheLevelUnderThePointer)
{
    // The info file holds three quoted strings; the second becomes the level's title line and the
    // third its description.
    m_folder.Write("DATA/SCENES/DEMO/L35/info.txt", "\"Ann\" \"First Steps\" \"Start the train.\"");
    m_app.Input().SetMouse(230, 300);  // level 1: index 1, folder L35
    Send(GAMEEVENT_HOVER);
    EXPECT_STREQ(m_app.Overlays().GetInfoLine(0), "Chapter 1");
    EXPECT_STREQ(m_app.Overlays().GetInfoLine(1), "Level 1 : \"First Steps\"");
    EXPECT_STREQ(m_app.Overlays().GetInfoLine(2), "Start the train.");

    m_app.Input().SetMouse(800, 100);
    Send(GAMEEVENT_HOVER);
    EXPECT_STREQ(m_app.Overlays().GetInfoLine(1), "Select the level you want to play");
    m_app.Input().SetMouse(230, 300);
    Send(GAMEEVENT_HOVER);
    EXPECT_STREQ(m_app.Overlays().GetInfoLine(1), "Level 1 : \"First Steps\"") << "described again";

    // Level 2 (folder L36) has no info file: the lines stay.
    m_app.Input().SetMouse(365, 300);
    Send(GAMEEVENT_HOVER);
    EXPECT_STREQ(m_app.Overlays().GetInfoLine(1), "Level 1 : \"First Steps\"");
}

TEST_F(CampaignDialogs, TheStartScreenIsDrawnOnlyWithoutALevel)
{
    // Sent once before a level exists and once after; the second must reach the level's log.
    Send(GAMEEVENT_OVERLAY);
    Choose(1);
    Send(GAMEEVENT_OVERLAY);
    EXPECT_TRUE(g_LevelLog.LastGot(GAMEEVENT_OVERLAY));
}

}  // namespace
