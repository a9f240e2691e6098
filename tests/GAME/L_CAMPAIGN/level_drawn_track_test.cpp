// What the scene draws of the railway follows the graph during level play: a piece to
// be built is not drawn until a Builder lays it, a bridge that broke leaves no rails
// over the gap, and a bridge a Builder laid stands with its body.

#include "level_play_fixture.h"

#include "GAME/L_CAMPAIGN/level_toolbar.h"

#include "SCENE/RAILWAYGRAPH/bridge_track.h"
#include "SCENE/RAILWAYGRAPH/track_run.h"

namespace {

// One line along +x at z = 0: a bridge to be built ending 10 short of the line's
// start (x -210 to -10), three tracks, a bridge of lifetime 1 (x 261 to 461), six
// tracks, and a Builder on the second of them heading back over the bridge to the
// line's start, where it lays the bridge to be built.
class DrawnTrackTest : public LevelPlayTest {
protected:
    static constexpr int32_t kBuilder = 1;
    static constexpr float kBridgeLength = 200.0f;
    static constexpr float kWornBridgeStart = 3.0f * kTrackLength;
    static constexpr float kWornMiddle = kWornBridgeStart + kBridgeLength / 2.0f;
    static constexpr float kToBuildMiddle = -10.0f - kBridgeLength / 2.0f;

    void SetUp() override
    {
        LevelPlayTest::SetUp();
        m_toBuildId = LayBridge(-kBridgeLength - 10.0f, SUBKIND_BRIDGE_TO_BUILD);
        LayLine(3);
        m_wornId = LayBridge(kWornBridgeStart, 0);
        std::vector<CBaseTrack *> afterBridge = LayLine(6, kWornBridgeStart + kBridgeLength);
        ServiceTrain(kBuilder, afterBridge[1], 40.0f, -1);
        t_level_items items = {};
        items.build = 1;
        SaveLevel(items);
        Play();
        StartGame();
    }
    int32_t LayBridge(float x, int32_t subKind)
    {
        const float at[3] = {x, kTrackLevel, 0.0f};
        const float direction[3] = {1.0f, 0.0f, 0.0f}, side[3] = {0.0f, 0.0f, -1.0f};
        CBaseTrack *bridge =
            m_graph->CreateTrack(m_graph->FindCatalogTrack("bridge"), -1, at, direction, side, 0, 1, kBridgeLength);
        EXPECT_NE(bridge, nullptr);
        Mark(bridge, subKind);
        return bridge->GetId();
    }
    // The strips the scene draws over the point (x, 0, z) of the line: the runs whose
    // box holds it.
    int StripsOver(float x)
    {
        int count = 0;
        for (t_list_node<t_track_run> *node = FirstNode(LevelScene()->GetTrackRuns()); node; node = node->next) {
            const t_track_run &run = node->item;
            if (run.vertexCount >= 3 && run.boxMin[0] <= x && x <= run.boxMax[0] && run.boxMin[2] <= 0.0f &&
                0.0f <= run.boxMax[2])
                ++count;
        }
        return count;
    }
    bool InBridgeList(int32_t id)
    {
        for (t_list_node<CBaseTrack *> *node = FirstNode(LevelGraph()->GetBridges()); node; node = node->next)
            if (node->item->GetId() == id)
                return true;
        return false;
    }

    int32_t m_toBuildId = -1, m_wornId = -1;
};

TEST_F(DrawnTrackTest, PiecesOutOfTheRailwayAreNotDrawnAndALaidBridgeHasItsBody)
{
    ASSERT_EQ(Piece(m_toBuildId), nullptr) << "to be built: out of the railway from the load";
    EXPECT_EQ(StripsOver(kToBuildMiddle), 0) << "rails of the bridge to be built";
    EXPECT_FALSE(InBridgeList(m_toBuildId));
    ASSERT_NE(Piece(m_wornId), nullptr);
    EXPECT_GT(StripsOver(kWornMiddle), 0)
        << "the worn bridge's rails, while it stands";

    m_level->GetToolbar()->SelectFunction(FUNCTION_BUILDER);
    ClickTrain(kBuilder);
    ASSERT_TRUE(RunUntil(20.0, [&] { return Piece(m_wornId) == nullptr; })) << "the worn bridge breaks";
    RunFor(0.5);
    EXPECT_EQ(StripsOver(kWornMiddle), 0)
        << "rails left over the gap of the broken bridge";

    ASSERT_TRUE(RunUntil(20.0, [&] { return Piece(m_toBuildId) != nullptr; })) << "the Builder lays the bridge";
    RunFor(0.5);
    EXPECT_GT(StripsOver(kToBuildMiddle), 0) << "the laid bridge's rails";
    ASSERT_TRUE(InBridgeList(m_toBuildId));
    const auto *bridge = Piece(m_toBuildId);
    EXPECT_NE(static_cast<const CBridgeTrack *>(bridge)->GetPartVertices(0), nullptr) << "the laid bridge's body";
    float boxMin[3], boxMax[3];
    static_cast<const CBridgeTrack *>(bridge)->GetBodyBounds(boxMin, boxMax);
    EXPECT_LT(boxMin[0], -kBridgeLength + 10.0f);
    EXPECT_GT(boxMax[0], -20.0f);
    EXPECT_TRUE(m_parent->reports.empty());
}

}  // namespace
