// Restart and the quick saves after a level has really been played: orders and a point
// switch by click, a bridge broken and a piece rebuilt by the rules, a teleport pair
// opened; F5, F6 and the load menu answered with the mouse.

#include "level_play_fixture.h"

#include "GAME/L_CAMPAIGN/intro_tour.h"
#include "GAME/L_CAMPAIGN/level_saves.h"
#include "GAME/L_CAMPAIGN/level_toolbar.h"

#include "MAIN/text_menu.h"

namespace {

// Where a train's front stands, and how it moves.
struct t_train_state {
    int32_t piece = -1;
    float distance = 0.0f;
    int32_t direction = 0;
    int running = 0;
    float speed = 0.0f;
    int function = FUNCTION_NONE;
};

class RestartPlayTest : public LevelPlayTest {
protected:
    void Select(int function) { m_level->GetToolbar()->SelectFunction(function); }
    void Key(int scan)
    {
        t_input_event event = {};
        event.type = INPUT_KEYDOWN;
        event.scan = scan;
        m_input.events.push_back(event);
        Step();
    }
    // The mouse moved over the load menu's entry and released there.
    void ChooseMenuEntry(int index)
    {
        CTextMenu *menu = m_level->GetSaves()->GetLoadMenu();
        ASSERT_NE(menu, nullptr);
        // The menu's own layout: centred on the 768-unit screen, a spare line under
        // short menus, entries 30 apart from 45.5 below its top, 25 high.
        const int count = menu->GetCount();
        const float height = static_cast<float>((count < 7 ? count + 1 : count) * 30 + 30);
        const float top = (768.0f - height) / 2.0f;
        t_input_event event = {};
        event.type = INPUT_MOUSEMOVE;
        event.x = 512;
        event.y = static_cast<int32_t>(top + 30.0f * static_cast<float>(index) + 45.5f + 12.5f);
        m_input.events.push_back(event);
        Step();
        ASSERT_EQ(menu->GetSelection(), index);
        event = {};
        event.type = INPUT_BUTTONUP;
        event.button = 1;
        m_input.events.push_back(event);
        Step();
    }
    t_train_state StateOf(int32_t id)
    {
        t_train_state state;
        CTrain *train = Train(id);
        EXPECT_NE(train, nullptr) << "train " << id;
        if (!train)
            return state;
        EXPECT_TRUE(train->GetSaveState(&state.piece, &state.distance, &state.direction));
        state.running = train->IsRunning();
        state.speed = train->GetSpeed();
        if (const t_train_record *record = m_level->FindRecord(train))
            state.function = record->function;
        return state;
    }
    void ExpectState(int32_t id, const t_train_state &expected, float distanceTolerance, const char *when,
                     bool withSpeed = true)
    {
        const t_train_state state = StateOf(id);
        EXPECT_EQ(state.piece, expected.piece) << when << ", train " << id;
        EXPECT_NEAR(state.distance, expected.distance, distanceTolerance) << when << ", train " << id;
        EXPECT_EQ(state.direction, expected.direction) << when << ", train " << id;
        EXPECT_EQ(state.running, expected.running) << when << ", train " << id;
        if (withSpeed) {
            EXPECT_NEAR(state.speed, expected.speed, 0.1f) << when << ", train " << id;
        }
        EXPECT_EQ(state.function, expected.function) << when << ", train " << id;
    }
};

// Two trains to save on a long line of their own; a Builder behind a bridge of
// lifetime 1 at the end of whose line a piece is to be built; an activator running to
// a teleport; a point with a switch limit; a time limit.
class RestartAfterPlayTest : public RestartPlayTest {
protected:
    static constexpr int32_t kFirstToSave = 1, kSecondToSave = 2, kBuilder = 3, kActivator = 4;

    void SetUp() override
    {
        RestartPlayTest::SetUp();
        CBaseTrack *toBuild = LayLine(1, -kTrackLength - 10.0f)[0];
        Mark(toBuild, SUBKIND_TRACK_TO_BUILD);
        m_toBuildId = toBuild->GetId();
        LayLine(3);
        const float bridgeAt[3] = {3.0f * kTrackLength, kTrackLevel, 0.0f};
        const float direction[3] = {1.0f, 0.0f, 0.0f}, side[3] = {0.0f, 0.0f, -1.0f};
        CBaseTrack *bridge =
            m_graph->CreateTrack(m_graph->FindCatalogTrack("bridge"), -1, bridgeAt, direction, side, 0, 1, 200.0);
        ASSERT_NE(bridge, nullptr);
        Mark(bridge, 0);
        m_bridgeId = bridge->GetId();
        std::vector<CBaseTrack *> afterBridge = LayLine(6, 3.0f * kTrackLength + 200.0f);
        ServiceTrain(kBuilder, afterBridge[1], 40.0f, -1);

        std::vector<CBaseTrack *> teleportLine = LayLine(10, 0.0f, 600.0f);
        Mark(teleportLine[8], SUBKIND_FIRST_TELEPORT);
        std::vector<CBaseTrack *> partnerLine = LayLine(4, 0.0f, 1200.0f);
        Mark(partnerLine[3], SUBKIND_FIRST_TELEPORT);
        m_teleportIds = {teleportLine[8]->GetId(), partnerLine[3]->GetId()};
        ServiceTrain(kActivator, teleportLine[5], 40.0f);

        std::vector<CBaseTrack *> saveLine = LayLine(16, 0.0f, -600.0f);
        TrainToSave(kFirstToSave, saveLine[3], 40.0f);
        TrainToSave(kSecondToSave, saveLine[9], 40.0f);

        const float pointAt[3] = {0.0f, kTrackLevel, 1800.0f};
        CBaseTrack *point =
            m_graph->CreateTrack(m_graph->FindCatalogTrack("6171"), -1, pointAt, direction, side, -1, 1, 0.0);
        ASSERT_NE(point, nullptr);
        m_pointId = point->GetId();

        t_level_items items = {};
        items.build = 1;
        items.activator = 1;
        items.points = 2;
        items.pointsSet = 1;
        items.time = 100;
        items.timeSet = 1;
        SaveLevel(items);
        Play();
        StartGame();
        ASSERT_TRUE(RunUntil(10.0, [&] { return !m_level->GetIntroTour()->IsIntroFlagSet(); }));
        for (int32_t id = kFirstToSave; id <= kActivator; ++id)
            m_start[id] = StateOf(id);
        m_startRoute = Piece(m_pointId)->GetRoute();
    }
    void ClickPiece(int32_t id)
    {
        float centre[3], radius = 0.0f;
        Piece(id)->GetBoundingSphere(centre, &radius);
        ClickAt(centre[0], centre[2]);
    }
    void ExpectAsAtActivation(const char *when)
    {
        for (int32_t id = kFirstToSave; id <= kActivator; ++id)
            ExpectState(id, m_start[id], 0.01f, when);
        EXPECT_EQ(m_level->GetTrainsToSaveCount(), 2) << when;
        EXPECT_EQ(g_LevelItems.build, 1) << when;
        EXPECT_EQ(g_LevelItems.activator, 1) << when;
        EXPECT_EQ(g_LevelItems.points, 2) << when;
        EXPECT_EQ(m_level->GetToolbar()->GetButtonX(FUNCTION_BUILDER), 44.0f) << when;
        EXPECT_EQ(m_level->GetToolbar()->GetButtonX(FUNCTION_ACTIVATOR), 128.0f) << when;
        EXPECT_EQ(Piece(m_pointId)->GetRoute(), m_startRoute) << when;
        ASSERT_NE(Piece(m_bridgeId), nullptr) << when;
        EXPECT_EQ(Piece(m_bridgeId)->GetBridgeLifetime(), 1) << when;
        EXPECT_EQ(Piece(m_toBuildId), nullptr) << when << ": to be built again";
        ASSERT_EQ(m_level->GetRemovedPieces().size(), 1u) << when;
        EXPECT_EQ(m_level->GetRemovedPieces().front().id, m_toBuildId) << when;
        for (int32_t id : m_teleportIds) {
            ASSERT_NE(Piece(id), nullptr) << when;
            EXPECT_EQ(m_level->IsTeleportActive(Piece(id)), 0) << when << ", teleport " << id;
        }
        EXPECT_TRUE(m_level->GetTeleportAnimations().empty()) << when;
        EXPECT_EQ(m_level->IsClockRunning(), 0) << when;
        EXPECT_FLOAT_EQ(m_level->GetTimeLeft(), 100.0f) << when;
    }

    int32_t m_toBuildId = -1, m_bridgeId = -1, m_pointId = -1;
    std::vector<int32_t> m_teleportIds;
    int m_startRoute = -1;
    t_train_state m_start[5];
};

TEST_F(RestartAfterPlayTest, RestartPutsEverythingPlayedBackAsAtActivationAndDropsTheQuickSaves)
{
    Key(kScanF5);
    Select(FUNCTION_BUILDER);
    ClickTrain(kBuilder);
    ASSERT_EQ(StateOf(kBuilder).function, FUNCTION_BUILDER);
    Select(FUNCTION_ACTIVATOR);
    ClickTrain(kActivator);
    ASSERT_EQ(StateOf(kActivator).function, FUNCTION_ACTIVATOR);
    // The Builder breaks the bridge behind it and lays the piece at its line's end;
    // the activator opens the pair.
    ASSERT_TRUE(RunUntil(20.0, [&] { return Train(kBuilder) == nullptr && Train(kActivator) == nullptr; }));
    RunFor(5.25);
    ASSERT_EQ(Piece(m_bridgeId), nullptr) << "broken";
    ASSERT_NE(Piece(m_toBuildId), nullptr) << "built";
    ASSERT_EQ(m_level->IsTeleportActive(Piece(m_teleportIds[0])), 1);
    ClickPiece(m_pointId);
    ASSERT_NE(Piece(m_pointId)->GetRoute(), m_startRoute);
    ASSERT_EQ(g_LevelItems.points, 1);
    Select(FUNCTION_GO);
    ClickTrain(kFirstToSave);
    ClickTrain(kSecondToSave);
    RunFor(1.0);
    ASSERT_EQ(Train(kFirstToSave)->IsRunning(), 1);
    ASSERT_EQ(Train(kSecondToSave)->IsRunning(), 1);
    ASSERT_GT(m_level->GetTimeLeft(), 0.0f);
    ASSERT_LT(m_level->GetTimeLeft(), 100.0f);
    Key(kScanF5);
    ASSERT_EQ(m_level->GetSaves()->GetQuickSaveCount(), 2);
    ASSERT_TRUE(m_parent->reports.empty());

    t_game_event restart = Event(GAMEEVENT_RESTART_LEVEL, Now());
    m_parent->OnEvent(&restart);
    EXPECT_EQ(m_level->GetSaves()->GetQuickSaveCount(), 0);
    ExpectAsAtActivation("after the restart");
    RunFor(1.0);
    ExpectAsAtActivation("a second later");
    EXPECT_TRUE(m_parent->reports.empty());
}

// Two trains to save one behind the other on a long line.
class QuickSavesPlayTest : public RestartPlayTest {
protected:
    static constexpr int32_t kAhead = 1, kBehind = 2;

    void SetUp() override
    {
        RestartPlayTest::SetUp();
        std::vector<CBaseTrack *> line = LayLine(30);
        // The train ahead comes first in the railway's list, so a restore puts it back
        // before the train that has run up onto its place is moved away.
        TrainToSave(kAhead, line[8], 40.0f);
        TrainToSave(kBehind, line[3], 40.0f);
        SaveLevel({});
        Play();
        StartGame();
    }
    float BehindFrontX() { return FrontX(kBehind); }
};

TEST_F(QuickSavesPlayTest, LoadingTheSecondSaveBringsItsTrainsBackWhereAnotherTrainNowStands)
{
    Key(kScanF5);
    ClickTrain(kAhead);
    RunFor(2.0);
    const t_train_state ahead = StateOf(kAhead);
    const t_train_state behind = StateOf(kBehind);
    const float aheadX = FrontX(kAhead);
    ASSERT_EQ(ahead.running, 1);
    ASSERT_GT(std::abs(ahead.speed), 0.5f);
    Key(kScanF5);
    // The train behind runs up to where the train ahead stood at the second save.
    ClickTrain(kBehind);
    ASSERT_TRUE(RunUntil(30.0, [&] { return BehindFrontX() > aheadX; }));
    ASSERT_TRUE(m_parent->reports.empty());
    Key(kScanF5);
    ASSERT_EQ(m_level->GetSaves()->GetQuickSaveCount(), 3);

    Key(kScanF6);
    CTextMenu *menu = m_level->GetSaves()->GetLoadMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetCount(), 5);
    ChooseMenuEntry(1);
    EXPECT_EQ(m_level->GetSaves()->GetLoadMenu(), nullptr);
    EXPECT_EQ(m_app.Modules().GetModal(), nullptr);
    EXPECT_EQ(m_level->IsStopped(), 0);
    EXPECT_EQ(m_level->GetSaves()->GetQuickSaveCount(), 3);
    // The level has gone on for the step after the load: the moving train a little.
    // Its speed is the subject of the disabled test below.
    ExpectState(kAhead, ahead, 2.0f, "after loading the second save", false);
    ExpectState(kBehind, behind, 0.01f, "after loading the second save");
    EXPECT_EQ(m_level->GetTrainsToSaveCount(), 2);
    EXPECT_EQ(m_level->GetTrainsToSave().size(), 2u);
    EXPECT_TRUE(m_parent->reports.empty());
}

// A load chosen with the mouse switches the simulation on within an input step; the
// trains keep their saved speed, not starting again from rest.
TEST_F(QuickSavesPlayTest, ALoadChosenWithTheMouseKeepsTheSavedSpeed)
{
    ClickTrain(kAhead);
    RunFor(2.0);
    Key(kScanF5);
    const float speed = Train(kAhead)->GetSpeed();
    ASSERT_GT(speed, 0.5f);
    Key(kScanF6);
    ChooseMenuEntry(0);
    EXPECT_NEAR(Train(kAhead)->GetSpeed(), speed, 0.2f) << "loaded";
    Key(kScanF6);
    ChooseMenuEntry(m_level->GetSaves()->GetLoadMenu()->GetCount() - 1);
    EXPECT_NEAR(Train(kAhead)->GetSpeed(), speed, 0.5f) << "continued";
}

TEST_F(QuickSavesPlayTest, TheEmptyEntryOnlyClosesTheMenuAndTheLevelWaitsForContinue)
{
    Key(kScanF5);
    ClickTrain(kAhead);
    RunFor(1.0);
    const t_train_state ahead = StateOf(kAhead);
    Key(kScanF6);
    CTextMenu *menu = m_level->GetSaves()->GetLoadMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetCount(), 3);
    ASSERT_STREQ(menu->GetItem(1), "");
    ChooseMenuEntry(1);
    EXPECT_EQ(m_level->GetSaves()->GetLoadMenu(), nullptr);
    EXPECT_EQ(m_app.Modules().GetModal(), nullptr);
    EXPECT_EQ(m_level->IsStopped(), 1);
    RunFor(2.0);
    const t_train_state still = StateOf(kAhead);
    EXPECT_EQ(still.piece, ahead.piece);
    EXPECT_NEAR(still.distance, ahead.distance, 2.0f) << "nothing is loaded and the world waits";

    Key(kScanF6);
    menu = m_level->GetSaves()->GetLoadMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_STREQ(menu->GetItem(2), "Continue with game");
    ChooseMenuEntry(2);
    EXPECT_EQ(m_level->IsStopped(), 0);
    EXPECT_EQ(m_app.Modules().GetModal(), nullptr);
    const float x = FrontX(kAhead);
    RunFor(1.0);
    EXPECT_GT(FrontX(kAhead), x + 1.0f) << "the game goes on from where it stood";
}

}  // namespace
