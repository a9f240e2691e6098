// Restart and the quick-save keys as the player uses them: orders by click, F5 and F6,
// the campaign's restart (8).

#include "level_play_fixture.h"

#include "GAME/L_CAMPAIGN/level_saves.h"
#include "GAME/L_CAMPAIGN/level_toolbar.h"

#include "MAIN/text_menu.h"
#include "UI/ui_events.h"

namespace {

// Two trains to save and a service train on a line, a Builder and a time limit.
class RestartTest : public LevelPlayTest {
protected:
    // Trains to save stand on pieces 3 and 9 of one 12-piece line, with the service train between
    // them on piece 6. There is one Builder and a 100 s limit. Each train's place right after
    // StartGame is recorded as the state that a restart or a load must give back.
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        std::vector<CBaseTrack *> line = LayLine(12);
        TrainToSave(1, line[3], 40.0f);
        TrainToSave(2, line[9], 40.0f);
        ServiceTrain(3, line[6], 40.0f);
        t_level_items items = {};
        items.build = 1;
        items.time = 100;
        items.timeSet = 1;
        SaveLevel(items);
        Play();
        StartGame();
        // m_start is indexed by train id 1 to 3, so slot 0 stays unused.
        for (int32_t id = 1; id <= 3; ++id)
            m_start[id] = Place(id);
    }
    // Where the train's front stands on the track.
    struct t_place {
        int32_t piece = -1;
        float distance = 0.0f;
        int32_t direction = 0;
    };
    t_place Place(int32_t id)
    {
        t_place place;
        // The front's piece, its distance along that piece and its direction are read through the
        // train's save-state accessor.
        EXPECT_TRUE(Train(id)->GetSaveState(&place.piece, &place.distance, &place.direction));
        return place;
    }
    void Key(int scan)
    {
        t_input_event event = {};
        event.type = INPUT_KEYDOWN;
        event.scan = scan;
        m_input.events.push_back(event);
        Step();
    }
    void Press(int buttonId)
    {
        // Sends a click notification straight to the toolbar's static callback, carrying the given
        // button id as a button's own click would.
        t_event_notify notify = {NOTIFY_CLICK, buttonId, nullptr};
        CLevelToolbar::LevelToolbarCallback(&notify);
    }
    // The player's orders: both trains to save started, the service train a Builder.
    void PlayABit()
    {
        ClickTrain(1);
        ClickTrain(2);
        Press(1370);
        ClickTrain(3);
        // One second lets the trains move and the clock start before anything is checked.
        RunFor(1.0);
    }
    void ExpectAtStart(const char *when)
    {
        // Each train must be back on its recorded piece within 0.01 in distance, stopped and
        // without a function. The Builder count of 1, its button at x 44, both trains to save, a
        // stopped clock and the full 100 s must all be restored.
        for (int32_t id = 1; id <= 3; ++id) {
            ASSERT_NE(Train(id), nullptr) << when << ", train " << id;
            const t_place place = Place(id);
            EXPECT_EQ(place.piece, m_start[id].piece) << when << ", train " << id;
            EXPECT_NEAR(place.distance, m_start[id].distance, 0.01f) << when << ", train " << id;
            EXPECT_EQ(place.direction, m_start[id].direction) << when << ", train " << id;
            EXPECT_EQ(Train(id)->IsRunning(), 0) << when << ", train " << id;
            ASSERT_NE(m_level->FindRecord(Train(id)), nullptr) << when;
            EXPECT_EQ(m_level->FindRecord(Train(id))->function, FUNCTION_NONE) << when << ", train " << id;
        }
        EXPECT_EQ(g_LevelItems.build, 1) << when;
        EXPECT_FLOAT_EQ(m_level->GetToolbar()->GetButtonX(FUNCTION_BUILDER), 44.0f) << when;
        EXPECT_EQ(m_level->GetTrainsToSaveCount(), 2) << when;
        EXPECT_EQ(m_level->IsClockRunning(), 0) << when;
        EXPECT_FLOAT_EQ(m_level->GetTimeLeft(), 100.0f) << when;
    }

    t_place m_start[4];
};

TEST_F(RestartTest, RestartPutsTheLevelBackAsAtActivationAndDropsTheQuickSaves)
{
    // F5 before any order makes the first quick save the starting state; the F5 after play makes a
    // second.
    Key(kScanF5);
    PlayABit();
    ASSERT_EQ(g_LevelItems.build, 0);
    ASSERT_EQ(m_level->IsClockRunning(), 1);
    ASSERT_GT(std::abs(Place(1).distance - m_start[1].distance), 1.0f) << "the train has run";
    Key(kScanF5);
    ASSERT_EQ(m_level->GetSaves()->GetQuickSaveCount(), 2);

    // The restart goes to the parent's OnEvent as the campaign sends it, not through a key.
    t_game_event restart = Event(GAMEEVENT_RESTART_LEVEL, Now());
    m_parent->OnEvent(&restart);
    EXPECT_EQ(m_level->GetSaves()->GetQuickSaveCount(), 0);
    ExpectAtStart("after the restart");
    // After the restart nothing runs until ordered, so train 1 keeps its place.
    RunFor(1.0);
    EXPECT_NEAR(Place(1).distance, m_start[1].distance, 0.01f) << "nothing runs until ordered";
}

TEST_F(RestartTest, F6ListsTheSaveAndLoadingItPutsTheLevelBack)
{
    Key(kScanF5);
    PlayABit();
    // F6 opens the load menu as the modal and stops the level; with two saves the menu holds three
    // entries.
    Key(kScanF6);
    CTextMenu *menu = m_level->GetSaves()->GetLoadMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(m_app.Modules().GetModal(), menu);
    ASSERT_EQ(menu->GetCount(), 3);
    EXPECT_EQ(m_level->IsStopped(), 1);
    // Answering entry 0, the save taken before any order, returns 1, closes the modal and sets the
    // level running again.
    EXPECT_EQ(m_level->GetSaves()->AnswerLoadMenu(0), 1);
    EXPECT_EQ(m_app.Modules().GetModal(), nullptr);
    ExpectAtStart("after loading the save taken at the start");
    EXPECT_EQ(m_level->IsStopped(), 0);
}

}  // namespace
