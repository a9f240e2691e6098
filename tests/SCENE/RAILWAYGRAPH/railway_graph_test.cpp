/*
 * Tests CRailwayGraph apart from railway files: catalogue lists by track kind, catalogue lookup by
 * name, automatic and explicit track ids, creation and placement of new pieces, and SetResult's
 * filling of a t_graph_result. The fixture loads a two-entry catalogue from a temp file and
 * creates straights with a fixed frame through Create. The CRecordingScene double records calls
 * made on the scene, and an empty log shows that the graph made none.
 */
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/recording_doubles.h"
#include "SCENE/RAILWAYGRAPH/section_invariants.h"
#include "SCENE/RAILWAYGRAPH/track_test_support.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

TEST(RailwayGraph, CatalogueListsAreThoseOfTheTrackKinds)
{
    CRecordingScene scene;
    CRailwayGraph graph(&scene);
    // Every kind from 0 below TRACK_KIND_COUNT has an empty list of its own; values outside that
    // range give null.
    for (int kind = 0; kind < TRACK_KIND_COUNT; ++kind) {
        ASSERT_NE(graph.GetCatalogList(kind), nullptr);
        EXPECT_EQ(graph.GetCatalogList(kind)->num(), 0);
    }
    for (int kind : {-1, 17, 18, 1000})
        EXPECT_EQ(graph.GetCatalogList(kind), nullptr) << kind;
    // Nothing is found before a catalogue is loaded.
    EXPECT_EQ(graph.FindCatalogTrack("6101"), nullptr);
    EXPECT_EQ(graph.FindCatalogTrain("53_1"), nullptr);
    EXPECT_TRUE(scene.log.empty());
}

// The graph owns its entries: the sanitizer build reports any it leaves behind.
TEST(RailwayGraph, FindsTheFirstEntryOfTheLowestKindAndDeletesAllEntries)
{
    TempFolder folder;
    std::string path = folder.Write("track_catalog.txt",
                                    "TRACK \"twin\" { SINGLE_POINT_RIGHT LENGTH = 100 ANGLE = 30 RADIUS = 300 }\n"
                                    "TRACK \"twin\" { CURVED RADIUS = 300 ANGLE = 30 }\n"
                                    "TRACK \"twin\" { CURVED RADIUS = 200 ANGLE = 30 }\n");
    // The graph is built with no scene, which is enough for loading a catalogue.
    CRailwayGraph graph(nullptr);
    ASSERT_EQ(graph.LoadTrackCatalog(path.c_str()), 1);
    // All three entries share one name. The point comes first in the file, but a curved entry is
    // returned, and the radius check on its first route tells which of the two curved entries it
    // is. Lookup is case-sensitive, so "Twin" finds nothing.
    CCatalogTrack *twin = graph.FindCatalogTrack("twin");
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->GetKind(), TRACK_CURVED);
    EXPECT_EQ(twin->GetLayout().routes[0].radius, 261.0);
    EXPECT_EQ(graph.FindCatalogTrack("Twin"), nullptr);
}

// A graph with a small catalogue of its own.
class RailwayGraphTest : public ::testing::Test {
protected:
    RailwayGraphTest()
    {
        std::string path = m_folder.Write("track_catalog.txt",
                                          "TRACK \"6101\" { STRAIGHT LENGTH = 100 }\n"
                                          "TRACK \"6131\" { SINGLE_POINT_LEFT LENGTH = 100 ANGLE = 30 RADIUS = 300 }\n");
        // EXPECT is used because a constructor cannot return early as ASSERT would need.
        EXPECT_EQ(graph.LoadTrackCatalog(path.c_str()), 1);
        m_straight = graph.FindCatalogTrack("6101");
    }

    CBaseTrack *Create(int32_t id)
    {
        return graph.CreateTrack(m_straight, id, kOrigin, kAlong, kSide, -1, 0, 0.0);
    }

    std::vector<CTrackSection *> Sections() { return Items(graph.GetSections()); }

    TempFolder m_folder;
    CRecordingScene scene;
    // Members are built in declaration order, so scene exists before the graph that is given it.
    CRailwayGraph graph{&scene};
    CCatalogTrack *m_straight = nullptr;
};

TEST_F(RailwayGraphTest, ExplicitIdsAreNeverHandedOutAgainAndClearStartsAfresh)
{
    // After explicit id 5 the next automatic id is 7, and no piece holds 6. The lower explicit 3
    // leaves the counter alone, so the next automatic id is 8.
    EXPECT_EQ(Create(5)->GetId(), 5);
    EXPECT_EQ(Create(-1)->GetId(), 7);
    EXPECT_EQ(Create(3)->GetId(), 3) << "a lower explicit id leaves the counter";
    EXPECT_EQ(Create(-1)->GetId(), 8);
    EXPECT_EQ(graph.FindTrack(7), Items(graph.GetTracks())[1]);
    EXPECT_EQ(graph.FindTrack(6), nullptr);

    // Clear empties the tracks, the open tracks and the sections, and restarts the ids at 1, but
    // keeps the catalogue.
    graph.Clear();
    for (auto *list : {graph.GetTracks(), graph.GetOpenTracks()})
        EXPECT_EQ(list->num(), 0);
    EXPECT_EQ(graph.GetSections()->num(), 0);
    EXPECT_EQ(graph.FindTrack(7), nullptr);
    EXPECT_EQ(Create(-1)->GetId(), 1);
    EXPECT_NE(graph.FindCatalogTrack("6101"), nullptr) << "the catalogue stays";
    EXPECT_TRUE(scene.log.empty());
}

TEST_F(RailwayGraphTest, ANewPieceIsListedPlacedAndAloneInItsSection)
{
    // The direction has length 3 and the side length 2; both come out as unit vectors on the ends.
    const float position[3] = {10, 5, -20};
    const float direction[3] = {0, 0, 3};  // normalised on the way
    const float side[3] = {2, 0, 0};
    CBaseTrack *piece = graph.CreateTrack(m_straight, -1, position, direction, side, -1, 0, 0.0);
    ASSERT_NE(piece, nullptr);

    ASSERT_NE(piece->GetMark1(), nullptr);
    EXPECT_EQ(piece->GetMark1()->item, piece);
    ASSERT_NE(piece->GetMark2(), nullptr);
    EXPECT_EQ(piece->GetMark2()->item, piece);
    EXPECT_EQ(Items(graph.GetTracks()), std::vector<CBaseTrack *>{piece});
    // A piece with no links is listed among the open tracks.
    EXPECT_EQ(Items(graph.GetOpenTracks()), std::vector<CBaseTrack *>{piece});

    // End 1 lies 87 along the direction from end 0, at z = -20 + 87 = 67, and faces back with its
    // side reversed.
    const float expected[2][3][3] = {{{10, 5, -20}, {0, 0, 1}, {1, 0, 0}}, {{10, 5, 67}, {0, 0, -1}, {-1, 0, 0}}};
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(piece->GetEnd(i)->position[k], expected[i][0][k], 1e-4) << i;
            EXPECT_NEAR(piece->GetEnd(i)->direction[k], expected[i][1][k], 1e-6) << i;
            EXPECT_NEAR(piece->GetEnd(i)->side[k], expected[i][2][k], 1e-6) << i;
        }

    ASSERT_EQ(graph.GetSections()->num(), 1);
    CTrackSection *section = Sections()[0];
    EXPECT_EQ(piece->GetSection(), section);
    EXPECT_EQ(piece->GetSectionDir(), 1);
    EXPECT_EQ(Items(section->GetTracks()), std::vector<CBaseTrack *>{piece});
    section_invariants::ExpectRailwayConsistent(Sections());
}

TEST_F(RailwayGraphTest, CreateTrackAtTakesEndZeroFromTheMatrix)
{
    // At 30 degrees the direction is (0.866, 0, 0.5). The matrix holds the direction in column 0,
    // up in column 1, the negated side in column 2 and end 0's position in column 3; the piece's
    // own matrix must match it to within 1e-5.
    double t = 30 * kDegree;
    const float d[3] = {static_cast<float>(std::cos(t)), 0, static_cast<float>(std::sin(t))};
    const float s[3] = {static_cast<float>(std::sin(t)), 0, static_cast<float>(-std::cos(t))};
    const float matrix[4][4] = {
        {d[0], 0, -s[0], 10}, {d[1], 1, -s[1], 5}, {d[2], 0, -s[2], -20}, {0, 0, 0, 1}};
    CBaseTrack *piece = graph.CreateTrackAt("6131", matrix, -1, 0);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->GetId(), 1);
    EXPECT_EQ(piece->GetNumEnds(), 3);
    float frame[4][4];
    piece->GetMatrix(frame);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(frame[row][column], matrix[row][column], 1e-5) << row << ", " << column;

    // An unknown name changes nothing and uses no id, as the next piece still gets 2.
    EXPECT_EQ(graph.CreateTrackAt("no such piece", matrix, -1, 0), nullptr);
    EXPECT_EQ(graph.GetTracks()->num(), 1) << "an unknown name changes nothing";
    EXPECT_EQ(graph.GetSections()->num(), 1);
    EXPECT_EQ(Create(-1)->GetId(), 2);
}

TEST(RailwayGraphResult, SetResultFillsTheOperandsOfEachCode)
{
    int a = 0;
    int b = 0;
    enum { NONE, A, B };
    struct Case {
        int32_t code;
        int operands[3];
    } cases[] = {
        {GRAPH_NO_TRACK_AHEAD, {A, B, NONE}},        {GRAPH_JUNCTION_AGAINST, {A, NONE, NONE}},
        {GRAPH_TRAIN_AHEAD, {B, A, NONE}},           {GRAPH_TRAIN_AHEAD_EXTENDING, {B, A, NONE}},
        {GRAPH_TRACK_OCCUPIED, {A, B, NONE}},        {GRAPH_JUNCTION_RESERVED, {A, B, NONE}},
        {GRAPH_UNUSED_6, {NONE, NONE, NONE}},        {GRAPH_GROUND_CLEARANCE, {A, NONE, NONE}},
        {GRAPH_TRACK_OVERLAP, {A, B, NONE}},         {GRAPH_NO_TRAIN, {A, NONE, NONE}},
        {GRAPH_UNUSED_10, {NONE, NONE, NONE}},       {GRAPH_JUNCTION_RESERVED_FOR_TRAIN, {A, B, NONE}},
        {GRAPH_JUNCTION_SWITCHED, {A, B, NONE}},     {GRAPH_MARKER_AHEAD, {A, B, NONE}},
    };
    // The indices NONE, A and B pick null, &a or &b as the pointer each operand must hold for a
    // code.
    void *values[3] = {nullptr, &a, &b};
    for (const Case &c : cases) {
        t_graph_result result;
        // Filling the result with 0xAB first means operands left as null must really have been
        // cleared, not zero by chance.
        std::memset(&result, 0xAB, sizeof(result));
        EXPECT_EQ(CRailwayGraph::SetResult(&result, c.code, &a, &b), &result);
        EXPECT_EQ(result.code, c.code);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(result.operand[i].pointer, values[c.operands[i]]) << "code " << c.code << ", operand " << i;
    }

    float before = 1.5f;
    float after = -2.25f;
    t_graph_result result;
    std::memset(&result, 0xAB, sizeof(result));
    // This code stores the pointed-to floats as values in operands 1 and 2, with operand 0 null;
    // its number is checked to be 100.
    CRailwayGraph::SetResult(&result, GRAPH_ACCELERATION_CHANGED, &before, &after);
    EXPECT_EQ(result.code, 100);
    EXPECT_EQ(result.operand[0].pointer, nullptr);
    EXPECT_EQ(result.operand[1].value, 1.5f);
    EXPECT_EQ(result.operand[2].value, -2.25f);
    // With null pointers the result must equal, byte for byte, a zeroed struct whose code is 100.
    CRailwayGraph::SetResult(&result, GRAPH_ACCELERATION_CHANGED, nullptr, nullptr);
    t_graph_result zero;
    std::memset(&zero, 0, sizeof(zero));
    zero.code = 100;
    EXPECT_EQ(std::memcmp(&result, &zero, sizeof(result)), 0) << "{100, 0, 0, 0}";
}

TEST(RailwayGraphResult, AnOperandKeepsAPointerAndAFloat)
{
    int target = 0;
    t_graph_result result = {};
    result.operand[0].pointer = &target;
    result.operand[1].value = 0.1f;
    result.operand[2].number = -7;
    EXPECT_EQ(result.operand[0].pointer, &target);
    EXPECT_EQ(result.operand[1].value, 0.1f);
    EXPECT_EQ(result.operand[2].number, -7);
}

using RailwayGraphDeathTest = RailwayGraphTest;

// SetResult asserts on codes it does not handle, and CreateTrack on ids below -1; a failed
// assertion ends the process with exit code 255 and prints "ASSERTION failed".
TEST_F(RailwayGraphDeathTest, AnUnknownCodeOrAnIdBelowMinusOneIsAnAssertionFailure)
{
    t_graph_result result;
    EXPECT_EXIT(CRailwayGraph::SetResult(&result, 12, nullptr, nullptr), ::testing::ExitedWithCode(255),
                "ASSERTION failed");
    EXPECT_EXIT(CRailwayGraph::SetResult(&result, 103, nullptr, nullptr), ::testing::ExitedWithCode(255),
                "ASSERTION failed");
    EXPECT_EXIT(Create(-2), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

}  // namespace
