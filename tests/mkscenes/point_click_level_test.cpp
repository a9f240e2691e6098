// Level 7 played after its intro tour: a player's eye follows the road a point lights
// into its branch, and a click there switches the point as a click on the point does;
// a click on plain track beyond every point's reach switches nothing.

#include "campaign_player.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/set_road.h"
#include "SCENE/scene.h"

#include <gtest/gtest.h>

namespace {

constexpr int kLevelWithPoints = 7;

std::vector<CBaseTrack *> PiecesOf(CLevelCampaign *level)
{
    std::vector<CBaseTrack *> pieces;
    for (auto *node = FirstNode(level->GetScene()->GetRailwayGraph()->GetTracks()); node; node = node->next)
        pieces.push_back(node->item);
    return pieces;
}

// The ends of the point whose plain neighbour lies on the point's fork.
std::vector<int> BranchEnds(CBaseTrack *point)
{
    std::vector<int> ends;
    for (int end = 0; end < point->GetNumEnds(); ++end) {
        CBaseTrack *beyond = point->GetEnd(end)->linkedTrack;
        if (beyond && !beyond->IsJunctionOrSignal() && PointAcross(point->GetEnd(end)->linkedEnd).point == point)
            ends.push_back(end);
    }
    return ends;
}

}  // namespace

TEST(PointClickLevel, AClickOnEitherBranchBeyondAPointSwitchesIt)
{
    CCampaignPlayer player;
    ASSERT_TRUE(player.StartLevel(kLevelWithPoints));
    player.EndTour();
    CBaseTrack *forked = nullptr;
    for (CBaseTrack *piece : PiecesOf(player.Level()))
        if (!forked && piece->IsPoint() && BranchEnds(piece).size() >= 2)
            forked = piece;
    ASSERT_TRUE(forked) << "no point with two plain branches";
    for (int end : BranchEnds(forked))
        EXPECT_TRUE(player.ClickBeyondPoint(forked->GetId(), end)) << "point " << forked->GetId() << ", end " << end;

    CBaseTrack *unreached = nullptr;
    for (CBaseTrack *piece : PiecesOf(player.Level()))
        if (!unreached && !piece->IsJunctionOrSignal() && !piece->IsSectionOccupied() && !ForkHolding(piece).point)
            unreached = piece;
    ASSERT_TRUE(unreached);
    EXPECT_FALSE(player.ClickSwitchesAPoint(unreached)) << "piece " << unreached->GetId();
}
