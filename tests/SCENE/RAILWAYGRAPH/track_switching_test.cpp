/*
 * Tests how junction pieces change route, who may change them, how reservations follow, and what a
 * train meets when it runs from one section into the next. Each test builds sections of one piece
 * with the fixture's Chain helper and may join an approach straight to a chosen junction end. It
 * then calls SwitchByTrain, SwitchRoute, CanSwitch, EnterForward or EnterBackward and checks the
 * route, the section's ends and intervals, the result record and the event codes recorded by
 * application. Refused calls are compared against a Snapshot taken beforehand, so a refusal must
 * leave the section unchanged and record no events.
 */
#include "SCENE/RAILWAYGRAPH/graph_result.h"
#include "SCENE/RAILWAYGRAPH/recording_doubles.h"
#include "SCENE/RAILWAYGRAPH/section_invariants.h"
#include "SCENE/RAILWAYGRAPH/section_test_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using section_invariants::ExpectRailwayConsistent;
using section_invariants::Snapshot;

// Junctions alone in their sections, with the switch events recorded.
class SwitchingTest : public SectionTest {
protected:
    // Fills result with 0xAB bytes so a field the code under test never writes shows up as a
    // non-null junk pointer, rather than passing as zero by chance.
    SwitchingTest() { std::memset(&result, 0xAB, sizeof(result)); }

    // Builds a section holding only this entry and hands its single piece back through piece. The
    // vector is fresh, so pieces[0] is that piece.
    CTrackSection *Lone(CCatalogTrack *entry, CBaseTrack **piece)
    {
        std::vector<CBaseTrack *> pieces;
        CTrackSection *section = Chain({{entry, false}}, &pieces);
        *piece = pieces[0];
        return section;
    }

    // A straight piece in a section of its own whose end 1 is joined to the end.
    CTrackSection *Approach(CBaseTrack *junction, int end)
    {
        std::vector<CBaseTrack *> pieces;
        CTrackSection *section = Chain({{m_long.get(), false}}, &pieces);
        // The new straight is pieces[0] of the fresh vector. EnterForward on the returned section
        // leaves through this joined end 1 into the junction.
        pieces[0]->Connect(1, junction, end, nullptr);
        return section;
    }

    // Checks the code and the first two operands, and that the third is null. The 0xAB fill makes
    // that null check meaningful.
    static void ExpectResult(const t_graph_result &r, int32_t code, void *first, void *second)
    {
        EXPECT_EQ(r.code, code);
        EXPECT_EQ(r.operand[0].pointer, first);
        EXPECT_EQ(r.operand[1].pointer, second);
        EXPECT_EQ(r.operand[2].pointer, nullptr);
    }

    // Event codes in the order application recorded them. The tests below pair 11 with
    // GRAPH_JUNCTION_RESERVED_FOR_TRAIN and 101 with GRAPH_JUNCTION_SWITCHED.
    std::vector<int32_t> EventCodes() const
    {
        std::vector<int32_t> codes;
        for (const t_graph_result &event : application.events)
            codes.push_back(event.code);
        return codes;
    }

    CRecordingApplication application;
    t_graph_result result;
    std::unique_ptr<CCatalogTrack> m_threeWay{
        NewEntry(TRACK_THREE_WAY_POINT, 87, 30 * kDegree, 261, 30 * kDegree, 261)};  // routes to ends 1, 2, 3
    std::unique_ptr<CCatalogTrack> m_point{NewEntry(TRACK_SINGLE_POINT_LEFT, 87, 30 * kDegree, 261)};
    std::unique_ptr<CCatalogTrack> m_crossing{NewEntry(TRACK_CROSSING, 87, 30 * kDegree)};  // 0-2, 1-3
};

TEST_F(SwitchingTest, AThreeWayPointCyclesItsRoutesAndTheTrainReservesItOnce)
{
    CBaseTrack *junction;
    CTrackSection *section = Lone(m_threeWay.get(), &junction);
    // ends[i] is the far end after the i-th switch: route 1 leads to end 2 and route 2 to end 3,
    // and the third switch wraps back to route 0 and end 1.
    const int ends[] = {2, 3, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(section->SwitchByTrain(&train, &result), 1);
        int route = (i + 1) % 3;
        EXPECT_EQ(junction->GetRoute(), route);
        EXPECT_EQ(section->GetRoute(), route);
        EXPECT_EQ(section->GetStartEnd(), junction->GetEnd(0));
        EXPECT_EQ(section->GetEndEnd(), junction->GetEnd(ends[i]));
        EXPECT_EQ(section->GetIntervals()->num(), 1);
        // The single interval spans the whole route, so its end is the route length times 1000,
        // truncated to int32.
        EXPECT_EQ(Items(section->GetIntervals())[0]->end,
                  static_cast<int32_t>(m_threeWay->GetLayout().routes[route].length * 1000));
        ExpectRailwayConsistent({section}, {&train});
    }
    // Only the first switch reserves, giving one 11 before the three 101s. The later switches find
    // the junction already held by this train, which is why it appears once in the train's list.
    EXPECT_EQ(EventCodes(), (std::vector<int32_t>{11, 101, 101, 101}));
    ExpectResult(application.events[0], GRAPH_JUNCTION_RESERVED_FOR_TRAIN, junction, &train);
    ExpectResult(application.events[3], GRAPH_JUNCTION_SWITCHED, junction, &train);
    CTrain *holder;
    EXPECT_EQ(junction->GetReservingTrain(&holder), 1);
    EXPECT_EQ(holder, &train);
    EXPECT_EQ(Items(train.GetReservedTracks()), std::vector<CBaseTrack *>{junction});
}

TEST_F(SwitchingTest, TheSimulationSwitchesWithoutReserving)
{
    CBaseTrack *junction;
    Lone(m_point.get(), &junction);
    // With no train the switch still happens and is recorded, but nothing is reserved and the
    // second operand stays null.
    EXPECT_EQ(junction->SwitchRoute(nullptr, &result), 1);
    EXPECT_EQ(junction->GetRoute(), 1);
    EXPECT_EQ(EventCodes(), std::vector<int32_t>{101});
    ExpectResult(result, GRAPH_JUNCTION_SWITCHED, junction, nullptr);
    CTrain *holder;
    EXPECT_EQ(junction->GetReservingTrain(&holder), 0);
}

TEST_F(SwitchingTest, ATrainMayNotSwitchAJunctionAnotherHoldsOrOneUnderATrain)
{
    struct Case {
        const char *what;
        bool reservedByOther;
        bool occupied;
        bool byPlayer;
        int32_t code;
    } cases[] = {
        {"reserved by another train", true, false, false, GRAPH_JUNCTION_RESERVED},
        {"under a train", false, true, false, GRAPH_TRACK_OCCUPIED},
        {"reserved and under a train", true, true, false, GRAPH_JUNCTION_RESERVED},
        {"the player, under a train", false, true, true, GRAPH_TRACK_OCCUPIED},
        {"the player, under a train that reserved it", true, true, true, GRAPH_TRACK_OCCUPIED},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CBaseTrack *junction;
        CTrackSection *section = Lone(m_threeWay.get(), &junction);
        if (c.reservedByOther)
            junction->Reserve(&other);
        if (c.occupied)
            ReplaceIntervals(section, {{0, 87000, &other, 1}});
        std::string before = Snapshot(section);
        application.events.clear();

        // The player path only asks CanSwitch, while the train path calls SwitchRoute. Either way
        // a refusal returns 0.
        int answer = c.byPlayer ? junction->CanSwitch(&result) : junction->SwitchRoute(&train, &result);
        EXPECT_EQ(answer, 0);
        // The second operand is other in every row. The rows show that occupancy wins over a
        // reservation for the player, while a train is told about the reservation first.
        ExpectResult(result, c.code, junction, &other);
        EXPECT_EQ(Snapshot(section), before);
        EXPECT_TRUE(application.events.empty());
        CTrain *holder;
        EXPECT_EQ(junction->GetReservingTrain(&holder), c.reservedByOther ? 1 : 0);
        // other and the fixture are shared across rows, so its interval and reservation are
        // cleared before the next row builds a fresh section.
        ReplaceIntervals(section, {});
        other.ReleaseReservations();
    }
}

TEST_F(SwitchingTest, ThePlayerSwitchingAReservedJunctionFreesAllItsTrainsReservations)
{
    CBaseTrack *first;
    CBaseTrack *second;
    Lone(m_threeWay.get(), &first);
    Lone(m_point.get(), &second);
    first->Reserve(&train);
    second->Reserve(&train);

    // The player may switch a junction a train reserved. Doing so frees every reservation of that
    // train, including the untouched second junction, and records only the switch.
    EXPECT_EQ(first->CanSwitch(&result), 1);
    EXPECT_EQ(first->GetRoute(), 1);
    CTrain *holder;
    EXPECT_EQ(first->GetReservingTrain(&holder), 0);
    EXPECT_EQ(second->GetReservingTrain(&holder), 0);
    EXPECT_EQ(train.GetReservedTracks()->num(), 0);
    EXPECT_EQ(EventCodes(), std::vector<int32_t>{101});
    ExpectResult(result, GRAPH_JUNCTION_SWITCHED, first, nullptr);
}

TEST_F(SwitchingTest, PiecesWithoutRoutesToSwitchAnswerYesUnchanged)
{
    std::unique_ptr<CCatalogTrack> curve(NewEntry(TRACK_CURVED, 261, 30 * kDegree));
    std::unique_ptr<CCatalogTrack> semaphore(NewEntry(TRACK_SEMAPHORE_STRAIGHT, 87));
    std::unique_ptr<CCatalogTrack> bridge(NewEntry(TRACK_BRIDGE_STRAIGHT));
    std::unique_ptr<CCatalogTrack> tunnel(NewEntry(TRACK_TUNNEL_STRAIGHT));
    std::unique_ptr<CCatalogTrack> expandable(NewEntry(TRACK_EXPANDABLE));
    for (CCatalogTrack *entry :
         {m_long.get(), curve.get(), semaphore.get(), bridge.get(), tunnel.get(), expandable.get()}) {
        CBaseTrack piece(entry, 1, kOrigin);  // in no section: it is never asked
        // Pieces without routes answer 1 to both calls, keep route 0 and record no events.
        EXPECT_EQ(piece.SwitchRoute(&train, &result), 1) << entry->GetKind();
        EXPECT_EQ(piece.CanSwitch(&result), 1) << entry->GetKind();
        EXPECT_EQ(piece.GetRoute(), 0);
    }
    EXPECT_TRUE(application.events.empty());
}

TEST_F(SwitchingTest, EnteringAPointSetAgainstTheTrainSwitchesItOnlyForATrainThatSetsPoints)
{
    CBaseTrack *junction;
    CTrackSection *section = Lone(m_point.get(), &junction);
    // End 2 is reached only by route 1, so the point at route 0 is set against the approaching
    // train.
    CTrackSection *approach = Approach(junction, 2);  // the branch: route 1

    t_section_interval *interval = nullptr;
    int32_t offset = -1;
    int direction = 0;
    std::string before = Snapshot(section);
    // A train without kTrainSetsPoints is refused with the train as first operand and nothing
    // changes.
    EXPECT_EQ(approach->EnterForward(&train, &interval, &offset, &direction, &result), 0);
    ExpectResult(result, GRAPH_JUNCTION_AGAINST, &train, nullptr);
    EXPECT_EQ(Snapshot(section), before);
    EXPECT_TRUE(application.events.empty());

    train.SetBehaviour(kTrainObeysStops | kTrainSetsPoints);
    EXPECT_EQ(approach->EnterForward(&train, &interval, &offset, &direction, &result), 1);
    EXPECT_EQ(junction->GetRoute(), 1);
    EXPECT_EQ(interval, Items(section->GetIntervals())[0]);
    // Entering through end 2, the section's end end, puts the train at the far end running
    // backwards: offset equals the interval's length and direction is -1.
    EXPECT_EQ(offset, interval->end - interval->start) << "entered at the section's far end";
    EXPECT_EQ(direction, -1);
    EXPECT_EQ(EventCodes(), (std::vector<int32_t>{11, 101}));
    CTrain *holder;
    EXPECT_EQ(junction->GetReservingTrain(&holder), 1);
    EXPECT_EQ(holder, &train);
}

TEST_F(SwitchingTest, EnteringAThreeWayPointTurnsItUntilItsRouteLeadsOn)
{
    CBaseTrack *junction;
    Lone(m_threeWay.get(), &junction);
    // From route 0 the three-way point must turn twice, 0 to 1 to 2, to lead to end 3, hence the
    // two 101 events after the reservation. kTrainSetsPoints alone is enough.
    CTrackSection *approach = Approach(junction, 3);  // route 2
    train.SetBehaviour(kTrainSetsPoints);
    t_section_interval *interval;
    int32_t offset;
    int direction;
    EXPECT_EQ(approach->EnterForward(&train, &interval, &offset, &direction, &result), 1);
    EXPECT_EQ(junction->GetRoute(), 2);
    EXPECT_EQ(direction, -1);
    EXPECT_EQ(EventCodes(), (std::vector<int32_t>{11, 101, 101}));
}

TEST_F(SwitchingTest, ACrossingSetsItselfForAnyTrain)
{
    CBaseTrack *junction;
    CTrackSection *section = Lone(m_crossing.get(), &junction);
    // A crossing switches for a train without kTrainSetsPoints. Route 1 starts at end 1, so the
    // train enters at offset 0 heading forward.
    CTrackSection *approach = Approach(junction, 1);  // route 1 runs from end 1
    t_section_interval *interval;
    int32_t offset = -1;
    int direction = 0;
    EXPECT_EQ(approach->EnterForward(&train, &interval, &offset, &direction, &result), 1);
    EXPECT_EQ(junction->GetRoute(), 1);
    EXPECT_EQ(interval, Items(section->GetIntervals())[0]);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(direction, 1);
    EXPECT_EQ(EventCodes(), (std::vector<int32_t>{11, 101}));
}

TEST_F(SwitchingTest, EnteringAJunctionThatLeadsOnReservesItUnlessItIsHeld)
{
    CBaseTrack *junction;
    CTrackSection *section = Lone(m_point.get(), &junction);
    // Through end 0 route 0 already leads on, so the only event is the reservation.
    CTrackSection *approach = Approach(junction, 0);

    t_section_interval *interval;
    int32_t offset = -1;
    int direction = 0;
    EXPECT_EQ(approach->EnterForward(&train, &interval, &offset, &direction, &result), 1);
    EXPECT_EQ(interval, Items(section->GetIntervals())[0]);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(direction, 1);
    EXPECT_EQ(EventCodes(), std::vector<int32_t>{11});
    ExpectResult(result, GRAPH_JUNCTION_RESERVED_FOR_TRAIN, junction, &train);

    // other still enters, but the junction stays with train: no second event and other holds
    // nothing.
    EXPECT_EQ(approach->EnterForward(&other, &interval, &offset, &direction, &result), 1);
    EXPECT_EQ(EventCodes(), std::vector<int32_t>{11}) << "held: no second reservation";
    EXPECT_EQ(other.GetReservedTracks()->num(), 0);
}

TEST_F(SwitchingTest, EnteringPlainSectionsAndEndsWithNothingBeyond)
{
    std::vector<CBaseTrack *> pieces;
    CTrackSection *first = Chain({{m_long.get(), false}}, &pieces);
    CTrackSection *second = Chain({{m_short.get(), false}}, &pieces);
    // Chain appends to pieces, so pieces[0] belongs to first and pieces[1] to second.
    pieces[0]->Connect(1, pieces[1], 0, nullptr);

    t_section_interval *interval;
    int32_t offset = -1;
    int direction = 0;
    EXPECT_EQ(first->EnterForward(&train, &interval, &offset, &direction, &result), 1);
    EXPECT_EQ(interval, Items(second->GetIntervals())[0]);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(direction, 1);
    EXPECT_EQ(second->EnterBackward(&train, &interval, &offset, &direction, &result), 1);
    EXPECT_EQ(interval, Items(first->GetIntervals())[0]);
    // Backing out of second lands at the far end of first's interval, 100000, running in direction
    // -1.
    EXPECT_EQ(offset, 100000);
    EXPECT_EQ(direction, -1);

    // The free ends answer 0 with GRAPH_NO_TRACK_AHEAD, naming the train and the end with nothing
    // joined.
    EXPECT_EQ(first->EnterBackward(&train, &interval, &offset, &direction, &result), 0);
    ExpectResult(result, GRAPH_NO_TRACK_AHEAD, &train, pieces[0]->GetEnd(0));
    EXPECT_EQ(second->EnterForward(&train, &interval, &offset, &direction, &result), 0);
    ExpectResult(result, GRAPH_NO_TRACK_AHEAD, &train, pieces[1]->GetEnd(1));
    EXPECT_TRUE(application.events.empty());
}

using SwitchingDeathTest = SwitchingTest;

// The DeathTest suffix makes gtest run this suite first. Switching a section of two pieces, or a
// straight with or without a train, or by the player, must fail an assertion that exits with code
// 255.
TEST_F(SwitchingDeathTest, OnlyALoneJunctionMayBeSwitched)
{
    std::vector<CBaseTrack *> pieces;
    CTrackSection *run = Chain({{m_long.get(), false}, {m_short.get(), false}}, &pieces);
    CTrackSection *straight = Chain({{m_long.get(), false}}, &pieces);
    EXPECT_EXIT(run->SwitchByTrain(&train, &result), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(straight->SwitchByTrain(nullptr, &result), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(straight->SwitchByPlayer(&result), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

}  // namespace
