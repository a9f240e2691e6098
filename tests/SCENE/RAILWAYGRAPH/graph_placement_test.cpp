/*
 * Tests placement checks: CanMoveTrack and TestPlacement against the ground and against
 * overlapping pieces, Clear releasing every scene object the railway made, and a model the scene
 * cannot load being logged and left out. The recording scene supplies a ground height, a slope
 * along x and a switch for terrain hits, and it keeps the models and teleports it has handed out
 * so they can be counted.
 */
#include "SCENE/RAILWAYGRAPH/graph_test_fixture.h"
#include "SCENE/RAILWAYGRAPH/tunnel_track.h"
#include "support/captured_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using PlacementTest = GraphTest;

// Pieces over flat ground at 0, or over a ramp rising along x.
TEST_F(PlacementTest, GroundClearanceOfEachKind)
{
    // CanMoveTrack and TestPlacement must give the same verdict in every case.
    struct Case {
        const char *what;
        CCatalogTrack *entry;
        float y;
        float slope;
        double heading;
        int allowed;
    } cases[] = {
        {"exactly 10 above", m_straight.get(), 10.0f, 0, 0.0, 1},
        {"10.01 above", m_straight.get(), 10.01f, 0, 0.0, 0},
        {"on the ground", m_straight.get(), 0.0f, 0, 0.0, 0},
        {"curve 10 above", m_curve.get(), 10.0f, 0, 0.0, 1},
        {"straight over a ramp", m_straight.get(), 60.0f, 0.5f, 0.0, 0},  // 60 above at x = 0, in it at 100
        // Along z, with the ground rising towards -x: only the point's branch runs into it.
        {"straight beside a ramp", m_straight.get(), 10.0f, -0.5f, 90 * kDegree, 1},
        {"point, branch into a ramp", m_point.get(), 10.0f, -0.5f, 90 * kDegree, 0},
        {"tunnel below ground", m_tunnel.get(), -50.0f, 0, 0.0, 1},
        {"tunnel 10.5 above", m_tunnel.get(), 10.5f, 0, 0.0, 0},
        {"bridge 10 above", m_bridge.get(), 10.0f, 0, 0.0, 1},
        {"bridge 20 above", m_bridge.get(), 20.0f, 0, 0.0, 0},
    };
    float z = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The slope carries over from case to case until it is reset after the loop.
        scene.slope = c.slope;
        CBaseTrack *piece = Lay(c.entry, 0, z, c.heading, c.y);
        z += 1000;
        t_graph_result result = {};
        // Exactly 10 above the ground passes, while 10.01 and 0 fail; a tunnel may lie below
        // ground but not 10.5 above it, and a bridge may not stand 20 above.
        EXPECT_EQ(graph.CanMoveTrack(piece, &scene, &result) != 0, c.allowed != 0);
        if (!c.allowed) {
            // A refusal gives the clearance code and names the piece as the first operand.
            EXPECT_EQ(result.code, GRAPH_GROUND_CLEARANCE);
            EXPECT_EQ(result.operand[0].pointer, piece);
        }
        EXPECT_EQ(graph.TestPlacement(piece, &scene) != 0, c.allowed != 0);
    }
    scene.slope = 0;
    // 5 above flat ground at 0.
    CBaseTrack *low = Lay(m_straight.get(), 0, z, 0.0, 5.0f);
    EXPECT_NE(graph.TestPlacement(low, nullptr), 0) << "without a scene the ground lies at 0";
}

// A bridge whose ends stand 10 above the ground on a hill: its middle would lie in it.
TEST_F(PlacementTest, ABridgeWhoseMiddleIsInTheGroundIsRefused)
{
    // A 200-long bridge 10 above flat ground passes at first.
    CBaseTrack *bridge = Lay(m_bridge.get(), 0, 0, 0.0, 10.0f, -1, 0, 200.0);
    t_graph_result result = {};
    EXPECT_NE(graph.CanMoveTrack(bridge, &scene, &result), 0);
    scene.slope = 0.2f;  // from 0 to 40 over the bridge: above the ends' 10 in the middle
    const float a[3] = {0, 10, 0};
    const float b[3] = {200, 50, 0};
    // Raising end 1 to 50 matches the ground's 0.2 × 200 = 40 rise, so the bridge stays 10 above
    // along its whole length.
    ASSERT_EQ(graph.EditSpecialTrack1(bridge, a, b), 1);
    EXPECT_NE(graph.CanMoveTrack(bridge, &scene, &result), 0) << "sloped with the ground: 10 above throughout";
    scene.slope = 0.0f;
    const float level[3] = {200, 10, 0};
    ASSERT_EQ(graph.EditSpecialTrack1(bridge, a, level), 1);
    scene.terrainHeight = 10.0f;
    EXPECT_EQ(graph.CanMoveTrack(bridge, &scene, &result), 0) << "end 0 touches the ground: the middle is in it";
    EXPECT_EQ(result.code, GRAPH_GROUND_CLEARANCE);
}

TEST_F(PlacementTest, CrossingPiecesOverlapButLinkedNeighboursDoNot)
{
    // Row links each piece to the next, so touching ends never count as overlap.
    std::vector<CBaseTrack *> row = Row({m_straight.get(), m_curve.get(), m_straight.get()});
    for (CBaseTrack *piece : row)
        EXPECT_NE(graph.TestPlacement(piece, &scene), 0) << "neighbours are linked";

    // Turned 90 degrees and laid at x 50, this straight runs along z through the first straight of
    // the row.
    CBaseTrack *across = Lay(m_straight.get(), 50, -50, 90 * kDegree);
    t_graph_result result = {};
    EXPECT_EQ(graph.CanMoveTrack(across, &scene, &result), 0);
    EXPECT_EQ(result.code, GRAPH_TRACK_OVERLAP);
    EXPECT_EQ(result.operand[0].pointer, across);
    // The overlap result names the piece being checked first, then the piece it meets.
    EXPECT_EQ(result.operand[1].pointer, row[0]);

    CBaseTrack *beside = Lay(m_straight.get(), 0, 200);
    EXPECT_NE(graph.TestPlacement(beside, &scene), 0) << "apart";
    ExpectGraphConsistent();
}

TEST_F(PlacementTest, ClearReleasesEverySceneObjectTheRailwayMade)
{
    // The semaphore and the tunnel bring models, and markers 0, 3 and 11 give a flag, a teleport
    // and a buffer stop.
    Row({m_straight.get(), m_semaphore.get(), m_tunnel.get(), m_point.get()});
    Lay(m_straight.get(), 0, 500, 0.0, kTrackLevel, 0);   // finish flag
    Lay(m_curve.get(), 0, 1000, 0.0, kTrackLevel, 3);     // teleport
    Lay(m_expandable.get(), 0, 1500, 0.0, kTrackLevel, 11);  // buffer stop
    CBaseTrack *removed = Lay(m_straight.get(), 0, 2000, 0.0, kTrackLevel, 7);
    CBaseTrack *tunnel = Lay(m_tunnel.get(), 0, 2500);
    t_graph_result result;
    ASSERT_EQ(graph.RemoveTrackInGame(removed, &result), 1);
    // Neither the piece removed in play nor the tunnel removed outright adds to the counts below.
    ASSERT_EQ(graph.RemoveTrack(tunnel, &result), 1);
    EXPECT_EQ(scene.ListedModels().size(), 1u + 2u + 1u + 1u) << "semaphore, portals, flag, buffer stop";
    EXPECT_EQ(scene.Teleports().size(), 1u);

    // Clear empties every list and returns every model and teleport to the scene, including the
    // removed piece's.
    graph.Clear();
    EXPECT_TRUE(scene.ListedModels().empty());
    EXPECT_TRUE(scene.Teleports().empty());
    for (auto *list : {graph.GetTracks(), graph.GetOpenTracks(), graph.GetPoints(), graph.GetSemaphores(),
                       graph.GetBridges(), graph.GetTunnels(), graph.GetMarkers(), graph.GetRemovedTracks()})
        EXPECT_EQ(list->num(), 0);
    EXPECT_EQ(graph.GetSections()->num(), 0);
}

TEST_F(PlacementTest, AModelTheSceneCannotGiveIsLoggedAndLeftOut)
{
    const char *portal = "DATA\\MODELS\\TUNNEL_PORTALS\\tunnel_portal.x";
    const char *go = "DATA\\MODELS\\SEMAPHORES\\s_go.x";
    const char *finish = "DATA\\MODELS\\FLAGS\\Finish\\finish.x";
    // The scene refuses these three paths, so each load logs a line and the piece goes without
    // that model.
    scene.missing = {portal, go, finish};
    CapturedLog log;
    std::vector<CBaseTrack *> row = Row({m_straight.get(), m_tunnel.get(), m_semaphore.get()});
    CBaseTrack *flagged = Lay(m_straight.get(), 0, 500, 0.0, kTrackLevel, 0);
    for (const char *path : {portal, go, finish})
        EXPECT_TRUE(log.Contains(std::string("Cannot load model '") + path + "'")) << path;
    CTunnelTrack *tunnel = static_cast<CTunnelTrack *>(row[1]);
    EXPECT_EQ(tunnel->GetEntryPortal(), nullptr);
    EXPECT_FALSE(row[2]->HasModel());
    EXPECT_EQ(flagged->GetMarkerModel(), nullptr);
    // The marker type stays 0 even though no flag model was made.
    EXPECT_EQ(flagged->GetMarkerType(), 0) << "the piece keeps its marker";
    const float start[3] = {100, 100, 0};
    const float end[3] = {100, -100, 0};
    float distance;
    // Without a portal model, the tunnel reports no hit for a ray down through x 100.
    EXPECT_EQ(tunnel->RayHit(start, end, &distance), 0);

    // Moving a semaphore that has no model and updating the portal-less tunnel both still succeed.
    EXPECT_EQ(graph.MoveTrack(row[2], 0, 300), 1);
    graph.UpdateTrack(row[1], 1);
    graph.Clear();
    EXPECT_TRUE(scene.ListedModels().empty());
}

}  // namespace
