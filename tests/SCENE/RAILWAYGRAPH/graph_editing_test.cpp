/*
 * Tests editing a built graph. It covers cutting pieces out and removing them, refusing every edit
 * on a piece under a train, and removal in game. It also checks that models and markers follow
 * moved and turned pieces, that bridges, tunnels and expandable pieces can be laid anew between
 * two points, and that markers attach by piece kind and type. GraphSnapshot turns the graph into
 * text so that a refused operation can be shown to change nothing.
 */
#include "SCENE/RAILWAYGRAPH/bridge_track.h"
#include "SCENE/RAILWAYGRAPH/expandable_track.h"
#include "SCENE/RAILWAYGRAPH/graph_test_fixture.h"
#include "SCENE/RAILWAYGRAPH/tunnel_track.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using EditingTest = GraphTest;

// Everything the graph holds, to compare before and after a refused operation.
std::string GraphSnapshot(CRailwayGraph &graph)
{
    // The text holds each section's snapshot, then each piece's id with every end's position and
    // linked pointer, then the sizes of the open, point and removed lists. Equal text before and
    // after means no link, position or list size changed.
    std::ostringstream out;
    for (CTrackSection *section : Items(graph.GetSections()))
        out << section_invariants::Snapshot(section);
    for (CBaseTrack *piece : Items(graph.GetTracks())) {
        out << "piece " << piece->GetId();
        for (int i = 0; i < piece->GetNumEnds(); ++i) {
            const t_track_end *end = piece->GetEnd(i);
            out << " (" << end->position[0] << " " << end->position[1] << " " << end->position[2] << " -> "
                << end->linkedTrack << ")";
        }
        out << "\n";
    }
    for (auto *list : {graph.GetOpenTracks(), graph.GetPoints(), graph.GetRemovedTracks()})
        out << "list " << list->num() << "\n";
    return out.str();
}

TEST_F(EditingTest, CuttingOutTheMiddleOfThreeLeavesThreeSectionsAndRemovingItTwo)
{
    std::vector<CBaseTrack *> row = Row({m_straight.get(), m_short.get(), m_straight.get()});
    ASSERT_EQ(graph.GetSections()->num(), 1);
    // RebuildSections cuts the middle piece into a section of its own, leaving three sections, and
    // AutoConnect then joins them back into one.
    graph.RebuildSections(row[1]);
    EXPECT_EQ(graph.GetSections()->num(), 3);
    EXPECT_EQ(row[1]->GetSection()->GetTracks()->num(), 1);
    ExpectGraphConsistent();

    graph.AutoConnect(row[1]);
    EXPECT_EQ(graph.GetSections()->num(), 1) << "joined again";
    t_graph_result result;
    // Removal unlinks both neighbours' facing ends and leaves one section for each remaining
    // piece.
    ASSERT_EQ(graph.RemoveTrack(row[1], &result), 1);
    EXPECT_EQ(graph.GetSections()->num(), 2);
    EXPECT_EQ(row[0]->GetLinkedTrack(1), nullptr);
    EXPECT_EQ(row[2]->GetLinkedTrack(0), nullptr);
    EXPECT_EQ(graph.GetTracks()->num(), 2);
    ExpectGraphConsistent();
}

TEST_F(EditingTest, APieceUnderATrainIsNeitherRemovedNorEdited)
{
    std::vector<CBaseTrack *> row = Row({m_straight.get(), m_straight.get(), m_straight.get()});
    CTrackSection *section = row[0]->GetSection();
    CTrain train(&scene, m_locomotive.get(), 1);
    // Interval bounds are in thousandths of route length, as the bridge case below shows with a
    // route of 120 ending at 120000. So 120000 to 180000 puts the train inside the middle
    // straight, which spans 100 to 200.
    ReplaceIntervals(section, {{0, 120000, nullptr, 0}, {120000, 180000, &train, 1}, {180000, 300000, nullptr, 0}});
    std::string before = GraphSnapshot(graph);
    scene.log.clear();

    t_graph_result result;
    EXPECT_EQ(graph.RemoveTrack(row[1], &result), 0);
    EXPECT_EQ(result.code, GRAPH_TRACK_OCCUPIED);
    // The result names the refused piece first and the train on it second.
    EXPECT_EQ(result.operand[0].pointer, row[1]);
    EXPECT_EQ(result.operand[1].pointer, &train);
    EXPECT_EQ(graph.RemoveTrackInGame(row[1], &result), 0);
    const float centre[3] = {150, 10, 0};
    EXPECT_EQ(graph.MoveTrack(row[1], 0, 50), 0);
    EXPECT_EQ(graph.RotateTrack(row[1], centre, 1.0f), 0);
    // An unchanged snapshot and an empty log show that removal, removal in game, moving and
    // rotating each left both graph and scene untouched.
    EXPECT_EQ(GraphSnapshot(graph), before);
    EXPECT_TRUE(scene.log.empty());
    ExpectGraphConsistent({&train});
    // Removing and editing beside a train: train_lifting_test.cpp.
    ReplaceIntervals(section, {{0, 300000, nullptr, 0}});
}

TEST_F(EditingTest, RemovedInGameThePieceStaysBuiltInTheRemovedList)
{
    std::vector<CBaseTrack *> row = Row({m_straight.get(), m_semaphore.get(), m_straight.get()});
    t_graph_result result;
    scene.log.clear();
    // Removal in game takes the semaphore out of the placed and semaphore lists and out of its
    // section, but keeps its geometry. The log shows its model being removed.
    ASSERT_EQ(graph.RemoveTrackInGame(row[1], &result), 1);
    EXPECT_EQ(Items(graph.GetRemovedTracks()), std::vector<CBaseTrack *>{row[1]});
    std::vector<CBaseTrack *> placed = Items(graph.GetTracks());
    EXPECT_EQ(std::count(placed.begin(), placed.end(), row[1]), 0);
    EXPECT_EQ(graph.GetSemaphores()->num(), 0);
    EXPECT_EQ(row[1]->GetSection(), nullptr);
    EXPECT_GT(row[1]->GetGeometrySize(), 0) << "still drawn";
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(row[1]->GetLinkedTrack(i), nullptr);
    EXPECT_EQ(scene.log, (std::vector<std::string>{"RemoveModel2", "model1.deleted"}));
    ExpectGraphConsistent();
    // Clear empties the removed list as well.
    graph.Clear();
    EXPECT_EQ(graph.GetRemovedTracks()->num(), 0);
}

TEST_F(EditingTest, AMovedPieceStandsAloneUntilItIsReconnected)
{
    std::vector<CBaseTrack *> row = Row({m_straight.get(), m_straight.get(), m_straight.get()});
    // The move unlinks the piece from both neighbours and gives it a section of its own, and it
    // raises the piece by 5 to a height of 15.
    ASSERT_EQ(graph.MoveTrack(row[1], 0, 200, 5), 1);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(row[1]->GetLinkedTrack(i), nullptr);
    EXPECT_EQ(row[0]->GetLinkedTrack(1), nullptr);
    EXPECT_EQ(row[1]->GetSection()->GetTracks()->num(), 1);
    EXPECT_EQ(graph.GetSections()->num(), 3);
    EXPECT_NEAR(row[1]->GetEnd(0)->position[1], 15.0f, 1e-5) << "dy is the height";
    float boxMin[3];
    float boxMax[3];
    row[1]->GetSection()->GetBounds(boxMin, boxMax);
    EXPECT_NEAR(boxMin[2], 200 - 43.05f, 1e-3) << "rebuilt and boxed where it went";
    ExpectGraphConsistent();

    // UpdateTrack finds nothing to link at the new place. Moving the piece back by the opposite
    // amounts and updating again relinks it, leaving one section.
    graph.UpdateTrack(row[1], 0);
    EXPECT_EQ(graph.GetSections()->num(), 3) << "nothing near";
    ASSERT_EQ(graph.MoveTrack(row[1], 0, -200, -5), 1);
    graph.UpdateTrack(row[1], 0);
    EXPECT_EQ(graph.GetSections()->num(), 1);
    EXPECT_EQ(row[1]->GetLinkedTrack(0), row[0]);
    ExpectGraphConsistent();
}

TEST_F(EditingTest, ModelsAndMarkersFollowAMovedOrTurnedPiece)
{
    CBaseTrack *signal = Lay(m_semaphore.get(), 0, 0);
    CBaseTrack *flagged = Lay(m_straight.get(), 0, 500, 0.0, kTrackLevel, 0);
    CBaseTrack *teleported = Lay(m_curve.get(), 0, 1000, 0.0, kTrackLevel, 4);
    const float centre[3] = {10, 0, 10};
    // Rotating, moving and moving again must leave each model or marker at its piece's new matrix.
    // The teleport-marked curve's move must log only one teleport placement.
    ASSERT_EQ(graph.RotateTrack(signal, centre, 0.5f), 1);
    ASSERT_EQ(graph.MoveTrack(flagged, 30, 0), 1);
    scene.log.clear();
    ASSERT_EQ(graph.MoveTrack(teleported, 0, 40), 1);

    float expected[4][4];
    signal->GetModelMatrix(expected);
    EXPECT_EQ(std::memcmp(static_cast<CRecordingModel *>(signal->GetModel())->lastMatrix, expected, sizeof(expected)),
              0);
    flagged->GetCenterMatrix(expected);
    EXPECT_EQ(
        std::memcmp(static_cast<CRecordingModel *>(flagged->GetMarkerModel())->lastMatrix, expected, sizeof(expected)),
        0);
    EXPECT_EQ(scene.log, std::vector<std::string>{"PlaceTeleport(0, " + std::to_string(0x1100F2) + ", 50.000000)"});
}

TEST_F(EditingTest, SpecialPiecesAreLaidAnewBetweenTwoPoints)
{
    CBaseTrack *bridge = Lay(m_bridge.get(), 0, 0);
    CBaseTrack *tunnel = Lay(m_tunnel.get(), 0, 500);
    CBaseTrack *expandable = Lay(m_expandable.get(), 0, 1000);
    const float a[3] = {0, 10, 0};
    const float b[3] = {0, 10, 120};
    // Laying the bridge anew between points 120 apart sets its route to 120, ends its first
    // interval at 120000, rebuilds its body and stretches the section box to z = 120.
    ASSERT_EQ(graph.EditSpecialTrack1(bridge, a, b), 1);
    EXPECT_DOUBLE_EQ(bridge->GetRouteLength(0), 120.0);
    EXPECT_EQ(Items(bridge->GetSection()->GetIntervals())[0]->end, 120000);
    EXPECT_GT(static_cast<CBridgeTrack *>(bridge)->GetPartVertexCount(0), 0) << "the body rebuilt";
    float boxMin[3];
    float boxMax[3];
    bridge->GetSection()->GetBounds(boxMin, boxMax);
    EXPECT_NEAR(boxMax[2], 120.0f, 1e-3);

    const float c[3] = {0, 10, 500};
    const float d[3] = {300, 10, 500};
    // The tunnel's exit portal model must end up at the new exit matrix.
    ASSERT_EQ(graph.EditSpecialTrack2(tunnel, c, d), 1);
    EXPECT_DOUBLE_EQ(tunnel->GetRouteLength(0), 300.0);
    float exit[4][4];
    static_cast<CTunnelTrack *>(tunnel)->GetExitMatrix(exit);
    CRecordingModel *portal = static_cast<CRecordingModel *>(static_cast<CTunnelTrack *>(tunnel)->GetExitPortal());
    EXPECT_EQ(std::memcmp(portal->lastMatrix, exit, sizeof(exit)), 0) << "the portal moved";

    const float e[3] = {0, 10, 1000};
    const float f[3] = {5, 10, 1000};
    ASSERT_EQ(graph.EditSpecialTrack3(expandable, e, f), 1);
    EXPECT_EQ(static_cast<CExpandableTrack *>(expandable)->GetLength(), 20.0f);
    ExpectGraphConsistent();

    // Each variant accepts only its own kind: the bridge variant on a tunnel fails an assertion
    // and exits with 255.
    EXPECT_EXIT(graph.EditSpecialTrack1(tunnel, a, b), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

TEST_F(EditingTest, MarkersByKindAndType)
{
    // listed says whether the piece enters the graph's marker list, seen as a set fourth mark.
    // object is the first scene call made for the marker, if it makes one.
    struct Case {
        const char *what;
        CCatalogTrack *entry;
        int32_t type;
        bool listed;
        const char *object;  // the scene call that made it, or none
    } cases[] = {
        {"finish flag", m_straight.get(), 0, false, "AddGameModel(DATA\\MODELS\\FLAGS\\Finish\\finish.x)"},
        {"no object", m_curve.get(), 1, false, nullptr},
        {"teleport", m_expandable.get(), 9, false, "CreateTeleport"},
        {"game marker", m_straight.get(), 10, true, nullptr},
        {"buffer stop", m_curve.get(), 11, false, "AddGameModel(DATA\\MODELS\\FLAGS\\Bariera_kameni\\kameni.x)"},
        {"bridge lifetime", m_bridge.get(), 3, false, nullptr},
        {"bridge game marker", m_bridge.get(), 7, true, nullptr},
        {"tunnel", m_tunnel.get(), 5, true, nullptr},
        {"tunnel, other type", m_tunnel.get(), 10, false, nullptr},
        {"point", m_point.get(), 5, true, nullptr},
        {"crossing", m_crossing.get(), 5, false, nullptr},
        {"semaphore", m_semaphore.get(), 10, false, nullptr},
        {"straight, type 5 is a teleport", m_straight.get(), 5, false, "CreateTeleport"},
        {"straight, unknown type", m_straight.get(), 12, false, nullptr},
    };
    // The same type means different things by kind: type 5 is listed on a tunnel or a point, is a
    // teleport on a straight, and makes nothing on a crossing.
    float z = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CBaseTrack *piece = Lay(c.entry, 0, z);
        z += 1000;
        scene.log.clear();
        graph.UpdateTrackMarker(piece, c.type);
        EXPECT_EQ(piece->GetMarkerType(), c.type);
        EXPECT_EQ(piece->GetMark4() != nullptr, c.listed);
        bool hasObject = piece->GetMarkerModel() || piece->GetMarkerItem();
        EXPECT_EQ(hasObject, c.object != nullptr);
        if (c.object) {
            ASSERT_FALSE(scene.log.empty());
            EXPECT_EQ(scene.log[0], c.object);
        }
        // Updating again with the same type must not add the piece to the marker list a second
        // time.
        graph.UpdateTrackMarker(piece, c.type);
        std::vector<CBaseTrack *> markers = Items(graph.GetMarkers());
        EXPECT_EQ(std::count(markers.begin(), markers.end(), piece), c.listed ? 1 : 0) << "listed once";
        // Detaching resets the type to kNoMarker and releases the model or item, so by the end of
        // the loop no teleport is left.
        graph.DetachMarker(piece);
        EXPECT_EQ(piece->GetMarkerType(), kNoMarker);
        EXPECT_FALSE(piece->GetMarkerModel() || piece->GetMarkerItem()) << "released";
    }
    EXPECT_TRUE(scene.Teleports().empty());

    CBaseTrack *flag = Lay(m_straight.get(), 0, z, 0.0, kTrackLevel, 0);
    CRecordingModel *model = static_cast<CRecordingModel *>(flag->GetMarkerModel());
    EXPECT_EQ(model->GetFlags(), 0x1400u);
    scene.log.clear();
    // Changing the flag to type 2 logs four calls: the old model is removed first, and a teleport
    // is created and placed last.
    graph.UpdateTrackMarker(flag, 2);
    ASSERT_EQ(scene.log.size(), 4u);
    EXPECT_EQ(scene.log[0], "RemoveGameModel") << "the old object goes first";
    EXPECT_EQ(scene.log[2], "CreateTeleport");
    EXPECT_EQ(scene.log[3], "PlaceTeleport(0, " + std::to_string(0xCF1F00) + ", 50.000000)");
}

}  // namespace
