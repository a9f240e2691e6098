// The main campaign's road through the levels: starting a level, its end won, lost,
// skipped or left, the search of the next unfinished level and the level states.

#include "campaign_fixture.h"

#include "GAME/game_camera.h"
#include "MAIN/app_input.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using CampaignFlow = CampaignTest;

// Activation alone must leave the selection screen as both the active toolbar and the current UI,
// with scene view 0 and chapter and level at 0. The loop then checks that each control id the
// later tests press is a child of that screen. The ASSERT stops at the first missing id, and the
// streamed id names it.
TEST_F(CampaignFlow, TheSelectionScreenComesUpOnActivation)
{
    EXPECT_EQ(m_app.Modules().GetActiveToolbar(), m_campaign->GetSelectionScreen());
    EXPECT_EQ(CUIBase::GetCurrent(), m_campaign->GetSelectionScreen());
    EXPECT_EQ(m_app.Loop().GetSceneView(), 0);
    EXPECT_STREQ(m_app.Overlays().GetInfoLine(0), "Chapter 1");
    EXPECT_STREQ(m_app.Overlays().GetInfoLine(1), "Select the level you want to play");
    EXPECT_EQ(m_campaign->GetChapter(), 0);
    EXPECT_EQ(m_campaign->GetLevel(), 0);
    for (int id : {1300, 1301, 1302, 1303, 1304, 1305, 1309, 1310, 1311, 1312, 1313})
        ASSERT_NE(m_campaign->GetSelectionScreen()->FindChild(id), nullptr) << id;
}

TEST_F(CampaignFlow, AChosenLevelStartsAndKeepsItsScene)
{
    Choose(3);
    ASSERT_EQ(g_LevelLog.levels.size(), 1u);
    EXPECT_EQ(g_LevelLog.Last().index, 3);
    EXPECT_EQ(g_LevelLog.Last().events.front(), GAMEEVENT_ACTIVATE);
    EXPECT_TRUE(m_campaign->HasChild());
    EXPECT_EQ(m_app.Loop().GetSceneView(), 1);
    EXPECT_EQ(m_app.Overlays().GetInfoLine(0), nullptr);
    // The second chapter's levels are 7 to 12.
    Send(GAMEEVENT_LEAVE_LEVEL);
    // The level is left first so that Choose runs from the selection screen again. Choosing level
    // 9 must then report chapter index 1.
    Choose(9);
    EXPECT_EQ(g_LevelLog.Last().index, 9);
    EXPECT_EQ(m_campaign->GetChapter(), 1);
}

// With the factory set to null, a choice must create no child and must leave the selection screen
// active. So the campaign has to check the factory before it starts a level.
TEST_F(CampaignFlow, WithoutALevelFactoryAChoiceDoesNothing)
{
    SetLevelFactory(nullptr);
    Choose(1);
    EXPECT_FALSE(m_campaign->HasChild());
    EXPECT_EQ(m_app.Modules().GetActiveToolbar(), m_campaign->GetSelectionScreen());
}

TEST_F(CampaignFlow, ChapterArrowsGoOneWayEach)
{
    Press(1309);
    EXPECT_EQ(m_campaign->GetChapter(), 0);
    Press(1310);
    EXPECT_EQ(m_campaign->GetChapter(), 1);
    EXPECT_STREQ(m_app.Overlays().GetInfoLine(0), "Chapter 2");
    Press(1310);
    EXPECT_EQ(m_campaign->GetChapter(), 1);
    Press(1309);
    EXPECT_EQ(m_campaign->GetChapter(), 0);
    Press(1311);  // a hot area without action
    // The press on 1311 must neither start a level nor open a modal.
    EXPECT_FALSE(m_campaign->HasChild());
    EXPECT_EQ(Modal(), nullptr);
}

// The hidden key sequence that enables every level ("OPEN": O, P, E, N) shows every
// level's finished picture.
TEST_F(CampaignFlow, EnablingAllLevelsRefreshesThePicturesOnce)
{
    // The activation fade is ended first, so the IsFading check after the key sequence reflects
    // only what the sequence triggered.
    EndFade();
    ASSERT_FALSE(m_campaign->IsFading());
    for (int scan : {24, 25, 18, 49})
        m_app.Hotkeys().CheckKeySequence(scan);
    ASSERT_TRUE(m_app.Hotkeys().AllLevels());
    // The first update after the sequence starts one fade. After EndFade, a second update must
    // start none, which is the "once" of the test's name.
    Send(GAMEEVENT_UPDATE);
    EXPECT_TRUE(m_campaign->IsFading());
    EndFade();
    Send(GAMEEVENT_UPDATE);
    EXPECT_FALSE(m_campaign->IsFading());
}

// After a won or skipped level the campaign starts the next unfinished one by itself.
TEST_F(CampaignFlow, TheNextLevelSearch)
{
    // finished holds 1-based level numbers marked done beforehand. played is the level chosen.
    // chapterAfter is the chapter index once the end is handled. refreshed is whether the campaign
    // is fading afterwards.
    struct Case {
        const char *why;
        std::set<int> finished;
        int played;
        int32_t end;  // won or skipped
        int next;     // 0: none, back to the selection screen
        int chapterAfter;
        bool refreshed;
    };
    // Example "into the next chapter": levels 5 and 6 are marked finished and level 4 is won. The
    // search passes 5 and 6, leaves chapter 0 and starts level 7 in chapter 1. In the last row
    // every level is finished, so nothing follows. The played level was already 1, so no fade
    // starts.
    const Case cases[] = {
        {"the next level of the chapter", {}, 1, GAMEEVENT_LEVEL_WON, 2, 0, true},
        {"finished levels are passed", {3, 4}, 2, GAMEEVENT_LEVEL_WON, 5, 0, true},
        {"into the next chapter", {5, 6}, 4, GAMEEVENT_LEVEL_WON, 7, 1, true},
        {"past finished levels of the next chapter", {6, 7, 8}, 5, GAMEEVENT_LEVEL_WON, 9, 1, true},
        {"the last level: nothing follows", {}, 12, GAMEEVENT_LEVEL_WON, 0, 1, true},
        {"a chapter of finished levels is skipped", {7, 8, 9, 10, 11, 12}, 6, GAMEEVENT_LEVEL_WON, 0, 0, true},
        {"skipping goes on in the next chapter", {}, 3, GAMEEVENT_SKIP_LEVEL, 7, 1, true},
        {"skipping in the last chapter starts nothing", {}, 8, GAMEEVENT_SKIP_LEVEL, 0, 1, true},
        {"a level won again refreshes nothing", {1}, 1, GAMEEVENT_LEVEL_WON, 2, 0, false},
        {"... unless the chapter changes", {6}, 6, GAMEEVENT_LEVEL_WON, 7, 1, true},
        {"... or nothing follows", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 3, GAMEEVENT_LEVEL_WON, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // States holds 256 level states indexed by level number minus one. Clearing it keeps one
        // case's win from leaking into the next case.
        std::fill(States(), States() + 256, 0);
        for (int index : c.finished)
            States()[index - 1] = 1;
        // A case may end on chapter 1, and 1309 brings the campaign back to chapter 0, so every
        // case chooses from the same chapter.
        if (m_campaign->GetChapter() == 1)
            Press(1309);
        Choose(c.played);
        ASSERT_TRUE(m_campaign->HasChild());
        // The activation fade is ended here so that the final IsFading check sees only a fade
        // started by the won or skipped end.
        EndFade();
        ASSERT_FALSE(m_campaign->IsFading());
        // made is the log size before the end. So made - 1 is the played level, and log position
        // made is any level started after it.
        const size_t made = g_LevelLog.levels.size();

        Send(c.end);
        EXPECT_TRUE(g_LevelLog.levels[made - 1].deleted);
        EXPECT_EQ(g_LevelLog.levels[made - 1].events.back(), c.end) << "the level hears its end";
        // A win sets the played level's state to 1, and a skip leaves it unchanged. Example
        // "skipping goes on in the next chapter": level 3 is not marked finished, so it stays 0.
        EXPECT_EQ(States()[c.played - 1], c.end == GAMEEVENT_LEVEL_WON || c.finished.count(c.played) ? 1 : 0);
        if (c.next) {
            ASSERT_EQ(g_LevelLog.levels.size(), made + 1);
            EXPECT_EQ(g_LevelLog.Last().index, c.next);
            // The living level is the new one (the played one's memory may hold it).
            ASSERT_NE(Level(), nullptr);
            // Record is compared with made, the log position of the new level, because a pointer
            // comparison alone could match the deleted level.
            EXPECT_EQ(Level()->Record(), made);
            EXPECT_TRUE(m_campaign->HasChild());
        } else {
            EXPECT_EQ(g_LevelLog.levels.size(), made);
            EXPECT_FALSE(m_campaign->HasChild());
            EXPECT_EQ(m_app.Modules().GetActiveToolbar(), m_campaign->GetSelectionScreen());
        }
        EXPECT_EQ(m_campaign->GetChapter(), c.chapterAfter);
        EXPECT_EQ(m_campaign->IsFading(), c.refreshed);
        // A started level is left so that the next case's Choose starts from the selection screen.
        if (m_campaign->HasChild())
            Send(GAMEEVENT_LEAVE_LEVEL);
    }
}

// A won report is acted on at the next update: the simulation stops and the level-complete screen
// shows. The level's state is written only after the click. Then level 2 starts and the dialog
// flags clear.
TEST_F(CampaignFlow, TheWonLevelGoesOnThroughLevelComplete)
{
    Choose(1);
    Level()->Report(GAMEEVENT_LEVEL_WON);
    Send(GAMEEVENT_UPDATE);
    EXPECT_EQ(m_app.Modules().IsSimulationRunning(), 0);
    EXPECT_EQ(m_campaign->GetDialogFlags(), CMainCampaign::DIALOG_COMPLETE_SHOWN);
    EXPECT_EQ(m_app.Modules().GetActiveToolbar(), m_campaign->GetLevelCompleteScreen());
    EXPECT_EQ(States()[0], 0) << "not before the click";
    // The click anywhere on the screen goes on.
    QueueClick(100, 100);
    // Frames are stepped so that the queued click reaches the level-complete screen.
    StepThrough(0.0, 0.01, 0.001);
    EXPECT_EQ(States()[0], 1);
    EXPECT_EQ(g_LevelLog.levels.size(), 2u);
    EXPECT_EQ(g_LevelLog.Last().index, 2);
    EXPECT_EQ(m_campaign->GetDialogFlags(), 0);
}

// Lost and won are both reported before a single update. The won path must be taken with no modal
// opened, and a second update must find nothing left to act on.
TEST_F(CampaignFlow, WonAndLostInOneUpdateTakeOnlyTheWonPath)
{
    Choose(1);
    Level()->Report(GAMEEVENT_LEVEL_LOST);
    Level()->Report(GAMEEVENT_LEVEL_WON);
    Send(GAMEEVENT_UPDATE);
    EXPECT_EQ(m_campaign->GetDialogFlags(), CMainCampaign::DIALOG_COMPLETE_SHOWN);
    EXPECT_EQ(Modal(), nullptr);
    Send(GAMEEVENT_UPDATE);
    EXPECT_EQ(Modal(), nullptr) << "the reports were acted on once";
}

TEST_F(CampaignFlow, LeavingAndEndingALevelSilenceItsScene)
{
    // Each of the four ends must stop the vehicle sound and pause the ambient sound exactly once.
    for (int32_t end : {GAMEEVENT_LEAVE_LEVEL, GAMEEVENT_LEVEL_LOST, GAMEEVENT_LEVEL_WON, GAMEEVENT_SKIP_LEVEL}) {
        SCOPED_TRACE(end);
        // A won or skipped end may have started the next level, so that level is left first and
        // Choose works from the selection screen.
        if (m_campaign->HasChild())
            Send(GAMEEVENT_LEAVE_LEVEL);
        Choose(1);
        // The counters are reset after Choose so that only the end's own calls are counted.
        g_LevelLog.vehicleSoundStops = g_LevelLog.ambientSoundPauses = 0;
        Send(end);
        EXPECT_EQ(g_LevelLog.vehicleSoundStops, 1);
        EXPECT_EQ(g_LevelLog.ambientSoundPauses, 1);
    }
}

// Leaving deletes the level without marking it finished (index 1 is level 2). It restores scene
// view 0 and the selection toolbar, and a new choice then works.
TEST_F(CampaignFlow, LeavingALevelGoesBackToTheSelectionScreen)
{
    Choose(2);
    Send(GAMEEVENT_LEAVE_LEVEL);
    EXPECT_FALSE(m_campaign->HasChild());
    EXPECT_TRUE(g_LevelLog.Last().deleted);
    EXPECT_EQ(States()[1], 0);
    EXPECT_EQ(m_app.Modules().GetActiveToolbar(), m_campaign->GetSelectionScreen());
    EXPECT_EQ(m_app.Loop().GetSceneView(), 0);
    EXPECT_NE(m_app.Modules().GetCurrentScene(), m_scene) << "the level's scene stays the backdrop";
    Choose(3);
    EXPECT_EQ(g_LevelLog.Last().index, 3);
}

// Deleting the module while a level runs must delete the level before the campaign's own scene
// goes. It must also leave no toolbar active.
TEST_F(CampaignFlow, DeletingTheCampaignDuringALevelDeletesTheLevelFirst)
{
    Choose(4);
    ASSERT_TRUE(m_campaign->HasChild());
    // As the game stops: the scene current no more, then the module (whose level checks
    // that its scene is still there), then the campaign's own scene.
    m_app.Modules().SetCurrentScene(nullptr);
    m_app.Modules().DeleteGameModule();
    EXPECT_TRUE(g_LevelLog.Last().deleted);
    EXPECT_EQ(m_app.Modules().GetActiveToolbar(), nullptr);
}

// One left press is examined once, by the level: the campaign's own shared handling
// stays out while a level runs.
class CampaignFlights : public CampaignTest {
protected:
    // Level 1 runs, the camera is aimed at the ground, the screen size is set and one frame is
    // rendered. Only after these does the pointer get placed.
    void SetUp() override
    {
        CampaignTest::SetUp();
        Choose(1);
        // The camera over the flat ground of the level's scene, the pointer in the middle
        // of the 64 x 64 screen.
        const float eye[3] = {0.0f, 500.0f, -1000.0f}, target[3] = {0.0f, 0.0f, 0.0f};
        m_app.Camera().GetCamera().LookAt(eye, target, 0.0f);
        m_app.Input().SetScreenSize(64, 64);
        m_app.Loop().RenderFrame(m_app.GameTime(), 0);
        m_app.Input().SetMouse(512, 384);
    }
    // PressAt sends a left button-down at the given time through the campaign's event path, which
    // passes it on to the running level.
    void PressAt(float time)
    {
        t_input_event input = {};
        input.type = INPUT_BUTTONDOWN;
        input.button = 1;
        input.time = time;
        Send(GAMEEVENT_INPUT, &input);
    }
    // Flying is true while the game camera's path is still unfinished at time, that is, while a
    // flight started by the presses is running.
    bool Flying(float time) { return !g_GameCamera.IsPathDone(time); }
};

TEST_F(CampaignFlights, OnePressIsNoDoubleClick)
{
    PressAt(100.0f);
    EXPECT_FALSE(Flying(101.0f));
}

// Presses 0.19 s apart fly and presses 0.2 s apart do not, so the limit is strictly below 0.2 s.
// Each check comes one second after the second press.
TEST_F(CampaignFlights, TwoPressesFlyOnlyWhenCloserThanTheDoubleClick)
{
    PressAt(200.0f);
    PressAt(200.19f);
    EXPECT_TRUE(Flying(201.0f));
    PressAt(300.0f);
    PressAt(300.2f);
    EXPECT_FALSE(Flying(301.0f));
}

TEST_F(CampaignFlights, NoFlightOverTheLevelsToolbar)
{
    // At y 720 the pointer is over the levels toolbar, which the ASSERT confirms before the fast
    // pair is pressed.
    m_app.Input().SetMouse(512, 720);
    ASSERT_TRUE(m_app.Modules().IsPointerOverToolbar());
    PressAt(400.0f);
    PressAt(400.1f);
    EXPECT_FALSE(Flying(401.0f));
}

}  // namespace
