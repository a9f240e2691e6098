/*
 * Tests how SetTrackMarker chooses a piece's marker from the caller's terms and toggles it off and
 * on, that crossings and semaphores keep theirs, how UpdateMarker places a teleport, and how
 * ToggleTrack flips a semaphore and swaps its model. The recording scene's call log is cleared
 * before each action under test, so each comparison sees only the calls that action made.
 * ListedTimes counts how often the graph's marker list holds a piece.
 */
#include "SCENE/RAILWAYGRAPH/graph_test_fixture.h"
#include "support/captured_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using MarkerTest = GraphTest;

const char kFinishFlag[] = "AddGameModel(DATA\\MODELS\\FLAGS\\Finish\\finish.x)";
const char kBufferStop[] = "AddGameModel(DATA\\MODELS\\FLAGS\\Bariera_kameni\\kameni.x)";
const char kStop[] = "DATA\\MODELS\\SEMAPHORES\\s_stop.x";
const char kGo[] = "DATA\\MODELS\\SEMAPHORES\\s_go.x";

// The scene's calls placing a teleport of the colour: a quarter of the radius 200.
std::vector<std::string> TeleportCalls(uint32_t colour)
{
    // The colour is written as decimal text, the same way the expected log lines in these tests
    // build it.
    return {"CreateTeleport", "PlaceTeleport(0, " + std::to_string(colour) + ", 50.000000)"};
}

int ListedTimes(CRailwayGraph &graph, CBaseTrack *piece)
{
    // This counts occurrences, not presence, so a piece entered twice would count 2.
    std::vector<CBaseTrack *> markers = Items(graph.GetMarkers());
    return static_cast<int>(std::count(markers.begin(), markers.end(), piece));
}

TEST_F(MarkerTest, TheCallersTermsChooseTheMarkerAndASecondCallTakesItOff)
{
    const std::vector<std::string> none;
    // For example, a straight with game 1 gets type 10 and is listed, while with game 0 and finish
    // 1 it gets type 0 and a finish-flag model with flags 0x1400; kinds 9 and 0 give no marker.
    struct Case {
        const char *what;
        CCatalogTrack *entry;
        int selector, game, kind, finish, stop;
        int32_t type;
        bool listed;
        std::vector<std::string> calls;  // the scene's, up to the first model's matrix
        uint32_t flags;                  // of the marker model
    } cases[] = {
        {"straight, nothing chosen", m_straight.get(), -1, 0, -1, 0, 0, -1, false, none, 0},
        {"straight, game before all", m_straight.get(), 2, 1, 3, 1, 1, 10, true, none, 0},
        {"straight, finish before stop", m_straight.get(), -1, 0, 3, 1, 1, 0, false, {kFinishFlag}, 0x1400},
        {"curve, stop before teleport", m_curve.get(), -1, 0, 3, 0, 1, 11, false, {kBufferStop}, 0x400},
        {"expandable, first colour", m_expandable.get(), -1, 0, 1, 0, 0, 2, false, TeleportCalls(0xCF1F00), 0},
        {"straight, last colour", m_straight.get(), -1, 0, 8, 0, 0, 9, false, TeleportCalls(0xFF00A8), 0},
        {"straight, colour 9", m_straight.get(), -1, 0, 9, 0, 0, -1, false, none, 0},
        {"straight, colour 0", m_straight.get(), -1, 0, 0, 0, 0, -1, false, none, 0},
        {"bridge, game selector 3", m_bridge.get(), 3, 1, -1, 0, 0, 8, true, none, 0},
        {"bridge, game selector 0", m_bridge.get(), 0, 1, -1, 1, 1, 5, true, none, 0},
        {"bridge, game selector 5", m_bridge.get(), 5, 1, -1, 0, 0, 10, true, none, 0},
        {"bridge, game selector 6", m_bridge.get(), 6, 1, -1, 0, 0, -1, false, none, 0},
        {"bridge, lifetime 1", m_bridge.get(), 1, 0, 4, 1, 0, 0, false, none, 0},
        {"bridge, lifetime 5", m_bridge.get(), 5, 0, -1, 0, 0, 4, false, none, 0},
        {"bridge, lifetime 0", m_bridge.get(), 0, 0, -1, 0, 0, -1, false, none, 0},
        {"tunnel, game", m_tunnel.get(), -1, 1, -1, 0, 0, 5, true, none, 0},
        {"tunnel, finish", m_tunnel.get(), -1, 0, 2, 1, 1, -1, false, none, 0},
        {"point, game", m_point.get(), -1, 1, -1, 0, 0, 5, true, none, 0},
    };
    float z = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CBaseTrack *piece = Lay(c.entry, 0, z);
        // Each piece goes 1000 further along z so no two pieces meet.
        z += 1000;
        scene.log.clear();
        graph.SetTrackMarker(piece, c.selector, c.game, c.kind, c.finish, c.stop);
        EXPECT_EQ(piece->GetMarkerType(), c.type);
        EXPECT_EQ(ListedTimes(graph, piece), c.listed ? 1 : 0);
        // Only as many logged calls as the row lists are compared, so calls after the first
        // model's matrix go unchecked.
        std::vector<std::string> calls(scene.log.begin(),
                                       scene.log.begin() + std::min(scene.log.size(), c.calls.size()));
        EXPECT_EQ(calls, c.calls);
        // Flags are checked only when a model was made; rows without one carry 0, which is never
        // read.
        if (IRailwayModel *model = piece->GetMarkerModel()) {
            EXPECT_EQ(model->GetFlags(), c.flags);
        }

        // Repeating identical terms clears the marker, its model and its item, and a third call
        // brings the marker back without entering the piece twice.
        graph.SetTrackMarker(piece, c.selector, c.game, c.kind, c.finish, c.stop);
        EXPECT_EQ(piece->GetMarkerType(), kNoMarker) << "the same call again";
        EXPECT_FALSE(piece->GetMarkerModel() || piece->GetMarkerItem());
        graph.SetTrackMarker(piece, c.selector, c.game, c.kind, c.finish, c.stop);
        EXPECT_EQ(piece->GetMarkerType(), c.type) << "and a third time";
        EXPECT_EQ(ListedTimes(graph, piece), c.listed ? 1 : 0) << "entered once";
    }
    // After the third call each piece has its marker again, so exactly the two teleport rows leave
    // a teleport.
    EXPECT_EQ(scene.Teleports().size(), 2u) << "those of the two pieces that keep one";
}

TEST_F(MarkerTest, OtherKindsKeepTheirMarker)
{
    for (CCatalogTrack *entry : {m_crossing.get(), m_semaphore.get()}) {
        CBaseTrack *piece = Lay(entry, 0, 0);
        // Type 5 is set directly; after that, SetTrackMarker with any terms changes nothing and
        // makes no scene call.
        graph.UpdateTrackMarker(piece, 5);
        scene.log.clear();
        graph.SetTrackMarker(piece, 1, 1, 1, 1, 1);
        graph.SetTrackMarker(piece, -1, 0, -1, 0, 0);
        EXPECT_EQ(piece->GetMarkerType(), 5) << entry->GetKind();
        EXPECT_TRUE(scene.log.empty());
    }
}

TEST_F(MarkerTest, UpdateMarkerShowsATeleportActiveAtTheSize)
{
    CBaseTrack *teleported = Lay(m_straight.get(), 0, 0);
    // Kind 4 gives this straight a teleport marker.
    graph.SetTrackMarker(teleported, -1, 0, 4, 0, 0);
    // Marker 0 is a finish flag, not a teleport, so UpdateMarker answers 0 for this piece.
    CBaseTrack *flagged = Lay(m_straight.get(), 0, 1000, 0.0, kTrackLevel, 0);
    scene.log.clear();
    EXPECT_EQ(graph.UpdateMarker(teleported, 7.5f), 1);
    // The size 7.5 passed in appears unchanged in the placed teleport.
    EXPECT_EQ(scene.log, std::vector<std::string>{"PlaceTeleport(1, " + std::to_string(0x32AE00) + ", 7.500000)"});
    scene.log.clear();
    EXPECT_EQ(graph.UpdateMarker(flagged, 7.5f), 0);
    EXPECT_TRUE(scene.log.empty());
}

TEST_F(MarkerTest, ToggleFlipsTheSignalAndSwapsTheModel)
{
    CBaseTrack *semaphore = Lay(m_semaphore.get(), 0, 0);
    ASSERT_FALSE(semaphore->IsSignalOff());
    // The first toggle turns the signal off and loads the stop model; the second turns it back on
    // and loads the go model.
    for (const char *path : {kStop, kGo}) {
        SCOPED_TRACE(path);
        scene.log.clear();
        EXPECT_EQ(graph.ToggleTrack(semaphore), 1);
        EXPECT_EQ(semaphore->IsSignalOff(), path == kStop);
        // Each swap makes four calls: remove the old model, its deletion, add the new one, then
        // set its matrix.
        ASSERT_EQ(scene.log.size(), 4u);
        EXPECT_EQ(scene.log[0], "RemoveModel2");
        EXPECT_NE(scene.log[1].find(".deleted"), std::string::npos);
        EXPECT_EQ(scene.log[2], "AddModel2(" + std::string(path) + ", 1)");
        EXPECT_NE(scene.log[3].find(".SetMatrix(1, 0)"), std::string::npos);
        CRecordingModel *model = static_cast<CRecordingModel *>(semaphore->GetModel());
        EXPECT_EQ(model->GetFlags(), 0x400u);
        float expected[4][4];
        semaphore->GetModelMatrix(expected);
        // The new model receives the piece's own model matrix.
        EXPECT_EQ(std::memcmp(model->lastMatrix, expected, sizeof(expected)), 0);
    }
    // After two swaps only one model stays listed, so each old model was released.
    EXPECT_EQ(scene.ListedModels().size(), 1u) << "the old models released";

    // With the stop model missing, the signal still flips, but the piece is left without a model
    // and one line is logged.
    scene.missing = {kStop};
    CapturedLog log;
    EXPECT_EQ(graph.ToggleTrack(semaphore), 1);
    EXPECT_TRUE(semaphore->IsSignalOff());
    EXPECT_FALSE(semaphore->HasModel());
    EXPECT_EQ(log.str(), "Cannot load model '" + std::string(kStop) + "'\n");
    scene.log.clear();
    EXPECT_EQ(graph.ToggleTrack(semaphore), 1);
    // With no model held, the next toggle begins directly with adding the go model.
    EXPECT_EQ(scene.log.front(), "AddModel2(" + std::string(kGo) + ", 1)") << "nothing to release";
    EXPECT_TRUE(semaphore->HasModel());

    CBaseTrack *straight = Lay(m_straight.get(), 0, 1000);
    scene.log.clear();
    // A straight has no signal, so ToggleTrack answers 0 and calls nothing.
    EXPECT_EQ(graph.ToggleTrack(straight), 0);
    EXPECT_FALSE(straight->IsSignalOff());
    EXPECT_TRUE(scene.log.empty());
}

}  // namespace
