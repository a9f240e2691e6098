/*
 * Tests the game state that trains and track pieces carry. Fresh trains and pieces start with none
 * of it, and a bridge of limited lifetime loses one unit once a train has fully left it. The
 * fixture lays a chain whose second piece is a bridge, and the tests place trains on it and move
 * them through the graph.
 */
#include "SCENE/RAILWAYGRAPH/train_test_support.h"

#include <gtest/gtest.h>

namespace {

// What the game keeps on trains and pieces.
class GameFieldsTest : public TrainTest {
protected:
    void SetUp() override
    {
        // Ten links: one plain piece, the bridge at index 1, then eight more plain pieces, so
        // pieces[0] lies before the bridge.
        std::vector<t_chain_link> links = {{"6101", -1}, {"bridge", -1, 200.0}};
        for (int i = 0; i < 8; ++i)
            links.push_back({"6101", -1});
        pieces = LayChain(links);
        bridge = pieces[1];
        // An assert in SetUp stops each test before its body if the second link did not become a
        // bridge.
        ASSERT_TRUE(bridge->IsBridge());
    }

    std::vector<CBaseTrack *> pieces;
    CBaseTrack *bridge = nullptr;
};

TEST_F(GameFieldsTest, NewTrainsAndPiecesCarryNoGameState)
{
    CTrain *train = PlaceNew({"53_1", "12"}, pieces[5], 10.0f, 1);
    EXPECT_EQ(train->GetGameRecord(), nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(train->GetGameFlag(i), 0) << i;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(train->GetContactFlag(i), 0) << i;
    for (CBaseTrack *piece : pieces) {
        EXPECT_EQ(piece->IsLocked(), 0);
        EXPECT_EQ(piece->GetBridgeLifetime(), -1);
    }
}

// A bridge of limited lifetime wears by one train once the train has left it, never
// below 0; an unlimited bridge and plain track never wear.
TEST_F(GameFieldsTest, APassedTrainWearsALimitedBridgeOnce)
{
    // Each case is a starting lifetime and the expected lifetime after one pass: 2 becomes 1, 1
    // becomes 0, 0 stays 0, and -1 (unlimited) stays -1.
    struct {
        int32_t lifetime;
        int32_t afterPassing;
    } cases[] = {
        {2, 1},
        {1, 0},
        {0, 0},
        {-1, -1},
    };
    for (const auto &c : cases) {
        bridge->SetBridgeLifetime(c.lifetime);
        // The train is placed on the bridge itself, so it has not yet passed it.
        CTrain *train = PlaceNew({"53_1"}, bridge, 100.0f, 1);
        ASSERT_NE(train, nullptr);
        EXPECT_EQ(bridge->HasTrainPassed(train), 0) << "still on the bridge, lifetime " << c.lifetime;
        EXPECT_EQ(bridge->GetBridgeLifetime(), c.lifetime);
        t_graph_result result = {};
        // Moving 500 in direction 1 carries the whole train off the bridge, which the next line
        // checks before any wear is measured.
        ASSERT_EQ(graph.MoveTrainBy(train, 500.0, 1, &result), 1) << "code " << result.code;
        ASSERT_EQ(bridge->IsOccupiedBy(train), 0);
        EXPECT_EQ(bridge->HasTrainPassed(train), 1);
        EXPECT_EQ(bridge->GetBridgeLifetime(), c.afterPassing) << "from " << c.lifetime;
        EXPECT_EQ(pieces[0]->HasTrainPassed(train), 1);
        EXPECT_EQ(pieces[0]->GetBridgeLifetime(), -1);
        // The bridge's lifetime is set anew at the top of each pass, and deleting the train leaves
        // no train from an earlier case.
        graph.DeleteTrain(train);
    }
}

}  // namespace
