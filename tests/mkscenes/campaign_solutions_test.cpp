// The campaign's levels played through the main campaign as a player would, with real
// clicks on a stepped clock: each chapter 2 level is won by its scripted solution, the
// campaign goes on from one won level to the next, and naive play does not win.

#include "campaign_player.h"
#include "chapter1_solutions.h"
#include "chapter2_solutions.h"

#include "GAME/L_CAMPAIGN/intro_tour.h"

#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/level_items.h"
#include "SCENE/scene.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kFirstLevelOfChapter2 = 7;
constexpr int kLastLevel = 12;
// Game seconds a solution may take after its last move, and how long naive play is
// watched in a level without a time limit.
constexpr double kSolutionTimeout = 200.0;
constexpr double kUntimedWatch = 240.0;
// Past the time limit, the level has certainly reported its loss.
constexpr double kPastTheLimit = 5.0;
// A railway where no train has moved this far for this long, with no order given, stays
// as it is.
constexpr double kRestSeconds = 10.0;
constexpr float kRestDistance = 1.0f;

TEST(CampaignPlayer, StartsALevelEndsItsTourAndGivesAnOrder)
{
    CCampaignPlayer player;
    ASSERT_TRUE(player.StartLevel(kFirstLevelOfChapter2));
    EXPECT_TRUE(player.Level()->GetIntroTour()->IsRunning());
    player.EndTour();
    EXPECT_TRUE(player.PressFunction(kGo));
    EXPECT_TRUE(player.ClickTrain(1));
    EXPECT_TRUE(player.Level()->GetScene()->GetRailwayGraph()->FindTrain(1)->IsRunning());
}

// The ids of the level's trains to save, as the level sorted them at its load.
std::vector<int32_t> TrainsToSave(CLevelCampaign *level)
{
    std::vector<int32_t> ids;
    for (const auto &record : level->GetTrainsToSave())
        ids.push_back(record->train->GetId());
    return ids;
}

// Watches the level's railway: whether no train has moved for kRestSeconds.
class CRestWatch {
public:
    explicit CRestWatch(CCampaignPlayer &player) : m_player(player) {}
    bool AtRest()
    {
        std::map<int32_t, std::array<float, 3>> now;
        if (CLevelCampaign *level = m_player.Level())
            for (t_list_node<CTrain *> *node = FirstNode(level->GetScene()->GetRailwayGraph()->GetTrains()); node;
                 node = node->next) {
                const float(*world)[4] = FirstNode(node->item->GetVehicles())->item->GetWorldMatrix();
                now[node->item->GetId()] = {world[0][3], world[1][3], world[2][3]};
            }
        if (!Near(now)) {
            m_positions = now;
            m_since = m_player.Now();
        }
        return m_player.Now() - m_since >= kRestSeconds;
    }

private:
    bool Near(const std::map<int32_t, std::array<float, 3>> &now) const
    {
        if (now.size() != m_positions.size())
            return false;
        for (const auto &[id, position] : now) {
            const auto before = m_positions.find(id);
            if (before == m_positions.end())
                return false;
            for (int k = 0; k < 3; ++k)
                if (std::fabs(position[k] - before->second[k]) > kRestDistance)
                    return false;
        }
        return true;
    }

    CCampaignPlayer &m_player;
    std::map<int32_t, std::array<float, 3>> m_positions;
    double m_since = 0.0;
};

class ChapterTwoLevel : public ::testing::TestWithParam<int> {};

TEST_P(ChapterTwoLevel, ItsSolutionWinsWithinItsLimits)
{
    CCampaignPlayer player;
    ASSERT_TRUE(player.StartLevel(GetParam()));
    const int timeLimit = g_LevelItems.timeSet ? g_LevelItems.time : 0;
    const int trainsToSave = static_cast<int>(TrainsToSave(player.Level()).size());
    EXPECT_GE(trainsToSave, 2);
    EXPECT_TRUE(player.Play(Chapter2Solution(GetParam()), kSolutionTimeout));
    EXPECT_FALSE(player.Lost());
    if (timeLimit) {
        EXPECT_LT(player.PlayTime(), timeLimit);
    }
}

// "Go !" on every train to save at once, and no other order: the level is not won, by
// the time it is lost or its railway stands still.
TEST_P(ChapterTwoLevel, GoOnEveryTrainToSaveAtOnceDoesNotWin)
{
    CCampaignPlayer player;
    ASSERT_TRUE(player.StartLevel(GetParam()));
    const double watch = g_LevelItems.timeSet ? g_LevelItems.time + kPastTheLimit : kUntimedWatch;
    player.EndTour();
    ASSERT_TRUE(player.PressFunction(kGo));
    for (int32_t id : TrainsToSave(player.Level()))
        EXPECT_TRUE(player.ClickTrain(id)) << "train " << id;
    CRestWatch rest(player);
    player.RunUntil(watch, [&player, &rest] { return player.Won() || player.Lost() || rest.AtRest(); });
    EXPECT_FALSE(player.Won());
}

INSTANTIATE_TEST_SUITE_P(Levels, ChapterTwoLevel, ::testing::Range(kFirstLevelOfChapter2, kLastLevel + 1),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "Level" + std::to_string(info.param);
                         });

const t_solution &SolutionOf(int level)
{
    return level < kFirstLevelOfChapter2 ? Chapter1Solution(level) : Chapter2Solution(level);
}

// A stretch of the campaign played through: its first level chosen with every level
// before it finished, each won level's "Level complete" leading to the next level, up
// to the stretch's last; then the level after it starts, or after the last level none
// does and every level is finished. Stretches keep each test short; the tutorial levels
// play with the solutions of chapter 1.
struct t_campaign_stretch {
    int first;
    int last;
};

void PrintTo(const t_campaign_stretch &stretch, std::ostream *out)
{
    *out << "levels " << stretch.first << " to " << stretch.last;
}

class CampaignStretch : public ::testing::TestWithParam<t_campaign_stretch> {};

TEST_P(CampaignStretch, EachLevelIsWonAndTheNextStarts)
{
    const t_campaign_stretch stretch = GetParam();
    CCampaignPlayer player;
    for (int level = 1; level < stretch.first; ++level)
        player.LevelStates()[level - 1] = 1;
    ASSERT_TRUE(player.StartLevel(stretch.first));
    for (int level = stretch.first; level <= stretch.last; ++level) {
        ASSERT_EQ(player.CurrentLevel(), level);
        if (!player.Level()->IsTutorialLevel()) {
            EXPECT_TRUE(player.Level()->GetIntroTour()->IsRunning()) << "level " << level;
        }
        ASSERT_TRUE(player.Play(SolutionOf(level), kSolutionTimeout)) << "level " << level;
        EXPECT_EQ(player.LevelStates()[level - 1], 0) << "level " << level << " is finished before its end";
        player.ContinueAfterWin();
        EXPECT_EQ(player.LevelStates()[level - 1], 1) << "level " << level;
    }
    if (stretch.last < kLastLevel) {
        EXPECT_EQ(player.CurrentLevel(), stretch.last + 1);
        return;
    }
    EXPECT_EQ(player.CurrentLevel(), 0) << "no level follows the last";
    for (int level = 1; level <= kLastLevel; ++level)
        EXPECT_EQ(player.LevelStates()[level - 1], 1) << "level " << level;
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignStretch,
                         ::testing::Values(t_campaign_stretch{1, 2}, t_campaign_stretch{3, 4},
                                           t_campaign_stretch{5, 6}, t_campaign_stretch{7, 9},
                                           t_campaign_stretch{10, 12}),
                         [](const ::testing::TestParamInfo<t_campaign_stretch> &info) {
                             return "Levels" + std::to_string(info.param.first) + "To" +
                                    std::to_string(info.param.last);
                         });

}  // namespace
