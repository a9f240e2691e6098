// The campaign's levels played through the main campaign as a player would, with real
// clicks on a stepped clock.

#include "campaign_player.h"

#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/scene.h"

#include <gtest/gtest.h>

namespace {

TEST(CampaignPlayer, StartsALevelEndsItsTourAndGivesAnOrder)
{
    CCampaignPlayer player;
    ASSERT_TRUE(player.StartLevel(7));
    EXPECT_TRUE(player.Level()->GetIntroTour() != nullptr);
    player.EndTour();
    EXPECT_TRUE(player.PressFunction(6));
    EXPECT_TRUE(player.ClickTrain(1));
    EXPECT_TRUE(player.Level()->GetScene()->GetRailwayGraph()->FindTrain(1)->IsRunning());
}

}  // namespace
