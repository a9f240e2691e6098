/*
 * Tests how the graph links laid pieces and groups them into sections. Rows laid end to end join
 * into one section, and ends link only within distance and angle limits, with special pieces
 * stretching onto the end they join. Junctions and semaphores sit in sections of their own, and
 * ConnectNearestEnd moves a piece onto a free end. A closed loop gives the same sections in
 * whichever order its pieces are laid. ExpectGraphConsistent closes each test.
 */
#include "SCENE/RAILWAYGRAPH/bridge_track.h"
#include "SCENE/RAILWAYGRAPH/graph_test_fixture.h"
#include "SCENE/RAILWAYGRAPH/tunnel_track.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using ConnectingTest = GraphTest;

TEST_F(ConnectingTest, PiecesLaidEndToEndJoinOneSection)
{
    // The link checks below show that each piece's end 1 meets the next piece's end 0.
    std::vector<CBaseTrack *> row = Row({m_straight.get(), m_curve.get(), m_short.get(), m_straight.get()});
    ASSERT_EQ(graph.GetSections()->num(), 1);
    CTrackSection *section = Sections()[0];
    EXPECT_EQ(section->GetTracks()->num(), 4);
    EXPECT_EQ(row[0]->GetLinkedTrack(1), row[1]);
    EXPECT_EQ(row[3]->GetLinkedTrack(0), row[2]);
    // Only the two outer pieces keep a free end, so the open list holds exactly those, in lay
    // order.
    EXPECT_EQ(Items(graph.GetOpenTracks()), (std::vector<CBaseTrack *>{row[0], row[3]}));
    // The sum adds each piece's vertices in row order, 4 for a straight or the short piece and 12
    // for the curve, so any piece left unbuilt shows as a shortfall.
    EXPECT_EQ(section->GetVertexCount(), 4 + 12 + 4 + 4) << "every piece built";
    ExpectGraphConsistent();
}

// A second piece placed so that its end 0 lies `gap` beyond the first's end 1,
// turned by `turn`.
TEST_F(ConnectingTest, EndsLinkByDistanceAndAngleAndLaidPiecesStretch)
{
    // The cases bracket the limits. A straight links at 0.9 when turned 0.3 but not 0.35, and not
    // at all at 1.0. A bridge links at 9.9 but not 10.1, and when linked it stretches from 50 to
    // 59.9 to close the gap.
    struct Case {
        const char *what;
        CCatalogTrack *entry;
        float gap;
        double turn;
        bool links;
        double length;  // of the second piece afterwards
    } cases[] = {
        {"0.9 apart, turned 0.35", m_straight.get(), 0.9f, 0.35, false, 100},
        {"0.9 apart, turned 0.3", m_straight.get(), 0.9f, 0.3, true, 100},
        {"1.0 apart", m_straight.get(), 1.0f, 0.0, false, 100},
        {"bridge 9.9 apart", m_bridge.get(), 9.9f, 0.0, true, 59.9},
        {"bridge 10.1 apart", m_bridge.get(), 10.1f, 0.0, false, 50},
        {"tunnel 9.9 apart, turned 1.0", m_tunnel.get(), 9.9f, 1.0, true, 205.518},  // to its own end 1
        {"expandable 5 apart", m_expandable.get(), 5.0f, 0.0, true, 25},
    };
    // Each case is laid 1000 further along z, so the pieces of one case can never reach those of
    // another.
    float z = 0.0f;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CBaseTrack *first = Lay(m_straight.get(), 0, z);
        // The first straight is 100 long, so the second piece's end 0 goes at x = 100 + gap.
        CBaseTrack *second = Lay(c.entry, 100 + c.gap, z, c.turn);
        EXPECT_EQ(first->GetLinkedTrack(1) == second, c.links);
        EXPECT_EQ(second->GetLinkedTrack(0) == first, c.links);
        // The route length shows stretching: a linked bridge grows by its gap, while an unlinked
        // bridge keeps 50.
        EXPECT_NEAR(second->GetRouteLength(0), c.length, 1e-3);
        // Straights are left out because a linked straight keeps its length of 100, so its end
        // stays at the gap.
        if (c.links && c.entry != m_straight.get()) {
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(second->GetEnd(0)->position[k], first->GetEnd(1)->position[k]) << "stretched onto it";
            EXPECT_EQ(first->GetSection(), second->GetSection());
        }
        z += 1000.0f;
    }
    ExpectGraphConsistent();
}

TEST_F(ConnectingTest, ALaidPieceStretchesItsFarEndOntoAnEndAhead)
{
    // The bridge keeps end 0 at x = 0 and moves its far end onto this straight at x = 60, so its
    // route becomes 60. The rebuilt section box then reaches the straight's far end at 100 + 60 =
    // 160.
    CBaseTrack *ahead = Lay(m_straight.get(), 60, 0);
    CBaseTrack *bridge = Lay(m_bridge.get(), 0, 0, 0.0, kTrackLevel, -1, 0, 52.0);
    EXPECT_EQ(bridge->GetLinkedTrack(1), ahead);
    EXPECT_DOUBLE_EQ(bridge->GetRouteLength(0), 60.0);
    EXPECT_EQ(bridge->GetEnd(0)->position[0], 0.0f) << "end 0 stays";
    EXPECT_EQ(Sections().size(), 1u);
    float boxMin[3];
    float boxMax[3];
    Sections()[0]->GetBounds(boxMin, boxMax);
    EXPECT_NEAR(boxMax[0], 160.0f, 1e-3) << "rebuilt where it reaches";
    ExpectGraphConsistent();
}

TEST_F(ConnectingTest, JunctionsAndARedSemaphoreStayAlone)
{
    std::vector<CBaseTrack *> row =
        Row({m_straight.get(), m_semaphore.get(), m_straight.get(), m_point.get(), m_straight.get()});
    // Every piece links to the next, yet the five pieces form five sections: the semaphore and the
    // point each stand alone and split the straights around them.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(row[i]->GetLinkedTrack(1), nullptr) << i;
    EXPECT_EQ(graph.GetSections()->num(), 5);
    CTrackSection *signal = row[1]->GetSection();
    EXPECT_EQ(signal->GetTracks()->num(), 1);
    row[1]->ToggleSignal(0);
    EXPECT_EQ(Items(signal->GetIntervals())[0]->IsStopSignal(), 1) << "a red signal still stops trains";
    EXPECT_EQ(Items(graph.GetPoints()), std::vector<CBaseTrack *>{row[3]});
    EXPECT_EQ(Items(graph.GetSemaphores()), std::vector<CBaseTrack *>{row[1]});
    // The point's third mark refers back to the point piece itself.
    EXPECT_EQ(row[3]->GetMark3()->item, row[3]);
    ExpectGraphConsistent();
}

TEST_F(ConnectingTest, ConnectLaysEndZeroOntoTheNearestFreeEnd)
{
    CBaseTrack *first = Lay(m_straight.get(), 0, 0);
    // 20 off and turned: laid onto first's end 1, then linked anew.
    CBaseTrack *second = Lay(m_curve.get(), 112, 16, 0.4, kTrackLevel, -1, 1);
    EXPECT_EQ(second->GetLinkedTrack(0), first);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(second->GetEnd(0)->position[k], first->GetEnd(1)->position[k], 1e-4);
        // Joined ends face each other, so end 0 of second points opposite to end 1 of first.
        EXPECT_NEAR(second->GetEnd(0)->direction[k], -first->GetEnd(1)->direction[k], 1e-5);
    }
    EXPECT_EQ(Sections().size(), 1u);
    float boxMin[3];
    float boxMax[3];
    second->GetBounds(boxMin, boxMax);
    // A minimum x near 100 shows the geometry was rebuilt at the joined end, not at x = 112 where
    // it was laid.
    EXPECT_NEAR(boxMin[0], 100.0f, 1.0f) << "rebuilt where it was laid";

    CBaseTrack *far = Lay(m_straight.get(), 500, 500, 0.0, kTrackLevel, -1, 1);
    EXPECT_EQ(far->GetLinkedTrack(0), nullptr) << "nothing within 30";
    EXPECT_EQ(graph.ConnectNearestEnd(first, -1), -1) << "a piece with a linked end stays";
    ExpectGraphConsistent();
}

// The pieces of a closed loop: a point, a semaphore, two straights and four
// quarter curves, as (entry, position, heading) of end 0.
struct t_placed {
    CCatalogTrack *entry;
    float position[3];
    double heading;
};

class LoopTest : public GraphTest {
protected:
    // Lays the loop once to learn where each piece lands. It records each piece's entry, end-0
    // position and heading, taken as the atan2 of the end-0 direction's z and x. It then clears
    // the graph so the tests can lay the pieces again from these records.
    std::vector<t_placed> Loop()
    {
        std::vector<CBaseTrack *> pieces = Row({m_point.get(), m_quarter.get(), m_straight.get(), m_quarter.get(),
                                                m_semaphore.get(), m_quarter.get(), m_straight.get(), m_quarter.get()});
        std::vector<t_placed> placed;
        for (CBaseTrack *piece : pieces) {
            const t_track_end *start = piece->GetEnd(0);
            // The const_cast is there because t_placed stores a non-const entry pointer.
            placed.push_back({const_cast<CCatalogTrack *>(piece->GetCatalogTrack()),
                              {start->position[0], start->position[1], start->position[2]},
                              std::atan2(start->direction[2], start->direction[0])});
        }
        graph.Clear();
        return placed;
    }

    // Each section as the sorted ids of its pieces' places in the loop.
    std::set<std::set<int>> Partition(const std::vector<t_placed> &placed)
    {
        // A set of sets makes the comparison ignore both the order of sections and the order of
        // pieces within them.
        std::set<std::set<int>> partition;
        for (CTrackSection *section : Sections()) {
            std::set<int> members;
            for (CBaseTrack *piece : Items(section->GetTracks())) {
                // A piece is matched to its place in the loop by its end-0 x and z, each within
                // 1e-3.
                for (size_t i = 0; i < placed.size(); ++i)
                    if (std::fabs(piece->GetEnd(0)->position[0] - placed[i].position[0]) < 1e-3 &&
                        std::fabs(piece->GetEnd(0)->position[2] - placed[i].position[2]) < 1e-3)
                        members.insert(static_cast<int>(i));
            }
            partition.insert(members);
        }
        return partition;
    }

    // Four of these quarter curves turn 360 degrees in all, which is what lets the loop close.
    std::unique_ptr<CCatalogTrack> m_quarter{NewEntry(TRACK_CURVED, 200, 90 * kDegree)};
};

TEST_F(LoopTest, ALoopGivesTheSameSectionsInAnyOrder)
{
    std::vector<t_placed> placed = Loop();
    // The point (place 0) and the semaphore (place 4) each stand alone, and each side's straight
    // joins its two quarter curves in one section.
    const std::set<std::set<int>> expected = {{0}, {4}, {1, 2, 3}, {5, 6, 7}};
    // Laying the pieces in reverse checks that neither links nor sections depend on which piece is
    // laid first.
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "in order");
        std::vector<t_placed> order = placed;
        if (reversed)
            std::reverse(order.begin(), order.end());
        for (const t_placed &p : order)
            Lay(p.entry, p.position[0], p.position[2], p.heading);
        EXPECT_EQ(Partition(placed), expected);
        EXPECT_EQ(graph.GetOpenTracks()->num(), 1) << "only the point's branch is free";
        ExpectGraphConsistent();
        // The graph is cleared so the reversed pass starts empty.
        graph.Clear();
    }
}

}  // namespace
