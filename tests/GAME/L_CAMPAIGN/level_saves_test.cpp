// Snapshots, quick saves, the load menu and restart: the level comes back as it was,
// trains with their places, motion and records.

#include "level_fixture.h"

#include "GAME/L_CAMPAIGN/level_saves.h"
#include "GAME/L_CAMPAIGN/level_snapshot.h"
#include "GAME/L_CAMPAIGN/level_toolbar.h"

#include "MAIN/text_menu.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/graph_result.h"

#include <cctype>
#include <cstring>

namespace {

// Where a train's front stands.
struct t_place {
    // Filled by GetSaveState. Move feeds the same kind of number to FindTrack as a track id.
    int32_t piece;
    float distance;
    int32_t direction;
};

// "HH:MM:SS".
bool IsTimeOfDay(const char *name)
{
    // A null name or a length other than 8 fails before the loop, so the loop never reads past the
    // end.
    if (!name || strlen(name) != 8)
        return false;
    // Places 2 and 5 must be colons and every other place a digit: "12:04:59" passes and
    // "12-04-59" fails. The cast keeps isdigit defined for chars with the high bit set.
    for (int i = 0; i < 8; ++i)
        if (i == 2 || i == 5 ? name[i] != ':' : !isdigit(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// Records every event the module gets.
class CEventCodesModule : public CGameModule {
public:
    // Keeps each code in the order it arrives and answers 0 to every event.
    int OnEvent(t_game_event *event) override
    {
        codes.push_back(event->code);
        return 0;
    }
    std::vector<int32_t> codes;
};

class LevelSavesTest : public LevelTest {
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        MakeLevel(kTrainToSaveAndServiceTrain, 2);
        // The restore and restart tests expect build 1 and stop 2 back from these counts.
        g_LevelItems = {1, 0, 0, 2, 0, 0, 300, 0, 0, 1, 0};
        m_level->SetLevelOver(0);
        m_level->GetToolbar()->LayoutToolbar();
        m_level->GetToolbar()->BuildToolbar();
        // Stopper is the selection that the restore test expects back after it switches to Go.
        m_level->GetToolbar()->SelectFunction(FUNCTION_STOPPER);
        // The clock runs with 250 s left, the value that the restore and restart tests expect
        // back.
        m_level->SetClock(1, 250.0f, Now());
        m_saves = m_level->GetSaves();
    }
    float Now() const { return static_cast<float>(m_now); }
    t_place PlaceOf(CTrain *train)
    {
        // The piece starts at -1, so a failed GetSaveState also shows as a piece no track has.
        t_place place = {-1, 0.0f, 0};
        EXPECT_TRUE(train->GetSaveState(&place.piece, &place.distance, &place.direction));
        return place;
    }
    void Move(CTrain *train, int32_t piece, float distance)
    {
        t_graph_result result;
        CRailwayGraph *graph = m_scene->GetRailwayGraph();
        // An ASSERT in a void helper only returns from the helper, and the calling test goes on
        // after the failure.
        ASSERT_EQ(graph->PlaceTrain(train, graph->FindTrack(piece), distance, 1, &result), 1);
    }
    // Something of the level to tell the quick saves apart: the time left.
    void SaveWithTimeLeft(float timeLeft)
    {
        // Each quick save carries a different time left, which loading then shows back.
        m_level->SetClock(1, timeLeft, Now());
        m_saves->QuickSave();
    }

    CLevelSaves *m_saves = nullptr;
};

TEST_F(LevelSavesTest, RestoreBringsBackPlacesMotionRecordsAndCounters)
{
    // The fixture's level has two trains: id 1 is the train to save and id 2 the service train,
    // going by the counts checked after the restore.
    CTrain *toSave = TrainWithId(1);
    CTrain *service = TrainWithId(2);
    toSave->SetRunning(1);
    toSave->SetSpeed(-12.5f);
    toSave->SetAcceleration(0.5f);
    toSave->SetState(TRAIN_REVERSING);
    toSave->SetContactFlag(1, 1);
    // The service train's record gets Stopper before the snapshot and Go after it, so the restore
    // can be told apart by which function the record holds.
    m_level->FindRecord(service)->function = FUNCTION_STOPPER;
    const t_place toSavePlace = PlaceOf(toSave);
    const t_place servicePlace = PlaceOf(service);
    // The snapshot is taken only after every change above, so it holds the reversing, running
    // train and is freed with CLevelSaves::FreeSnapshot at the end.
    t_level_snapshot *snapshot = m_saves->TakeSnapshot();
    ASSERT_NE(snapshot, nullptr);

    // The level moves on: the train to save stops further on, the service train takes
    // its old place, a count is used, the time runs, a bridge wears.
    toSave->SetRunning(0);
    toSave->SetSpeed(0.0f);
    toSave->SetAcceleration(0.0f);
    toSave->SetState(TRAIN_RUNNING);
    toSave->SetContactFlag(1, 0);
    Move(toSave, 10, 80.0f);
    // The service train is put on the spot the other train held at the snapshot. The restore
    // therefore has to put back two trains whose old places now overlap.
    Move(service, toSavePlace.piece, toSavePlace.distance);
    m_level->FindRecord(service)->function = FUNCTION_GO;
    g_LevelItems.stop = 1;
    m_level->GetToolbar()->SelectFunction(FUNCTION_GO);
    m_level->SetClock(1, 120.0f, Now());
    // Track 3 gets a bridge lifetime of 2 here. The check after the restore expects -1, which is
    // what the snapshot held.
    m_scene->GetRailwayGraph()->FindTrack(3)->SetBridgeLifetime(2);
    m_level->SetStopped(1);

    // Ten seconds pass before the restore, yet the time left is expected to read 250. The restore
    // sets the clock and does not let it run on.
    m_now += 10.0;
    EXPECT_EQ(m_saves->RestoreSnapshot(*snapshot), 1);
    ASSERT_EQ(TrainWithId(1), toSave);
    ASSERT_EQ(TrainWithId(2), service);
    const t_place a = PlaceOf(toSave), b = PlaceOf(service);
    // The level goes on with one step of 0.005 s: the running train moves that little.
    EXPECT_EQ(a.piece, toSavePlace.piece);
    EXPECT_NEAR(a.distance, toSavePlace.distance, 1.0f);
    EXPECT_EQ(b.piece, servicePlace.piece);
    EXPECT_FLOAT_EQ(b.distance, servicePlace.distance);
    EXPECT_EQ(toSave->IsRunning(), 1);
    EXPECT_NEAR(toSave->GetSpeed(), -12.5f, 0.1f) << "no older saved speed comes back over it";
    EXPECT_EQ(toSave->GetState(), TRAIN_REVERSING);
    EXPECT_EQ(toSave->GetContactFlag(1), 1);
    ASSERT_NE(m_level->FindRecord(service), nullptr);
    EXPECT_EQ(m_level->FindRecord(service)->function, FUNCTION_STOPPER);
    // There is one train of each kind, as in the fixture, so the restore made no duplicates.
    EXPECT_EQ(m_level->GetTrainsToSave().size(), 1u);
    EXPECT_EQ(m_level->GetServiceTrains().size(), 1u);
    EXPECT_EQ(g_LevelItems.stop, 2);
    EXPECT_EQ(m_level->GetToolbar()->GetSelectedFunction(), FUNCTION_STOPPER);
    EXPECT_FLOAT_EQ(m_level->GetTimeLeft(), 250.0f);
    EXPECT_EQ(m_level->IsClockRunning(), 1);
    EXPECT_EQ(m_scene->GetRailwayGraph()->FindTrack(3)->GetBridgeLifetime(), -1);
    EXPECT_EQ(m_level->IsStopped(), 0);
    EXPECT_EQ(m_app.Modules().IsSimulationRunning(), 1);
    CLevelSaves::FreeSnapshot(snapshot);
}

TEST_F(LevelSavesTest, TrainsComeAndGoAsTheSnapshotHoldsThem)
{
    t_level_snapshot *snapshot = m_saves->TakeSnapshot();
    ASSERT_NE(snapshot, nullptr);
    CRailwayGraph *graph = m_scene->GetRailwayGraph();
    t_graph_result result;
    // A train with id 9 is made on track 9 after the snapshot, so the restore must delete it.
    ASSERT_NE(graph->CreateTrainAt("80", 9, graph->FindTrack(9), &result), nullptr);
    m_level->RemoveTrain(TrainWithId(2));
    ASSERT_EQ(TrainWithId(2), nullptr);

    EXPECT_EQ(m_saves->RestoreSnapshot(*snapshot), 1);
    EXPECT_EQ(TrainWithId(9), nullptr) << "made after the snapshot";
    CTrain *remade = TrainWithId(2);
    ASSERT_NE(remade, nullptr) << "removed after the snapshot";
    // The train with id 2 is remade from the snapshot's record: one vehicle, standing on piece 8,
    // with a level record of its own.
    EXPECT_EQ(remade->GetVehicles()->num(), 1);
    EXPECT_EQ(PlaceOf(remade).piece, 8);
    EXPECT_NE(m_level->FindRecord(remade), nullptr);

    // A train the railway cannot place back is deleted, and the rest restored.
    snapshot->trains[0].pieceId = 999;
    // The id is read before the restore, since the restore deletes that train.
    const int32_t lost = snapshot->trains[0].id;
    EXPECT_EQ(m_saves->RestoreSnapshot(*snapshot), 1);
    EXPECT_EQ(TrainWithId(lost), nullptr);
    // There were two trains before, and one of them is lost, so one is left.
    EXPECT_EQ(m_level->GetTrainsToSave().size() + m_level->GetServiceTrains().size(), 1u);
    CLevelSaves::FreeSnapshot(snapshot);
}

TEST_F(LevelSavesTest, PiecesComeAndGoAsTheSnapshotHoldsThem)
{
    CRailwayGraph *graph = m_scene->GetRailwayGraph();
    CBaseTrack *point = graph->FindTrack(11);
    ASSERT_NE(point, nullptr);
    ASSERT_TRUE(point->IsPoint());
    const int route = point->GetRoute();
    // Track 10 is removed before the snapshot. The snapshot therefore holds it among the removed
    // pieces, and the restore takes it out again.
    ASSERT_EQ(m_level->RemovePieceInGame(graph->FindTrack(10)), 1);
    t_level_snapshot *snapshot = m_saves->TakeSnapshot();
    ASSERT_NE(snapshot, nullptr);

    // Since: the point switched, track 1 gone (a bridge breaking), track 10 laid again
    // (a Builder).
    ASSERT_EQ(graph->CanSwitch(point), 1);
    ASSERT_NE(point->GetRoute(), route);
    // The removed piece is looked up by its own position and rebuilt, undoing the removal made
    // before the snapshot.
    t_removed_piece *copy = m_level->FindRemovedPieceNear(m_level->GetRemovedPieces().front().position);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->id, 10);
    ASSERT_EQ(m_level->RebuildRemovedPiece(copy), 1);
    ASSERT_NE(graph->FindTrack(10), nullptr);
    ASSERT_EQ(m_level->RemovePieceInGame(graph->FindTrack(1)), 1);
    ASSERT_EQ(graph->FindTrack(1), nullptr);

    EXPECT_EQ(m_saves->RestoreSnapshot(*snapshot), 1);
    EXPECT_EQ(graph->FindTrack(11)->GetRoute(), route);
    EXPECT_NE(graph->FindTrack(1), nullptr) << "laid again with its id";
    EXPECT_EQ(graph->FindTrack(10), nullptr) << "taken out again";
    // There is exactly one removed piece after the restore: track 1's removal is undone, and track
    // 10 is back in the list.
    ASSERT_EQ(m_level->GetRemovedPieces().size(), 1u);
    EXPECT_EQ(m_level->GetRemovedPieces().front().id, 10);
    CLevelSaves::FreeSnapshot(snapshot);
}

TEST_F(LevelSavesTest, TeleportsAndObstaclesComeBackAsSaved)
{
    CRailwayGraph *graph = m_scene->GetRailwayGraph();
    CBaseTrack *first = graph->FindTrack(1), *second = graph->FindTrack(10);
    // Both tracks get the first-teleport marker. BuildGameObjects then makes the two teleports,
    // and activating one makes the other active too, as the check after ActivateTeleport shows.
    graph->UpdateTrackMarker(first, SUBKIND_FIRST_TELEPORT);
    graph->UpdateTrackMarker(second, SUBKIND_FIRST_TELEPORT);
    m_level->BuildGameObjects(Now());
    ASSERT_EQ(m_level->GetTeleports().size(), 2u);
    ASSERT_FALSE(m_level->IsTeleportActive(first));
    // The obstacle count is kept, since the restore must neither add obstacles nor drop them.
    const size_t obstacles = m_level->GetObstacles().size();
    ASSERT_GT(obstacles, 0u) << "the point's open ends are barred";
    t_level_snapshot *snapshot = m_saves->TakeSnapshot();
    ASSERT_NE(snapshot, nullptr);

    m_level->ActivateTeleport(first, Now());
    ASSERT_TRUE(m_level->IsTeleportActive(second));
    EXPECT_EQ(m_saves->RestoreSnapshot(*snapshot), 1);
    EXPECT_EQ(m_level->GetTeleports().size(), 2u);
    EXPECT_FALSE(m_level->IsTeleportActive(first));
    EXPECT_FALSE(m_level->IsTeleportActive(second));
    // The restore also clears any animation the activation started.
    EXPECT_TRUE(m_level->GetTeleportAnimations().empty());
    EXPECT_EQ(m_level->GetObstacles().size(), obstacles);
    CLevelSaves::FreeSnapshot(snapshot);
}

TEST_F(LevelSavesTest, SixQuickSavesKeepTheLastFiveOldestFirst)
{
    // The times left run from 101 to 106. With five slots the first save drops out, so slot 0
    // holds 102 and slot 1 holds 103.
    for (int save = 1; save <= 6; ++save)
        SaveWithTimeLeft(100.0f + save);
    ASSERT_EQ(m_saves->GetQuickSaveCount(), 5);
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_TRUE(IsTimeOfDay(m_saves->GetQuickSaveName(slot))) << slot;
    EXPECT_EQ(m_saves->GetQuickSaveName(5), nullptr);
    // The status message comes from the last quick save.
    EXPECT_STREQ(m_app.Modules().GetStatusMessage(), "Game saved");

    // The load menu lists them from the oldest; the second is the third save.
    ASSERT_EQ(m_saves->LoadGameMenu(), 1);
    CTextMenu *menu = m_saves->GetLoadMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(m_app.Modules().GetModal(), menu);
    EXPECT_STREQ(menu->GetTitle(), "LOAD GAME");
    // There are seven entries: five saves, one empty entry and "Continue with game".
    ASSERT_EQ(menu->GetCount(), 7);
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(std::string(menu->GetItem(slot)), std::string("Saved game, ") + m_saves->GetQuickSaveName(slot));
    EXPECT_STREQ(menu->GetItem(5), "");
    EXPECT_STREQ(menu->GetItem(6), "Continue with game");
    // Opening the menu stops the level, hides the toolbar and halts the simulation.
    EXPECT_EQ(m_level->IsStopped(), 1);
    EXPECT_EQ(m_app.Modules().GetActiveToolbar(), nullptr);
    EXPECT_EQ(m_app.Modules().IsSimulationRunning(), 0);

    // The time left is set to 5 so that loading has to replace it. Slot 1 is the third save, with
    // 103 left.
    m_level->SetClock(1, 5.0f, Now());
    // Nothing has been picked yet, so the selection is -1.
    EXPECT_EQ(menu->GetSelection(), -1);
    m_saves->AnswerLoadMenu(1);
    EXPECT_EQ(m_saves->GetLoadMenu(), nullptr);
    EXPECT_EQ(m_app.Modules().GetModal(), nullptr);
    EXPECT_FLOAT_EQ(m_level->GetTimeLeft(), 103.0f);
    EXPECT_STREQ(m_app.Modules().GetStatusMessage(), "Game loaded");
    EXPECT_EQ(m_level->IsStopped(), 0);
    EXPECT_EQ(m_saves->GetQuickSaveCount(), 5) << "loading keeps the saves";
}

TEST_F(LevelSavesTest, TheEmptyEntryOnlyClosesTheMenuContinueResumes)
{
    // The module records event codes so that the test can count GAMEEVENT_RESUME.
    CEventCodesModule *campaign = new CEventCodesModule;
    m_app.Modules().SetGameModule(campaign);
    SaveWithTimeLeft(42.0f);
    m_level->SetClock(1, 7.0f, Now());

    ASSERT_EQ(m_saves->LoadGameMenu(), 1);
    // There are three entries: one save, the empty entry and Continue. Answer 1 is the empty entry
    // and answer 2 is Continue.
    ASSERT_EQ(m_saves->GetLoadMenu()->GetCount(), 3);
    m_saves->AnswerLoadMenu(1);  // the empty entry
    EXPECT_EQ(m_saves->GetLoadMenu(), nullptr);
    EXPECT_EQ(m_app.Modules().GetModal(), nullptr);
    EXPECT_EQ(m_level->IsStopped(), 1) << "stopped until the game continues";
    EXPECT_FLOAT_EQ(m_level->GetTimeLeft(), 7.0f);
    // Closing through the empty entry sends no resume, and the level stays stopped.
    EXPECT_EQ(std::count(campaign->codes.begin(), campaign->codes.end(), GAMEEVENT_RESUME), 0);

    ASSERT_EQ(m_saves->LoadGameMenu(), 1);
    m_saves->AnswerLoadMenu(2);  // "Continue with game"
    EXPECT_EQ(m_saves->GetLoadMenu(), nullptr);
    EXPECT_EQ(std::count(campaign->codes.begin(), campaign->codes.end(), GAMEEVENT_RESUME), 1);
    EXPECT_FLOAT_EQ(m_level->GetTimeLeft(), 7.0f);

    // Without saves the menu holds "Continue with game" alone.
    m_saves->FreeSnapshots();
    ASSERT_EQ(m_saves->LoadGameMenu(), 1);
    EXPECT_EQ(m_saves->GetLoadMenu()->GetCount(), 1);
}

TEST_F(LevelSavesTest, RestartGoesBackToTheInitialSnapshotAndDropsTheQuickSaves)
{
    // The initial snapshot is taken before any change, and Restart goes back to it.
    m_saves->TakeInitialSnapshot();
    CTrain *toSave = TrainWithId(1);
    const t_place start = PlaceOf(toSave);
    SaveWithTimeLeft(200.0f);
    Move(toSave, 10, 80.0f);
    // A Builder count of 0 plus a rebuilt toolbar hides the Builder button. Restart must bring
    // back the count of 1 and the button at 44.
    g_LevelItems.build = 0;
    m_level->GetToolbar()->RebuildToolbar();
    SaveWithTimeLeft(100.0f);

    m_saves->Restart();
    // Restart drops both quick saves. It does not load either of them: the time left is the
    // initial 250, not 200 or 100.
    EXPECT_EQ(m_saves->GetQuickSaveCount(), 0);
    EXPECT_EQ(m_saves->GetQuickSaveName(0), nullptr);
    EXPECT_EQ(PlaceOf(toSave).piece, start.piece);
    EXPECT_FLOAT_EQ(PlaceOf(toSave).distance, start.distance);
    EXPECT_EQ(g_LevelItems.build, 1);
    EXPECT_FLOAT_EQ(m_level->GetToolbar()->GetButtonX(FUNCTION_BUILDER), 44.0f) << "its button is back";
    EXPECT_FLOAT_EQ(m_level->GetTimeLeft(), 250.0f);
}

}  // namespace
