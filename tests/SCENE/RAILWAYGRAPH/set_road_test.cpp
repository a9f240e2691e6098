// How far a point's setting lights the plain track beyond it: from the point up to
// where its branches' beds part (86.1 apart), never past a junction or signal, nor
// starting a piece 300 or more beyond the point; where two points' roads meet, each
// piece shows the nearer point's setting. The point (100 straight, 30 degrees of
// radius 300) puts its branch ends at (100, 0) and (150, 40.2) from its end 0.

#include "SCENE/RAILWAYGRAPH/graph_test_fixture.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/set_road.h"
#include "SCENE/RAILWAYGRAPH/vertex_layout.h"

namespace {

class SetRoadTest : public GraphTest {
protected:
    int Reach(CBaseTrack *point, int end)
    {
        const t_point_end across = PointAcross(point->GetEnd(end)->linkedEnd);
        EXPECT_EQ(across.point, point);
        EXPECT_EQ(across.end, end);
        return across.point ? SetRoadReach(across) : -1;
    }

    // A second point facing the first across the pieces beyond its straight branch: its
    // own straight branch end meets the last of them.
    CBaseTrack *Facing(CBaseTrack *last)
    {
        const t_track_end *meet = last->GetEnd(1);
        CBaseTrack *point = Lay(m_point.get(), meet->position[0] + 100.0f, meet->position[2], M_PI, kTrackLevel, -1, 1);
        EXPECT_EQ(point->GetLinkedTrack(1), last);
        return point;
    }

    // The section's runs as the scene draws them.
    static std::vector<t_track_run> Runs(CTrackSection *section)
    {
        std::vector<unsigned char> vertices(static_cast<size_t>(section->GetVertexCount()) * VertexLayout.stride);
        t_track_run_list runs;
        int written = 0;
        section->CopyGeometry(vertices.data(), 0, &runs, &written);
        return Items(&runs);
    }

    // The run that draws the piece: the one whose box holds its middle.
    static t_track_run RunOf(CBaseTrack *piece)
    {
        float middle[3];
        for (int k = 0; k < 3; ++k)
            middle[k] = (piece->GetEnd(0)->position[k] + piece->GetEnd(1)->position[k]) / 2.0f;
        for (const t_track_run &run : Runs(piece->GetSection()))
            if (middle[0] >= run.boxMin[0] && middle[0] <= run.boxMax[0] && middle[2] >= run.boxMin[2] &&
                middle[2] <= run.boxMax[2])
                return run;
        ADD_FAILURE() << "no run draws piece " << piece->GetId();
        return {};
    }

    CBaseTrack *m_junction = Lay(m_point.get(), 0, 0);
    // Outlives the graph, as the fixture's own entries do.
    static inline const std::unique_ptr<CCatalogTrack> s_curveBack{NewEntry(TRACK_CURVED, 300, 30 * kDegree)};
};

}  // namespace

TEST_F(SetRoadTest, TheLitRoadEndsWithThePieceWhereTheBranchesPart)
{
    LayBeyond(m_junction->GetEnd(1), {m_straight.get(), m_straight.get(), m_straight.get(), m_straight.get()});
    LayBeyond(m_junction->GetEnd(2), {m_straight.get(), m_straight.get(), m_straight.get()});
    // The straight branch: its pieces start 64.2, 59.8 and 109.8 from the other branch.
    EXPECT_EQ(Reach(m_junction, 1), 2);
    // The curved branch: 40.2, then 90.2 from the straight one.
    EXPECT_EQ(Reach(m_junction, 2), 1);
}

TEST_F(SetRoadTest, BranchesSideBySideLightNoPieceStartingThreeHundredBeyond)
{
    LayBeyond(m_junction->GetEnd(1), {m_straight.get(), m_straight.get(), m_straight.get(), m_straight.get()});
    // Turned back level with the straight branch, 80.4 beside it for good.
    const std::vector<CBaseTrack *> beside =
        LayBeyond(m_junction->GetEnd(2), {s_curveBack.get(), m_straight.get(), m_straight.get(), m_straight.get()});
    ASSERT_NEAR(beside[1]->GetEnd(0)->position[2] - m_junction->GetEnd(1)->position[2], 80.4f, 0.5f);
    EXPECT_EQ(Reach(m_junction, 1), 3);
}

// The straight branch a bridge 2000 long, laid from its far end back to the point:
// the curved branch, turned back 80.4 beside it, is measured against the bridge's near
// stretch and lit up to the 300 cap.
TEST_F(SetRoadTest, ALongPieceOfTheOtherBranchIsMeasuredFromItsNearEnd)
{
    LayBeyond(m_junction->GetEnd(2), {s_curveBack.get(), m_straight.get(), m_straight.get(), m_straight.get()});
    const t_track_end *branch = m_junction->GetEnd(1);
    const float length = 2000.0f;
    const CBaseTrack *bridge = Lay(m_bridge.get(), branch->position[0] - length * branch->direction[0],
                                   branch->position[2] - length * branch->direction[2],
                                   std::atan2(branch->direction[2], branch->direction[0]), kTrackLevel, -1, 1, length);
    ASSERT_EQ(m_junction->GetLinkedTrack(1), bridge);
    EXPECT_EQ(Reach(m_junction, 2), 3);
}

TEST_F(SetRoadTest, ASignalOrJunctionEndsTheLitRoad)
{
    LayBeyond(m_junction->GetEnd(1), {m_straight.get(), m_semaphore.get(), m_straight.get()});
    EXPECT_EQ(Reach(m_junction, 1), 1);
    LayBeyond(m_junction->GetEnd(2), {m_crossing.get(), m_straight.get()});
    EXPECT_EQ(Reach(m_junction, 2), 0);
}

TEST_F(SetRoadTest, OnlyAPointsChoosingEndsSetARoad)
{
    const std::vector<CBaseTrack *> before = LayBeyond(m_junction->GetEnd(0), {m_straight.get()});
    EXPECT_EQ(PointAcross(m_junction->GetEnd(0)->linkedEnd).point, nullptr) << "every route leads through end 0";
    const std::vector<CBaseTrack *> crossing = LayBeyond(before[0]->GetEnd(1), {m_crossing.get(), m_straight.get()});
    EXPECT_EQ(PointAcross(crossing[0]->GetEnd(1)->linkedEnd).point, nullptr) << "a crossing is never set";
    EXPECT_EQ(PointAcross(m_junction->GetEnd(1)).point, nullptr) << "a free end meets nothing";

    m_junction->GetSection()->SetRoute(0);
    EXPECT_TRUE(LeadsThrough(m_junction, 1));
    EXPECT_FALSE(LeadsThrough(m_junction, 2));
    m_junction->GetSection()->SetRoute(1);
    EXPECT_FALSE(LeadsThrough(m_junction, 1));
    EXPECT_TRUE(LeadsThrough(m_junction, 2));
}


// Two points facing each other over the straight pieces between their straight
// branches, each set both ways; each point's road reaches two pieces at most. A
// piece shows the setting of the point nearer along the track (of both when they are
// as near), so neither point reads set both ways: the first piece beyond each point is
// lit exactly while that point leads into it.
TEST_F(SetRoadTest, TwoPointsFacingEachOtherEachLightOnlyTheirOwnSetting)
{
    struct t_case {
        bool firstStraight;
        bool secondStraight;
        std::vector<bool> lit;  // each piece between, from the first point
    };
    const t_case cases[] = {
        {true, true, {true, true}},
        {true, false, {true, false}},
        {false, true, {false, true}},
        {false, false, {false, false}},
        // The middle piece is as near to both: lit only while both lead into it.
        {true, true, {true, true, true}},
        {true, false, {true, false, false}},
        {false, true, {false, false, true}},
        {true, true, {true}},
        {true, false, {false}},
        {false, true, {false}},
    };
    float z = 1000.0f;
    for (const t_case &c : cases) {
        const size_t between = c.lit.size();
        SCOPED_TRACE(testing::Message() << between << " between, set " << c.firstStraight << c.secondStraight);
        CBaseTrack *first = Lay(m_point.get(), 0, z);
        const std::vector<CBaseTrack *> pieces =
            LayBeyond(first->GetEnd(1), std::vector<CCatalogTrack *>(between, m_straight.get()));
        CBaseTrack *second = Facing(pieces.back());
        z += 1000.0f;
        const int reach = std::min(static_cast<int>(between), 2);
        ASSERT_EQ(Reach(first, 1), reach);
        ASSERT_EQ(Reach(second, 1), reach);
        first->GetSection()->SetRoute(c.firstStraight ? 0 : 1);
        second->GetSection()->SetRoute(c.secondStraight ? 0 : 1);
        for (size_t i = 0; i < between; ++i)
            EXPECT_EQ(SetRoadLit(RunOf(pieces[i]).setBy), c.lit[i]) << "piece " << i;
    }
}

// The set road's pieces that one point decides are drawn as one run where they can be
// (the piece beside the point keeps a run of its own), so that the scene's cap on lit
// runs a frame holds many points' roads.
TEST_F(SetRoadTest, ASetRoadsPiecesShareOneRun)
{
    const std::vector<CBaseTrack *> road = LayBeyond(
        m_junction->GetEnd(1), {m_straight.get(), m_straight.get(), m_straight.get(), m_straight.get()});
    LayBeyond(m_junction->GetEnd(2), {s_curveBack.get(), m_straight.get(), m_straight.get(), m_straight.get()});
    ASSERT_EQ(Reach(m_junction, 1), 3);
    EXPECT_EQ(Runs(road[0]->GetSection()).size(), 3u);
    const t_track_run lit = RunOf(road[1]);
    EXPECT_EQ(RunOf(road[2]).firstVertex, lit.firstVertex);
    const t_track_run plain = RunOf(road[3]);
    EXPECT_NE(plain.firstVertex, lit.firstVertex);
    m_junction->GetSection()->SetRoute(0);
    EXPECT_TRUE(SetRoadLit(lit.setBy));
    EXPECT_TRUE(SetRoadLit(RunOf(road[0]).setBy));
    EXPECT_FALSE(SetRoadLit(plain.setBy));
    m_junction->GetSection()->SetRoute(1);
    EXPECT_FALSE(SetRoadLit(lit.setBy));
}
