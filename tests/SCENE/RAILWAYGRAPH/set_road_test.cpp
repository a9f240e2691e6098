// How far a point's setting lights the plain track beyond it: from the point up to
// where its branches' beds part (86.1 apart), never past a junction or signal, nor
// starting a piece 300 or more beyond the point. The point (100 straight, 30 degrees
// of radius 300) puts its branch ends at (100, 0) and (150, 40.2) from its end 0.

#include "SCENE/RAILWAYGRAPH/graph_test_fixture.h"
#include "SCENE/RAILWAYGRAPH/set_road.h"

namespace {

class SetRoadTest : public GraphTest {
protected:
    // The pieces laid one after another beyond the end, joined to it.
    std::vector<CBaseTrack *> Beyond(const t_track_end *end, const std::vector<CCatalogTrack *> &entries)
    {
        std::vector<CBaseTrack *> pieces;
        for (CCatalogTrack *entry : entries) {
            pieces.push_back(Lay(entry, end->position[0], end->position[2],
                                 std::atan2(-end->direction[2], -end->direction[0]), kTrackLevel, -1, 1));
            end = pieces.back()->GetEnd(1);
        }
        return pieces;
    }

    int Reach(CBaseTrack *point, int end)
    {
        const t_point_end across = PointAcross(point->GetEnd(end)->linkedEnd);
        EXPECT_EQ(across.point, point);
        EXPECT_EQ(across.end, end);
        return across.point ? SetRoadReach(across) : -1;
    }

    CBaseTrack *m_junction = Lay(m_point.get(), 0, 0);
    // Outlives the graph, as the fixture's own entries do.
    static inline const std::unique_ptr<CCatalogTrack> s_curveBack{NewEntry(TRACK_CURVED, 300, 30 * kDegree)};
};

}  // namespace

TEST_F(SetRoadTest, TheLitRoadEndsWithThePieceWhereTheBranchesPart)
{
    Beyond(m_junction->GetEnd(1), {m_straight.get(), m_straight.get(), m_straight.get(), m_straight.get()});
    Beyond(m_junction->GetEnd(2), {m_straight.get(), m_straight.get(), m_straight.get()});
    // The straight branch: its pieces start 64.2, 59.8 and 109.8 from the other branch.
    EXPECT_EQ(Reach(m_junction, 1), 2);
    // The curved branch: 40.2, then 90.2 from the straight one.
    EXPECT_EQ(Reach(m_junction, 2), 1);
}

TEST_F(SetRoadTest, BranchesSideBySideLightNoPieceStartingThreeHundredBeyond)
{
    Beyond(m_junction->GetEnd(1), {m_straight.get(), m_straight.get(), m_straight.get(), m_straight.get()});
    // Turned back level with the straight branch, 80.4 beside it for good.
    const std::vector<CBaseTrack *> beside =
        Beyond(m_junction->GetEnd(2), {s_curveBack.get(), m_straight.get(), m_straight.get(), m_straight.get()});
    ASSERT_NEAR(beside[1]->GetEnd(0)->position[2] - m_junction->GetEnd(1)->position[2], 80.4f, 0.5f);
    EXPECT_EQ(Reach(m_junction, 1), 3);
}

// The straight branch a bridge 2000 long, laid from its far end back to the point:
// the curved branch, turned back 80.4 beside it, is measured against the bridge's near
// stretch and lit up to the 300 cap.
TEST_F(SetRoadTest, ALongPieceOfTheOtherBranchIsMeasuredFromItsNearEnd)
{
    Beyond(m_junction->GetEnd(2), {s_curveBack.get(), m_straight.get(), m_straight.get(), m_straight.get()});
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
    Beyond(m_junction->GetEnd(1), {m_straight.get(), m_semaphore.get(), m_straight.get()});
    EXPECT_EQ(Reach(m_junction, 1), 1);
    Beyond(m_junction->GetEnd(2), {m_crossing.get(), m_straight.get()});
    EXPECT_EQ(Reach(m_junction, 2), 0);
}

TEST_F(SetRoadTest, OnlyAPointsChoosingEndsSetARoad)
{
    const std::vector<CBaseTrack *> before = Beyond(m_junction->GetEnd(0), {m_straight.get()});
    EXPECT_EQ(PointAcross(m_junction->GetEnd(0)->linkedEnd).point, nullptr) << "every route leads through end 0";
    const std::vector<CBaseTrack *> crossing = Beyond(before[0]->GetEnd(1), {m_crossing.get(), m_straight.get()});
    EXPECT_EQ(PointAcross(crossing[0]->GetEnd(1)->linkedEnd).point, nullptr) << "a crossing is never set";
    EXPECT_EQ(PointAcross(m_junction->GetEnd(1)).point, nullptr) << "a free end meets nothing";

    m_junction->GetSection()->SetRoute(0);
    EXPECT_TRUE(LeadsThrough(m_junction, 1));
    EXPECT_FALSE(LeadsThrough(m_junction, 2));
    m_junction->GetSection()->SetRoute(1);
    EXPECT_FALSE(LeadsThrough(m_junction, 1));
    EXPECT_TRUE(LeadsThrough(m_junction, 2));
}
