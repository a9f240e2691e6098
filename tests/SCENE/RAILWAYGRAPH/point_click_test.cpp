// What a click at a track level switches: a point or semaphore where its own bed is
// met; on plain track, the point whose fork holds the piece (the branch pieces its set
// road reaches, lit or not), the nearer along the track where two points' forks
// hold it; nothing on plain track beyond every point's reach. The point (100
// straight, 30 degrees of radius 300) puts its branch ends at (100, 0) and (150, 40.2)
// from its end 0.

#include "SCENE/RAILWAYGRAPH/graph_test_fixture.h"

#include <cmath>

namespace {

class PointClickTest : public GraphTest {
protected:
    // A click straight down on the middle of the piece's first route, at the level.
    CBaseTrack *ClickOn(CBaseTrack *piece, float level = kTrackLevel)
    {
        double middle[3];
        piece->GetRoutePoint(0, piece->GetRouteLength(0) / 2.0, middle);
        const float origin[3] = {static_cast<float>(middle[0]), 1000.0f, static_cast<float>(middle[2])};
        const float down[3] = {0.0f, -99999.0f, 0.0f};
        return graph.PickTrackAt(origin, down, level);
    }
};

}  // namespace

// Two points face each other across two straights, their straight branches joined:
// each point's set road reaches both straights (the other branch's end lies 64.2 from
// each straight's near end), so each straight belongs to both forks.
TEST_F(PointClickTest, OnPlainTrackTheNearerPointAlongTheTrackIsSwitched)
{
    CBaseTrack *near = Lay(m_point.get(), 0, 0);
    const std::vector<CBaseTrack *> between =
        LayBeyond(near->GetEnd(1), {m_straight.get(), m_straight.get()});
    CBaseTrack *far = Lay(m_point.get(), 400, 0, 180 * kDegree, kTrackLevel, -1, 1);
    ASSERT_EQ(far->GetLinkedTrack(1), between[1]);
    // The near point's curved branch: the first piece starts beside the straight
    // branch, the second 90.2 from it, beyond the reach.
    const std::vector<CBaseTrack *> curved =
        LayBeyond(near->GetEnd(2), {m_straight.get(), m_straight.get(), m_straight.get()});
    const std::vector<CBaseTrack *> before = LayBeyond(near->GetEnd(0), {m_straight.get()});
    CBaseTrack *alone = Lay(m_straight.get(), 0, 2000);

    struct Case {
        const char *what;
        CBaseTrack *clicked;
        CBaseTrack *switched;
    } cases[] = {
        {"the near point itself", near, near},
        {"the far point itself", far, far},
        {"the straight next to the near point", between[0], near},
        {"the straight next to the far point", between[1], far},
        {"the curved branch's first piece", curved[0], near},
        {"the curved branch beyond the reach", curved[1], nullptr},
        {"the piece before the point, where every route leads", before[0], nullptr},
        {"track joined to no point", alone, nullptr},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClickOn(c.clicked), c.switched) << c.what;
    EXPECT_EQ(ClickOn(between[0], 305.0f), nullptr) << "another level";
}
