#include "level_play_fixture.h"

#include "GAME/L_CAMPAIGN/level_toolbar.h"

namespace {

// A train leaves the level once, through RemoveTrain, and nothing the level keeps
// reaches it afterwards: each case runs 5 s more (under the sanitizer) and then finds
// the train in no list, neither picked nor followed.
class RemovalTest : public LevelPlayTest {
protected:
    // Three tracks, a bridge that lasts one train, then eight tracks.
    void LayBridgeLine()
    {
        LayLine(3);
        const float position[3] = {3.0f * kTrackLength, kTrackLevel, 0.0f};
        const float direction[3] = {1.0f, 0.0f, 0.0f}, side[3] = {0.0f, 0.0f, -1.0f};
        CBaseTrack *bridge =
            m_graph->CreateTrack(m_graph->FindCatalogTrack("bridge"), -1, position, direction, side, 0, 1, 200.0);
        ASSERT_NE(bridge, nullptr);
        Mark(bridge, 0);
        m_bridgeId = bridge->GetId();
        m_after = LayLine(8, 3.0f * kTrackLength + 200.0f);
    }
    void ExpectGone(int32_t id, CTrain *train)
    {
        RunFor(5.0);
        EXPECT_EQ(m_level->removals[id], 1) << "train " << id;
        EXPECT_EQ(Train(id), nullptr);
        EXPECT_FALSE(InAnyList(train));
        EXPECT_NE(m_level->GetPickedTrain(), train);
        CRailwayVehicle *followed = m_level->GetFollowedVehicle();
        EXPECT_TRUE(!followed || followed->GetTrain() != train);
    }
    void Select(int function) { m_level->GetToolbar()->SelectFunction(function); }

    int32_t m_bridgeId = 0;
    std::vector<CBaseTrack *> m_after;
};

// The bomber's fuse runs out in the frame a breaking bridge retires it: the timers take
// it out once, and its pending check of the bridge goes with it.
TEST_F(RemovalTest, ABomberRetiredInTheFrameItsFuseRunsOutLeavesOnce)
{
    LayBridgeLine();
    ServiceTrain(1, m_after[1], 40.0f, -1);
    t_level_items items = {};
    items.bomb = 1;
    SaveLevel(items);
    Play();
    StartGame();
    Select(FUNCTION_BOMBER);
    ClickTrain(1);
    CTrain *bomber = Train(1);
    ASSERT_EQ(m_level->FindRecord(bomber)->function, FUNCTION_BOMBER);
    m_level->AddPendingCheck(Piece(m_bridgeId), bomber);
    RunFor(0.375);
    ASSERT_EQ(Train(1), bomber);
    m_level->RetireTrain(bomber, 1);
    Step();
    EXPECT_EQ(m_level->EffectsOf(1, EFFECT_STONES), 1);
    ExpectGone(1, bomber);
}

// Two service trains in convoy over a bridge that lasts one train: it breaks when the
// first has left it, under the second.
TEST_F(RemovalTest, AServiceTrainOnABreakingBridgeLeavesOnceAndTheBridgeGoesAfterIt)
{
    LayBridgeLine();
    ServiceTrain(1, m_after[1], 40.0f, -1);
    ServiceTrain(2, m_after[4], 40.0f, -1);
    SaveLevel({});
    Play();
    StartGame();
    ClickTrain(1);
    ClickTrain(2);
    CTrain *second = Train(2);
    ASSERT_TRUE(RunUntil(15.0, [&] { return m_level->EffectsOf(2, EFFECT_BRIDGE_BROKE) > 0; }));
    ExpectGone(2, second);
    EXPECT_EQ(Piece(m_bridgeId), nullptr);
    EXPECT_TRUE(m_parent->reports.empty());
}

// The picked train's marker reads the train for 4 s after the pick; a bomber is gone
// after 0.5 s.
TEST_F(RemovalTest, AHoveredBomberIsNoLongerPickedOnceItExploded)
{
    std::vector<CBaseTrack *> line = LayLine(8);
    ServiceTrain(1, line[3], 40.0f);
    t_level_items items = {};
    items.bomb = 1;
    SaveLevel(items);
    Play();
    StartGame();
    CTrain *bomber = Train(1);
    m_app.Modules().SendGameEvent(GAMEEVENT_PICK, Now(), bomber);
    ASSERT_EQ(m_level->GetPickedTrain(), bomber);
    Select(FUNCTION_BOMBER);
    ClickTrain(1);
    ExpectGone(1, bomber);
    EXPECT_EQ(m_level->GetPickedTrain(), nullptr);
}

// The camera follows a train into its gate while another train to save is still on its
// way.
TEST_F(RemovalTest, AFollowedTrainSavedAtItsGateIsNoLongerFollowed)
{
    std::vector<CBaseTrack *> line = LayLine(10);
    Mark(line[6], SUBKIND_DESTINATION_GATE);
    TrainToSave(1, line[3], 40.0f);
    TrainToSave(2, LayLine(4, 0.0f, 600.0f)[3], 40.0f);
    SaveLevel({});
    Play();
    StartGame();
    ClickTrain(1);
    RunFor(1.0);
    ClickTrain(1, 2);
    CTrain *train = Train(1);
    ASSERT_NE(m_level->GetFollowedVehicle(), nullptr);
    ASSERT_EQ(m_level->GetFollowedVehicle()->GetTrain(), train);
    ASSERT_TRUE(RunUntil(15.0, [&] { return Train(1) == nullptr; }));
    ExpectGone(1, train);
    EXPECT_EQ(m_level->GetFollowedVehicle(), nullptr);
    EXPECT_TRUE(m_parent->reports.empty());
}

// A train made after the initial snapshot is not in it: the restart takes it out while
// the camera follows it.
TEST_F(RemovalTest, ARestartRemovingTheFollowedTrainEndsTheFollow)
{
    std::vector<CBaseTrack *> line = LayLine(10);
    ServiceTrain(1, line[3], 40.0f);
    SaveLevel({});
    Play();
    StartGame();
    CRailwayGraph *graph = LevelGraph();
    CTrain *late = graph->CreateTrain(graph->FindCatalogTrain("53_1"), 7);
    t_graph_result result = {};
    ASSERT_EQ(graph->PlaceTrain(late, Piece(line[7]->GetId()), 40.0f, 1, &result), 1);
    m_level->AddTrainRecord(late, FUNCTION_NONE);
    ClickTrain(7);
    RunFor(1.0);
    ClickTrain(7, 2);
    ASSERT_NE(m_level->GetFollowedVehicle(), nullptr);
    ASSERT_EQ(m_level->GetFollowedVehicle()->GetTrain(), late);
    m_app.Modules().SendGameEvent(GAMEEVENT_RESTART_LEVEL, Now());
    EXPECT_EQ(m_level->GetFollowedVehicle(), nullptr);
    ExpectGone(7, late);
    EXPECT_NE(Train(1), nullptr);
}

}  // namespace
