/*
 * Tests the graph's ray picking. It covers PickTrack against visible strips, levels, bridges,
 * tunnel portals and the terrain; PickTrackAt for points and semaphores at a given level;
 * FindTrackEnds; and CanSwitch. The fixture's Pick multiplies a unit direction by a reach before
 * handing it on, and ExpectPicks runs a table of rays against one layout. Pieces are laid 1000 or
 * more apart along z, so a vertical ray meets at most one piece per level.
 */
#include "SCENE/RAILWAYGRAPH/graph_test_fixture.h"
#include "SCENE/RAILWAYGRAPH/tunnel_track.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The editors scale the pick direction by this, level play by 99,999.
constexpr float kEditorReach = 999999.0f;

class PickingTest : public GraphTest {
protected:
    // The ray from the origin along the direction scaled by the reach.
    CBaseTrack *Pick(const float origin[3], const float direction[3], float reach = kEditorReach)
    {
        // The last test shows the piece picked does not depend on this factor.
        const float scaled[3] = {direction[0] * reach, direction[1] * reach, direction[2] * reach};
        return graph.PickTrack(origin, scaled);
    }

    struct t_pick_case {
        const char *what;
        float origin[3];
        // Points at one of the file-scope direction arrays, which outlive every table.
        const float *direction;
        CBaseTrack *expected;
    };
    void ExpectPicks(const std::vector<t_pick_case> &cases)
    {
        for (const t_pick_case &c : cases)
            EXPECT_EQ(Pick(c.origin, c.direction), c.expected) << c.what;
    }
};

const float kDown[3] = {0, -1, 0};
const float kUp[3] = {0, 1, 0};

// Pieces at level 10 lie 100 along +x from their end 0; their visible strips 1 lower.
TEST_F(PickingTest, StripsHitFromAboveAreFoundAndNothingElse)
{
    CBaseTrack *straight = Lay(m_straight.get(), 0, 0);
    CBaseTrack *curve = Lay(m_curve.get(), 0, 1000);
    double onCurve[3];
    // The point 50 along the curve's route 0, so the downward ray lands on the curve's strip.
    curve->GetRoutePoint(0, 50.0, onCurve);
    // Starting 991 back from x 50 at height 1000, this unit ray drops 991 to the strip at 9 just
    // as it reaches x 50.
    const float diagonal[3] = {std::sqrt(0.5f), -std::sqrt(0.5f), 0};
    const float zero[3] = {0, 0, 0};
    // z 44 lies off the strip, and a ray from below misses because the strip faces away.
    ExpectPicks({
        {"straight down", {50, 1000, 0}, kDown, straight},
        {"at 45 degrees", {50 - 991, 1000, 0}, diagonal, straight},
        {"onto the curve", {static_cast<float>(onCurve[0]), 1000, static_cast<float>(onCurve[2])}, kDown, curve},
        {"between the pieces", {50, 1000, 500}, kDown, nullptr},
        {"beside the visible strip", {50, 1000, 44}, kDown, nullptr},
        {"up from below: the strip faces away", {50, 0, 0}, kUp, nullptr},
        {"no direction", {50, 1000, 0}, zero, nullptr},
    });
}

TEST_F(PickingTest, TheNearerLevelWinsAndNothingBehindTheOriginCounts)
{
    CBaseTrack *upper = Lay(m_straight.get(), 0, 0, 0.0, 305.0f);
    CBaseTrack *lower = Lay(m_straight.get(), 0, 0);
    Lay(m_straight.get(), 0, 2000, 0.0, 305.0f);
    CBaseTrack *overBridge = Lay(m_straight.get(), 0, 4000, 0.0, 305.0f);
    // A bridge at track level under the straight at 305; from above at x 25, the straight is met
    // first.
    Lay(m_bridge.get(), 0, 4000);
    // From height 200, the upper piece at 305 lies behind the origin, so only the lower piece can
    // count.
    ExpectPicks({
        {"from above both", {50, 1000, 0}, kDown, upper},
        {"from between the levels", {50, 200, 0}, kDown, lower},
        {"the upper piece behind the origin", {50, 200, 2000}, kDown, nullptr},
        {"looking up between the levels", {50, 200, 0}, kUp, nullptr},
        {"over a bridge body", {25, 1000, 4000}, kDown, overBridge},
    });
}

TEST_F(PickingTest, ALevelRayMeetsOnlyBridgesAndTunnels)
{
    CBaseTrack *bridge = Lay(m_bridge.get(), 0, 0);
    Lay(m_straight.get(), 0, 500);
    const float along[3] = {1, 0, 0};
    // Neither a ray along the straight's strip nor one dipping slightly meets it; only the bridge
    // body is hit by a level ray.
    const float almostLevel[3] = {1, -0.00004f, 0};
    ExpectPicks({
        {"through the bridge body", {-500, 2, 0}, along, bridge},
        {"along the straight's strip", {-500, 9, 500}, along, nullptr},
        {"slightly down along the strip", {-500, 9.01f, 500}, almostLevel, nullptr},
    });
}

// The strip lies at 9: a terrain hit at 59 leaves it 50 behind, at 159 150 behind.
TEST_F(PickingTest, TheTerrainHidesWhatLiesMoreThan100BeyondIt)
{
    CBaseTrack *straight = Lay(m_straight.get(), 0, 0);
    const float origin[3] = {50, 1000, 0};
    struct Case {
        bool hits;
        float ground;
        CBaseTrack *expected;
    } cases[] = {
        {false, 159, straight}, {true, -50, straight}, {true, 59, straight}, {true, 159, nullptr},
    };
    for (const Case &c : cases) {
        // With terrainHits off, the ground height is ignored and the strip is found even with the
        // ground at 159.
        scene.terrainHits = c.hits;
        scene.terrainHeight = c.ground;
        EXPECT_EQ(Pick(origin, kDown), c.expected) << "ground at " << c.ground << (c.hits ? "" : ", no terrain");
    }
}

TEST_F(PickingTest, ATunnelPortalNearerThanAStripWins)
{
    CBaseTrack *straight = Lay(m_straight.get(), 0, 0);
    CTunnelTrack *tunnel = static_cast<CTunnelTrack *>(Lay(m_tunnel.get(), 0, 3000));
    CRecordingModel *portal = static_cast<CRecordingModel *>(tunnel->GetEntryPortal());
    const float origin[3] = {50, 1000, 0};
    EXPECT_EQ(Pick(origin, kDown), straight);

    // Making the entry portal report a hit lets the tunnel compete with the strip by distance.
    portal->hits = 1;
    const float nearer[3] = {50, 500, 0};
    std::copy(nearer, nearer + 3, portal->hitPoint);
    EXPECT_EQ(Pick(origin, kDown), tunnel) << "500 from the origin, the strip 991";
    const float farther[3] = {50, 5, 0};
    std::copy(farther, farther + 3, portal->hitPoint);
    // A portal hit at height 5 is 995 from the origin, farther than the strip's 991, so the
    // straight wins.
    EXPECT_EQ(Pick(origin, kDown), straight);
}

TEST_F(PickingTest, HowFarTheDirectionReachesDoesNotChangeTheStripPicked)
{
    CBaseTrack *upper = Lay(m_straight.get(), 0, 0, 0.0, 305.0f);
    CBaseTrack *lower = Lay(m_straight.get(), 0, 1000);
    // A 3-4-5 direction: 0.75 across for each unit of drop.
    const float slanted[3] = {0.6f, -0.8f, 0};
    const float aboveUpper[3] = {50 - 0.75f * 695, 1000, 0};  // meets 305 at x = 50
    // Dropping 990 to height 10 brings this ray to x 50 above the lower piece.
    const float aboveLower[3] = {50 - 0.75f * 990, 1000, 1000};
    // Reach 1, the level-play reach and the editors' reach all give the same pieces.
    for (float reach : {1.0f, 99999.0f, kEditorReach}) {
        EXPECT_EQ(Pick(aboveUpper, slanted, reach), upper) << reach;
        EXPECT_EQ(Pick(aboveLower, slanted, reach), lower) << reach;
    }
}

TEST_F(PickingTest, PickingAtALevelFindsOnlyPointsAndSemaphoresThere)
{
    CBaseTrack *point = Lay(m_point.get(), 0, 0);
    CBaseTrack *semaphore = Lay(m_semaphore.get(), 0, 1000);
    Lay(m_straight.get(), 0, 2000);
    CBaseTrack *upperPoint = Lay(m_point.get(), 0, 3000, 0.0, 305.0f);
    // The terrain hides nothing here.
    scene.terrainHits = true;
    scene.terrainHeight = 800;
    // The straight at z 2000 is never found, and the upper point only when the level asked is its
    // own 305.
    struct Case {
        float z;
        float level;
        CBaseTrack *expected;
    } cases[] = {
        {0, 10, point}, {1000, 10, semaphore}, {2000, 10, nullptr}, {3000, 10, nullptr}, {3000, 305, upperPoint},
        {0, 305, nullptr},
    };
    for (const Case &c : cases) {
        const float origin[3] = {50, 1000, c.z};
        // This direction is passed as it stands, already scaled.
        const float direction[3] = {0, -99999, 0};
        EXPECT_EQ(graph.PickTrackAt(origin, direction, c.level), c.expected) << "z " << c.z << ", level " << c.level;
    }
    const float origin[3] = {50, 1000, 0};
    const float level[3] = {99999, 0, 0};
    // A level ray along x finds nothing at level 10, even though it passes over the point.
    EXPECT_EQ(graph.PickTrackAt(origin, level, 10), nullptr);
}

TEST_F(PickingTest, EndsNearestAndFarthestFromAPointKeepTheFirstOnTies)
{
    CBaseTrack *straight = Lay(m_straight.get(), 0, 0);
    // On a straight from x 0 to 100, a point at 10 is nearest end 0 and farthest from end 1; at 90
    // it is the reverse; at 50 both answers are end 0, the first end kept on a tie.
    struct Case {
        float x;
        int nearest;
        int farthest;
    } cases[] = {{10, 0, 1}, {90, 1, 0}, {50, 0, 0}};
    for (const Case &c : cases) {
        const float point[3] = {c.x, 10, 0};
        int nearest = -1;
        float farthest[3];
        graph.FindTrackEnds(straight, point, &nearest, farthest);
        EXPECT_EQ(nearest, c.nearest) << c.x;
        const float *expected = straight->GetEnd(c.farthest)->position;
        EXPECT_EQ(std::vector<float>(farthest, farthest + 3), std::vector<float>(expected, expected + 3)) << c.x;
    }
}

TEST_F(PickingTest, OnlyPointsAndCrossingsSwitchAndATrainOnThemRefuses)
{
    CBaseTrack *point = Lay(m_point.get(), 0, 0);
    CBaseTrack *straight = Lay(m_straight.get(), 0, 1000);
    // A free point answers 1 and is left on route 1.
    EXPECT_EQ(graph.CanSwitch(point), 1);
    EXPECT_EQ(point->GetRoute(), 1);
    // A straight answers 1 as well, and its route stays 0.
    EXPECT_EQ(graph.CanSwitch(straight), 1) << "nothing to switch";
    EXPECT_EQ(straight->GetRoute(), 0);

    CTrain train(&scene, m_locomotive.get(), 1);
    // An interval spanning the section and held by a train makes CanSwitch answer 0 and leave the
    // route alone.
    ReplaceIntervals(point->GetSection(), {{0, 100000, &train, 1}});
    EXPECT_EQ(graph.CanSwitch(point), 0);
    EXPECT_EQ(point->GetRoute(), 1);
    // The interval is freed again before the local train goes out of scope, so the section is left
    // pointing at no train.
    ReplaceIntervals(point->GetSection(), {{0, 100000, nullptr, 0}});
}

}  // namespace
