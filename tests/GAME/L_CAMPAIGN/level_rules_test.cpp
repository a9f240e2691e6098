/*
 * Checks the rules a campaign level applies while it is played. Each test builds a small layout
 * with the fixture, then saves, plays and starts it through PlayFrom. The rules covered are open
 * ends and short-lived bridges, Builders laying removed pieces, teleports with and without an
 * activator, the counts of functions and point switches, bombers, meetings of trains, hover texts
 * and the Ctrl+F12 win. Most tests give orders by clicking trains and then wait on the effects the
 * level counts or on reports reaching m_parent. A few feed railway records straight into
 * OnRailwayEvent and check the level's answer to each code.
 */
#include "level_play_fixture.h"

#include "GAME/L_CAMPAIGN/level_toolbar.h"

#include "SCENE/RAILWAYGRAPH/railway_simulation.h"

namespace {

// The rules of level play on small lines of track, each played from its start.
class RulesTest : public LevelPlayTest {
protected:
    void Select(int function) { m_level->GetToolbar()->SelectFunction(function); }
    // Only the Builder, stop and bomb counts are set; everything else stays zero, so no time limit
    // and no switch limit apply.
    static t_level_items Items(int32_t build, int32_t stop = 0, int32_t bomb = 0)
    {
        t_level_items items = {};
        items.build = build;
        items.stop = stop;
        items.bomb = bomb;
        return items;
    }
    // The level's record for the train with that id; the train must exist.
    const t_train_record *Record(int32_t id) { return m_level->FindRecord(Train(id)); }
    void PlayFrom(const t_level_items &items)
    {
        SaveLevel(items);
        Play();
        StartGame();
    }
};

TEST_F(RulesTest, AnOpenEndLosesATrainToSaveAndRetiresAServiceTrainWithoutLoss)
{
    std::vector<CBaseTrack *> line = LayLine(6);
    TrainToSave(1, line[4], 40.0f);
    std::vector<CBaseTrack *> other = LayLine(6, 0.0f, 500.0f);
    ServiceTrain(2, other[4], 40.0f);
    PlayFrom({});
    ClickTrain(2);
    // The service train runs off its line's open end: it leaves with stones and nothing is
    // reported.
    ASSERT_TRUE(RunUntil(10.0, [&] { return Train(2) == nullptr; }));
    EXPECT_EQ(m_level->EffectsOf(2, EFFECT_STONES), 1);
    EXPECT_TRUE(m_parent->reports.empty());
    ClickTrain(1);
    // The train to save runs off its own end the same way, and that loses the level.
    ASSERT_TRUE(RunUntil(10.0, [&] { return Train(1) == nullptr; }));
    EXPECT_EQ(m_level->EffectsOf(1, EFFECT_STONES), 1);
    EXPECT_EQ(m_parent->reports, std::vector<int>{GAMEEVENT_LEVEL_LOST});
}

// A piece to be built lies beyond the end of the line, the gap as given; the Builder
// runs to that end.
class BuilderTest : public RulesTest, public ::testing::WithParamInterface<float> {};

TEST_P(BuilderTest, ABuilderLaysARemovedPieceWithin30UnitsOfItsTrackEnd)
{
    // The gap runs from the end of the five-piece line to the piece to be built. At 29 the piece
    // lies within the Builder's 30-unit reach and at 31 beyond it, so exactly one of the two cases
    // rebuilds.
    const float gap = GetParam();
    std::vector<CBaseTrack *> line = LayLine(5);
    CBaseTrack *toBuild = LayLine(1, 5.0f * kTrackLength + gap)[0];
    Mark(toBuild, SUBKIND_TRACK_TO_BUILD);
    const int32_t id = toBuild->GetId();
    ServiceTrain(1, line[3], 40.0f);
    PlayFrom(Items(1));
    // A piece marked to be built is taken out when the level loads, and it waits in the removed
    // list until a Builder lays it.
    ASSERT_EQ(Piece(id), nullptr) << "taken out at load";
    ASSERT_EQ(m_level->GetRemovedPieces().size(), 1u);
    Select(FUNCTION_BUILDER);
    ClickTrain(1);
    EXPECT_EQ(Record(1)->function, FUNCTION_BUILDER);
    ASSERT_TRUE(RunUntil(10.0, [&] { return Train(1) == nullptr; }));
    // At 29 the piece returns with a success effect and the list empties; at 31 the Builder ends
    // at the open end with stones and the piece stays removed.
    const bool rebuilt = gap < 30.0f;
    EXPECT_EQ(Piece(id) != nullptr, rebuilt) << "gap " << gap;
    EXPECT_EQ(m_level->EffectsOf(1, EFFECT_SUCCESS), rebuilt ? 1 : 0);
    EXPECT_EQ(m_level->EffectsOf(1, EFFECT_STONES), rebuilt ? 0 : 1);
    EXPECT_EQ(m_level->GetRemovedPieces().size(), rebuilt ? 0u : 1u);
    EXPECT_TRUE(m_parent->reports.empty());
}

INSTANTIATE_TEST_SUITE_P(Gaps, BuilderTest, ::testing::Values(29.0f, 31.0f));

// Two pieces marked as first teleports make a pair. With no activator in the items they stay
// inactive, so the train to save explodes on entering piece 6 and the level is lost.
TEST_F(RulesTest, ATrainToSaveEnteringAnInactiveTeleportIsLost)
{
    std::vector<CBaseTrack *> line = LayLine(8);
    Mark(line[6], SUBKIND_FIRST_TELEPORT);
    Mark(LayLine(1, 0.0f, 800.0f)[0], SUBKIND_FIRST_TELEPORT);
    TrainToSave(1, line[3], 40.0f);
    PlayFrom({});
    ASSERT_EQ(m_level->GetTeleports().size(), 2u);
    ClickTrain(1);
    ASSERT_TRUE(RunUntil(10.0, [&] { return !m_parent->reports.empty(); }));
    EXPECT_EQ(m_level->EffectsOf(1, EFFECT_EXPLODE), 1);
    EXPECT_EQ(m_parent->reports, std::vector<int>{GAMEEVENT_LEVEL_LOST});
}

// A bridge that lasts one train breaks once that train has left it; the next train
// runs off where it was.
TEST_F(RulesTest, ABridgeOfLifetimeOneBreaksAfterOneTrainAndTheNextIsLost)
{
    // A 200-unit bridge follows three pieces, and the line after it starts at its far end.
    LayLine(3);
    const float position[3] = {3.0f * kTrackLength, kTrackLevel, 0.0f};
    const float direction[3] = {1.0f, 0.0f, 0.0f}, side[3] = {0.0f, 0.0f, -1.0f};
    CBaseTrack *bridge =
        m_graph->CreateTrack(m_graph->FindCatalogTrack("bridge"), -1, position, direction, side, 0, 1, 200.0);
    ASSERT_NE(bridge, nullptr);
    Mark(bridge, 0);
    const int32_t bridgeId = bridge->GetId();
    std::vector<CBaseTrack *> after = LayLine(8, 3.0f * kTrackLength + 200.0f);
    // Both trains face -x, towards the bridge, and train 1 stands closer to it, so it crosses
    // first.
    ServiceTrain(1, after[1], 40.0f, -1);
    TrainToSave(2, after[4], 40.0f, -1);
    PlayFrom({});
    ASSERT_EQ(Piece(bridgeId)->GetBridgeLifetime(), 1);
    ClickTrain(1);
    ASSERT_TRUE(RunUntil(15.0, [&] { return Piece(bridgeId) == nullptr; }));
    EXPECT_EQ(m_level->EffectsOf(1, EFFECT_BRIDGE_BROKE), 0) << "the train had left the bridge";
    ClickTrain(2);
    ASSERT_TRUE(RunUntil(15.0, [&] { return !m_parent->reports.empty(); }));
    // Train 2 runs on where the bridge was and is lost with stones, which costs the level.
    EXPECT_EQ(m_level->EffectsOf(2, EFFECT_STONES), 1);
    EXPECT_EQ(m_parent->reports, std::vector<int>{GAMEEVENT_LEVEL_LOST});
}

TEST_F(RulesTest, ABuilderCountOfOneRemovesItsButtonAndSelectsTheNextFunction)
{
    std::vector<CBaseTrack *> line = LayLine(8);
    ServiceTrain(1, line[3], 40.0f);
    TrainToSave(2, line[7], 40.0f);
    PlayFrom(Items(1));
    Select(FUNCTION_BUILDER);
    // The train to save refuses the Builder and leaves the count at 1. The service train then
    // takes the last Builder, so its button goes (x -1) and the selection falls back to GO.
    ClickTrain(2);
    EXPECT_EQ(Record(2)->function, FUNCTION_NONE) << "a train to save takes no Builder";
    EXPECT_EQ(g_LevelItems.build, 1);
    ClickTrain(1);
    EXPECT_EQ(Record(1)->function, FUNCTION_BUILDER);
    EXPECT_EQ(g_LevelItems.build, 0);
    EXPECT_EQ(m_level->GetToolbar()->GetButtonX(FUNCTION_BUILDER), -1.0f);
    EXPECT_EQ(m_level->GetToolbar()->GetSelectedFunction(), FUNCTION_GO);
}

TEST_F(RulesTest, AStoppedServiceTrainTakesANewFunctionButNoSecondStop)
{
    std::vector<CBaseTrack *> line = LayLine(10);
    ServiceTrain(1, line[3], 40.0f);
    PlayFrom(Items(1, 2));
    // Items(1, 2) gives one Builder and two stops. The first click, before the test selects any
    // function, gives the train GO.
    ClickTrain(1);
    ASSERT_EQ(Record(1)->function, FUNCTION_GO);
    RunFor(1.0);
    Select(FUNCTION_STOPPER);
    ClickTrain(1);
    EXPECT_EQ(Record(1)->function, FUNCTION_STOPPER);
    EXPECT_EQ(Train(1)->IsRunning(), 0);
    // The stop order halts the running train and uses one of the two stops.
    EXPECT_EQ(g_LevelItems.stop, 1);
    ClickTrain(1);
    EXPECT_EQ(g_LevelItems.stop, 1) << "a stopped train is not stopped twice";
    // A stopped train still takes the Builder, which sets it running again.
    Select(FUNCTION_BUILDER);
    ClickTrain(1);
    EXPECT_EQ(Record(1)->function, FUNCTION_BUILDER);
    EXPECT_EQ(Train(1)->IsRunning(), 1);
}

TEST_F(RulesTest, ABomberExplodesHalfASecondAfterItsOrder)
{
    std::vector<CBaseTrack *> line = LayLine(8);
    ServiceTrain(1, line[3], 40.0f);
    PlayFrom(Items(0, 0, 1));
    Select(FUNCTION_BOMBER);
    ClickTrain(1);
    ASSERT_EQ(Record(1)->function, FUNCTION_BOMBER);
    // The fuse lasts half a second: the bomber is still there at 0.375 s and gone by 0.625 s,
    // leaving stones and exactly one removal.
    RunFor(0.375);
    EXPECT_NE(Train(1), nullptr);
    RunFor(0.25);
    EXPECT_EQ(Train(1), nullptr);
    EXPECT_EQ(m_level->EffectsOf(1, EFFECT_STONES), 1);
    EXPECT_EQ(m_level->removals[1], 1);
}

// POINTS 0 refuses every switch; without POINTS any number goes. Three clicks on a
// point alone.
struct t_switch_case {
    // Whether a limit applies at all.
    int32_t pointsSet;
    // The number of switches allowed when the limit applies.
    int32_t points;
    // How many of the three clicks should change the route.
    int switched;
};
class SwitchLimitTest : public RulesTest, public ::testing::WithParamInterface<t_switch_case> {};

TEST_P(SwitchLimitTest, TheSwitchLimitRefusesOrAllowsPoints)
{
    const t_switch_case &c = GetParam();
    const float position[3] = {0.0f, kTrackLevel, 0.0f};
    const float direction[3] = {1.0f, 0.0f, 0.0f}, side[3] = {0.0f, 0.0f, -1.0f};
    CBaseTrack *point =
        m_graph->CreateTrack(m_graph->FindCatalogTrack("6171"), -1, position, direction, side, -1, 1, 0.0);
    const int32_t id = point->GetId();
    t_level_items items = {};
    items.pointsSet = c.pointsSet;
    items.points = c.points;
    PlayFrom(items);
    int switched = 0;
    // Each click aims at the centre of the point's bounding sphere, in x and z, and counts one
    // switch when the route changes.
    for (int click = 0; click < 3; ++click) {
        const int route = Piece(id)->GetRoute();
        float centre[3], radius;
        Piece(id)->GetBoundingSphere(centre, &radius);
        ClickAt(centre[0], centre[2]);
        switched += Piece(id)->GetRoute() != route;
    }
    EXPECT_EQ(switched, c.switched);
}

// With a limit of 0 no click switches, with no limit all 3 do, and with a limit of 2 the third
// click is refused.
INSTANTIATE_TEST_SUITE_P(Limits, SwitchLimitTest,
                         ::testing::Values(t_switch_case{1, 0, 0}, t_switch_case{0, 0, 3}, t_switch_case{1, 2, 2}));

// Records level play does not act on, or acts on with one train, pass without harm.
TEST_F(RulesTest, RecordsOfOneTrainOrOfAPointAlonePass)
{
    std::vector<CBaseTrack *> line = LayLine(6);
    ServiceTrain(1, line[3], 40.0f);
    PlayFrom({});
    CTrain *train = Train(1);
    // A speed of 3 makes a sign flip visible.
    train->SetSpeed(3.0f);
    t_graph_result record = {};
    record.code = GRAPH_JUNCTION_AGAINST;
    record.operand[0].pointer = train;
    // A junction met against its setting turns the train, so 3 becomes -3.
    m_level->OnRailwayEvent(&record);
    EXPECT_EQ(train->GetSpeed(), -3.0f);
    record = {};
    // A switched junction naming a plain track piece, a speed change to zero, hard braking and
    // bridge-or-tunnel records must leave both the speed and the effects list untouched.
    record.code = GRAPH_JUNCTION_SWITCHED;
    record.operand[0].pointer = line[2];
    m_level->OnRailwayEvent(&record);
    record = {};
    record.code = GRAPH_SPEED_CHANGED;
    record.operand[0].pointer = train;
    record.operand[1].value = 0.0f;
    record.operand[2].value = 0.0f;
    m_level->OnRailwayEvent(&record);
    for (int32_t code : {GRAPH_HARD_BRAKING, GRAPH_BRIDGE_OR_TUNNEL}) {
        record = {};
        record.code = code;
        record.operand[0].pointer = train;
        m_level->OnRailwayEvent(&record);
    }
    EXPECT_EQ(train->GetSpeed(), -3.0f);
    EXPECT_TRUE(m_level->effects.empty());
}

// Two trains meet: the moving one always turns back, the other only when it runs
// towards the moving one.
TEST_F(RulesTest, AtAMeetingTheMovingTrainTurnsAndTheOtherOnlyWhenItFacesIt)
{
    std::vector<CBaseTrack *> line = LayLine(12);
    ServiceTrain(1, line[3], 40.0f);       // front at x 301, looking +x
    ServiceTrain(2, line[6], 40.0f, -1);   // front at x 562, looking -x
    ServiceTrain(3, line[11], 40.0f);      // front at x 997, looking +x: its back to train 2
    PlayFrom({});
    t_graph_result record = {};
    // operand[1] is the moving train 1 and operand[0] the one it meets. Train 2 faces train 1, so
    // both turn. Train 3 runs +x, away from train 1, so it keeps its 4 and only train 1 turns.
    struct {
        int32_t first;
        float firstSpeed;
    } cases[] = {{2, 4.0f}, {3, 4.0f}};
    const bool turns[] = {true, false};
    for (int i = 0; i < 2; ++i) {
        // Speeds are set again in every case, because the first case leaves train 1 at -5.
        Train(1)->SetSpeed(5.0f);
        Train(cases[i].first)->SetSpeed(cases[i].firstSpeed);
        record = {};
        record.code = GRAPH_TRAIN_AHEAD;
        record.operand[0].pointer = Train(cases[i].first);
        record.operand[1].pointer = Train(1);
        m_level->OnRailwayEvent(&record);
        EXPECT_EQ(Train(1)->GetSpeed(), -5.0f);
        EXPECT_EQ(Train(cases[i].first)->GetSpeed(), turns[i] ? -4.0f : 4.0f) << "train " << cases[i].first;
    }
}

// An activator opens a teleport pair; a train then entering one comes out of the other,
// the last piece of its line, and runs away from that dead end.
TEST_F(RulesTest, AnActivatorOpensBothTeleportsAndATrainThenComesOutOfThePartner)
{
    std::vector<CBaseTrack *> line = LayLine(10);
    Mark(line[8], SUBKIND_FIRST_TELEPORT);
    // The partner is the last of eight pieces on a line laid 600 away from the first.
    std::vector<CBaseTrack *> other = LayLine(8, -400.0f, 600.0f);
    Mark(other[7], SUBKIND_FIRST_TELEPORT);
    const int32_t teleportId = line[8]->GetId(), partnerId = other[7]->GetId();
    ServiceTrain(1, line[5], 40.0f);
    TrainToSave(2, line[3], 40.0f);
    t_level_items items = {};
    items.activator = 1;
    PlayFrom(items);
    Select(FUNCTION_ACTIVATOR);
    ClickTrain(1);
    // After the activator's success effect, 5.25 s more lets it leave and both teleports show as
    // open, with a marker size of 125.
    ASSERT_TRUE(RunUntil(10.0, [&] { return m_level->EffectsOf(1, EFFECT_SUCCESS) > 0; }));
    RunFor(5.25);
    EXPECT_EQ(Train(1), nullptr);
    for (int32_t id : {teleportId, partnerId}) {
        EXPECT_EQ(m_level->IsTeleportActive(Piece(id)), 1) << id;
        EXPECT_EQ(Piece(id)->GetMarkerItem()->size, 125.0f) << id;
    }
    ClickTrain(2);
    // The front vehicle's z comes from the translation column of its world matrix. Once it passes
    // 300, the train has come out on the partner's line.
    auto frontZ = [&] { return FirstNode(Train(2)->GetVehicles())->item->GetWorldMatrix()[2][3]; };
    ASSERT_TRUE(RunUntil(15.0, [&] { return frontZ() > 300.0f; }));
    EXPECT_EQ(m_level->EffectsOf(2, EFFECT_TELEPORTED), 1);
    const float x = FrontX(2);
    RunFor(1.0);
    // The partner ends its line, so the train must run back towards lower x.
    EXPECT_LT(FrontX(2), x) << "away from the partner's dead end";
    EXPECT_NE(Train(2), nullptr);
    EXPECT_TRUE(m_parent->reports.empty());
}

// The hover tells a service train's function and a built bridge's lifetime; a train to
// save outside the tutorial tells nothing.
TEST_F(RulesTest, TheHoverTellsFunctionsAndBridgeLifetimes)
{
    std::vector<CBaseTrack *> line = LayLine(3);
    const float position[3] = {3.0f * kTrackLength, kTrackLevel, 0.0f};
    const float direction[3] = {1.0f, 0.0f, 0.0f}, side[3] = {0.0f, 0.0f, -1.0f};
    CBaseTrack *bridge =
        m_graph->CreateTrack(m_graph->FindCatalogTrack("bridge"), -1, position, direction, side, 1, 1, 200.0);
    Mark(bridge, 1);
    std::vector<CBaseTrack *> after = LayLine(8, 3.0f * kTrackLength + 200.0f);
    ServiceTrain(1, after[2], 40.0f);
    TrainToSave(2, after[7], 40.0f);
    PlayFrom(Items(1));
    // Points the services at a ground position, clears the status line, sends a hover event and
    // returns what the level wrote there.
    auto hover = [&](float x, float z) {
        m_services.PointAt(x, z);
        m_app.Modules().ShowStatusMessage("");
        m_app.Modules().SendGameEvent(GAMEEVENT_HOVER, Now());
        return std::string(m_app.Modules().GetStatusMessage());
    };
    auto over = [&](int32_t id) {
        // The front vehicle's x and z, from the translation column of its world matrix.
        const float(*world)[4] = FirstNode(Train(id)->GetVehicles())->item->GetWorldMatrix();
        return std::pair<float, float>(world[0][3], world[2][3]);
    };
    EXPECT_EQ(hover(over(1).first, over(1).second), "No function assigned");
    Select(FUNCTION_BUILDER);
    ClickTrain(1);
    Select(FUNCTION_GO);
    // The pause keeps the running Builder under the position that over() reads.
    m_app.Modules().SendGameEvent(GAMEEVENT_PAUSE, Now());
    EXPECT_EQ(hover(over(1).first, over(1).second), "Builder");
    // The train to save tells nothing outside the tutorial.
    EXPECT_EQ(hover(over(2).first, over(2).second), "");
    // Halfway along the bridge's 200 units, the hover gives its current and total lifetimes.
    EXPECT_EQ(hover(3.0f * kTrackLength + 100.0f, 0.0f), "Bridge current lifetime is 2  Total lifetime is 2");
}

// Ctrl with F12 reports the level won outside the tutorial (a shortcut for testing
// levels); F12 alone does nothing.
TEST_F(RulesTest, CtrlF12ReportsTheLevelWon)
{
    LayLine(2);
    PlayFrom({});
    auto pressF12 = [&] {
        t_input_event key = {};
        key.type = INPUT_KEYDOWN;
        key.scan = 88;
        m_input.events.push_back(key);
        Step();
    };
    // F12 alone reports nothing. With Ctrl held at 0x80 the first press reports the win, and the
    // second press adds no further report.
    pressF12();
    EXPECT_TRUE(m_parent->reports.empty());
    m_input.SetKey(SCAN_CTRL, 0x80);
    pressF12();
    pressF12();
    EXPECT_EQ(m_parent->reports, std::vector<int>{GAMEEVENT_LEVEL_WON});
}

}  // namespace
