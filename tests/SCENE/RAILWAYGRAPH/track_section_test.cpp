/*
 * Checks CTrackSection and its intervals through the SectionTest fixture. Chain joins catalog
 * pieces end to end into a section, ReplaceIntervals installs a given list of intervals, and
 * ExpectRailwayConsistent checks sections and trains together afterwards. Positions along a
 * section are whole thousandths of a length unit: the fixture's 100-long piece spans 0 to 100000,
 * and its 50-long piece adds 50000 more. Any case that puts the fixture's train on intervals
 * clears them with ReplaceIntervals(section, {}) before the next case, so the train's chain holds
 * no records from an earlier section. The tests cover building, adding and removing pieces,
 * lookups, occupancy, merging, occupying, loose records, points and signals.
 */
#include "SCENE/RAILWAYGRAPH/section_invariants.h"
#include "SCENE/RAILWAYGRAPH/section_test_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using section_invariants::ExpectRailwayConsistent;
using section_invariants::Snapshot;

// (start, end, occupying train or none)
typedef std::tuple<int32_t, int32_t, CTrain *> t_expected_interval;

// Copies each interval's start, end and train into a tuple, in list order, so whole lists can be
// compared with EXPECT_EQ.
std::vector<t_expected_interval> IntervalsOf(CTrackSection *section)
{
    std::vector<t_expected_interval> intervals;
    for (t_section_interval *interval : Items(section->GetIntervals()))
        intervals.emplace_back(interval->start, interval->end, interval->train);
    return intervals;
}

TEST_F(SectionTest, ARunOfPlainPiecesIsOneFreeIntervalOfItsTruncatedLengths)
{
    // 33.3337 long, so the run with a 100-long piece is 133.3337 and counts as 133333: the part
    // below a thousandth is dropped.
    std::unique_ptr<CCatalogTrack> odd(NewEntry(TRACK_STRAIGHT, 33.3337));
    std::vector<CBaseTrack *> pieces;
    CTrackSection *section = Chain({{m_long.get(), false}, {m_long.get(), true}, {m_short.get(), false}}, &pieces);
    // pieces collects across both calls, so its entries 3 and 4 belong to this second section.
    CTrackSection *truncated = Chain({{m_long.get(), false}, {odd.get(), false}}, &pieces);

    EXPECT_EQ(IntervalsOf(section), (std::vector<t_expected_interval>{{0, 250000, nullptr}}));
    EXPECT_EQ(IntervalsOf(truncated), (std::vector<t_expected_interval>{{0, 133333, nullptr}}));
    EXPECT_EQ(section->GetStartEnd(), pieces[0]->GetEnd(0));
    EXPECT_EQ(section->GetEndEnd(), pieces[2]->GetEnd(1));
    // The second piece is joined reversed, so it runs against the section.
    EXPECT_EQ(pieces[1]->GetSectionDir(), -1);
    EXPECT_EQ(section->IsOccupied(), 0);
    EXPECT_EQ(section->UpdateBounds(), 3);
    ExpectRailwayConsistent(Sections());

    // Each piece covers the next stretch in thousandths; the reversed piece still takes its
    // stretch in order.
    const int32_t ranges[3][2] = {{0, 100000}, {100000, 200000}, {200000, 250000}};
    for (int i = 0; i < 3; ++i) {
        int32_t start;
        int32_t end;
        section->GetPieceRange(pieces[i], &start, &end);
        EXPECT_EQ(start, ranges[i][0]) << i;
        EXPECT_EQ(end, ranges[i][1]) << i;
        EXPECT_EQ(section->IndexOf(pieces[i]), i);
        EXPECT_EQ(section->IsFirstTrack(pieces[i]), i == 0);
        EXPECT_EQ(section->IsLastTrack(pieces[i]), i == 2);
    }
    // A piece of another section has no index here.
    EXPECT_EQ(section->IndexOf(pieces[3]), -1);
}

// A three-way point forms its own section, bounded by the two ends of route 0.
TEST_F(SectionTest, AJunctionStandsAloneWithTheEndsOfItsRoute)
{
    std::unique_ptr<CCatalogTrack> point(NewEntry(TRACK_THREE_WAY_POINT, 87, 30 * kDegree, 261, 30 * kDegree, 261));
    std::vector<CBaseTrack *> pieces;
    CTrackSection *section = Chain({{point.get(), false}}, &pieces);
    EXPECT_EQ(section->GetStartEnd(), pieces[0]->GetEnd(0));
    EXPECT_EQ(section->GetEndEnd(), pieces[0]->GetEnd(1));  // route 0 runs to end 1
    // Route 0's length in thousandths, truncated to int32 as the section counts it.
    int32_t length = static_cast<int32_t>(point->GetLayout().routes[0].length * 1000);
    EXPECT_EQ(IntervalsOf(section), (std::vector<t_expected_interval>{{0, length, nullptr}}));
    EXPECT_EQ(pieces[0]->GetSection(), section);
    EXPECT_EQ(pieces[0]->GetSectionDir(), 1);
}

// A 100-long piece A alone in its section, then a 50-long piece B added at either end
// in either orientation, onto a free or occupied end stretch.
TEST_F(SectionTest, AddTrackAtEitherEndInEitherOrientation)
{
    // TAIL puts the train near the section's end and HEAD near its start. The new 50-long stretch
    // joins the free interval at the end it is added to, or becomes its own free interval when the
    // train's interval lies there. Added at the head, every interval moves on by 50000: the
    // train's 0–60000 becomes 50000–110000 behind a new free 0–50000, and a free 0–40000 grows to
    // 0–90000.
    enum Occupied { NONE, TAIL, HEAD };
    struct Case {
        const char *what;
        bool atHead;
        bool reversed;
        Occupied occupied;
        int direction;
        std::vector<t_expected_interval> after;
    } cases[] = {
        {"tail, along", false, false, NONE, 1, {{0, 150000, nullptr}}},
        {"tail, against", false, true, NONE, -1, {{0, 150000, nullptr}}},
        {"head, along", true, false, NONE, 1, {{0, 150000, nullptr}}},
        {"head, against", true, true, NONE, -1, {{0, 150000, nullptr}}},
        {"tail onto an occupied end",
         false,
         false,
         TAIL,
         1,
         {{0, 40000, nullptr}, {40000, 100000, &train}, {100000, 150000, nullptr}}},
        {"head onto a free start", true, true, TAIL, -1, {{0, 90000, nullptr}, {90000, 150000, &train}}},
        {"head onto an occupied start",
         true,
         false,
         HEAD,
         1,
         {{0, 50000, nullptr}, {50000, 110000, &train}, {110000, 150000, nullptr}}},
        {"tail onto a free end", false, true, HEAD, -1, {{0, 60000, &train}, {60000, 150000, nullptr}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CBaseTrack *> pieces;
        CTrackSection *section = Chain({{m_long.get(), false}}, &pieces);
        CBaseTrack *a = pieces[0];
        if (c.occupied == TAIL)
            ReplaceIntervals(section, {{0, 40000, nullptr, 0}, {40000, 100000, &train, 1}});
        else if (c.occupied == HEAD)
            ReplaceIntervals(section, {{0, 60000, &train, 1}, {60000, 100000, nullptr, 0}});

        // B is placed at -50, before A, or at 100, after it. NearEnd gives the end of B towards
        // the section's start and FarEnd the end towards its end, for either orientation.
        CBaseTrack *b = Piece(m_short.get(), c.atHead ? -50.0f : 100.0f, c.reversed);
        if (c.atHead)
            a->Connect(0, b, FarEnd(c.reversed), nullptr);
        else
            a->Connect(1, b, NearEnd(c.reversed), nullptr);
        // B is joined to A first and only then added to the section.
        section->AddTrack(b);

        EXPECT_EQ(b->GetSection(), section);
        EXPECT_EQ(b->GetSectionDir(), c.direction);
        EXPECT_EQ(IntervalsOf(section), c.after);
        if (c.atHead) {
            EXPECT_EQ(section->GetStartEnd(), b->GetEnd(NearEnd(c.reversed)));
            EXPECT_EQ(section->GetEndEnd(), a->GetEnd(1));
            EXPECT_EQ(section->IsFirstTrack(b), 1);
        } else {
            EXPECT_EQ(section->GetStartEnd(), a->GetEnd(0));
            EXPECT_EQ(section->GetEndEnd(), b->GetEnd(FarEnd(c.reversed)));
            EXPECT_EQ(section->IsLastTrack(b), 1);
        }
        ExpectRailwayConsistent({section}, {&train});
        ReplaceIntervals(section, {});  // the train leaves before the next case
    }
}

// Pieces A (100), B (100) and C (50) with the occupancy given, then the first or the
// last piece taken out.
TEST_F(SectionTest, RemovingAnEndPieceCutsItsStretchOrIsRefusedUnderATrain)
{
    // A first or last piece is taken out only when no train interval touches its stretch, the
    // shared boundary point included; otherwise the call returns 0. Taking out A moves every
    // remaining interval back by 100000, so a train at 110000–180000 ends at 10000–80000, and free
    // intervals left at the start become one. Taking out C cuts the interval that crosses 200000
    // at that point and drops the intervals past it.
    struct Case {
        const char *what;
        bool first;
        std::vector<t_interval_spec> before;
        int answer;
        std::vector<t_expected_interval> after;  // when done
    } cases[] = {
        {"first, all free", true, {{0, 250000, nullptr, 0}}, 1, {{0, 150000, nullptr}}},
        {"last, all free", false, {{0, 250000, nullptr, 0}}, 1, {{0, 200000, nullptr}}},
        {"first under a train at the start", true, {{0, 30000, &train, 1}, {30000, 250000, nullptr, 0}}, 0, {}},
        {"first under a train further in",
         true,
         {{0, 50000, nullptr, 0}, {50000, 150000, &train, 1}, {150000, 250000, nullptr, 0}},
         0,
         {}},
        {"first touched by a train at its far end",
         true,
         {{0, 100000, nullptr, 0}, {100000, 150000, &train, 1}, {150000, 250000, nullptr, 0}},
         0,
         {}},
        {"last under a train reaching in",
         false,
         {{0, 100000, nullptr, 0}, {100000, 220000, &train, 1}, {220000, 250000, nullptr, 0}},
         0,
         {}},
        {"first, a train further on moves back",
         true,
         {{0, 110000, nullptr, 0}, {110000, 180000, &train, 1}, {180000, 250000, nullptr, 0}},
         1,
         {{0, 10000, nullptr}, {10000, 80000, &train}, {80000, 150000, nullptr}}},
        {"first, unmerged free intervals inside it",
         true,
         {{0, 30000, nullptr, 0}, {30000, 60000, nullptr, 0}, {60000, 250000, nullptr, 0}},
         1,
         {{0, 150000, nullptr}}},
        {"last, the free end stretch is cut",
         false,
         {{0, 100000, nullptr, 0}, {100000, 180000, &train, -1}, {180000, 250000, nullptr, 0}},
         1,
         {{0, 100000, nullptr}, {100000, 180000, &train}, {180000, 200000, nullptr}}},
        {"last, its own interval goes and the one before keeps its end",
         false,
         {{0, 100000, &train, 1}, {100000, 200000, nullptr, 0}, {200000, 250000, nullptr, 0}},
         1,
         {{0, 100000, &train}, {100000, 200000, nullptr}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CBaseTrack *> pieces;
        CTrackSection *section =
            Chain({{m_long.get(), false}, {m_long.get(), false}, {m_short.get(), false}}, &pieces);
        ReplaceIntervals(section, c.before);

        // Snapshot captures the whole section as text, so the test can show that a refusal changes
        // nothing at all.
        std::string before = Snapshot(section);
        int answer = c.first ? section->RemoveFirstTrack() : section->RemoveLastTrack();
        EXPECT_EQ(answer, c.answer);
        if (answer) {
            EXPECT_EQ(IntervalsOf(section), c.after);
            EXPECT_EQ(section->GetTracks()->num(), 2);
            // After a removal, the start and end are the outward ends of the new first and last
            // pieces.
            EXPECT_EQ(section->GetStartEnd(), pieces[c.first ? 1 : 0]->GetEnd(0));
            EXPECT_EQ(section->GetEndEnd(), pieces[c.first ? 2 : 1]->GetEnd(1));
        } else {
            EXPECT_EQ(Snapshot(section), before) << "a refusal changes nothing";
        }
        ExpectRailwayConsistent({section}, {&train});
        ReplaceIntervals(section, {});
    }
}

// B and C run against the section, so once A goes the start is B's end 1, and once D goes the end
// is C's end 0.
TEST_F(SectionTest, AfterARemovalTheEndsFaceOutwardsByThePiecesDirections)
{
    std::vector<CBaseTrack *> pieces;
    CTrackSection *section =
        Chain({{m_long.get(), false}, {m_long.get(), true}, {m_long.get(), true}, {m_long.get(), false}}, &pieces);
    ASSERT_EQ(section->RemoveFirstTrack(), 1);
    EXPECT_EQ(section->GetStartEnd(), pieces[1]->GetEnd(1));
    ASSERT_EQ(section->RemoveLastTrack(), 1);
    EXPECT_EQ(section->GetEndEnd(), pieces[2]->GetEnd(0));
    ExpectRailwayConsistent({section});
}

// Taking out the only piece, from either side, leaves no pieces even though two intervals were
// present.
TEST_F(SectionTest, RemovingTheOnlyPieceEmptiesTheSection)
{
    for (bool first : {true, false}) {
        std::vector<CBaseTrack *> pieces;
        CTrackSection *section = Chain({{m_long.get(), false}}, &pieces);
        ReplaceIntervals(section, {{0, 40000, nullptr, 0}, {40000, 100000, nullptr, 0}});
        EXPECT_EQ(first ? section->RemoveFirstTrack() : section->RemoveLastTrack(), 1);
        EXPECT_EQ(section->GetTracks()->num(), 0);
        ExpectRailwayConsistent({section});
    }
}

TEST_F(SectionTest, IntervalAtADistanceAndPositionOfAnInterval)
{
    std::vector<CBaseTrack *> pieces;
    CTrackSection *section =
        Chain({{m_long.get(), false}, {m_long.get(), true}, {m_short.get(), false}}, &pieces);
    // The train holds 100000–150500, which runs 50.5 into the reversed B.
    ReplaceIntervals(section, {{0, 100000, nullptr, 0}, {100000, 150500, &train, 1}, {150500, 250000, nullptr, 0}});
    std::vector<t_section_interval *> intervals = Items(section->GetIntervals());

    // A boundary belongs to the interval that ends there: 100000 falls in the first interval and
    // 100001 in the second. A position past 250000 still gives the last interval.
    const std::pair<int32_t, int> at[] = {{0, 0}, {100000, 0}, {100001, 1}, {150500, 1}, {250000, 2}, {900000, 2}};
    for (const auto &a : at)
        EXPECT_EQ(section->GetIntervalAt(a.first), intervals[a.second]) << a.first;

    // A record built directly, outside the section, used to look past its end.
    t_section_interval beyond(section, 300000, 400000);
    // The rows show that which 1 takes the interval's start and which 0 its end. 100000 is A's
    // end, 100 along. 150500 is 50.5 into B, which runs against the section, so it is 100 - 50.5 =
    // 49.5 from B's end 0. A start of 300000 lies 100 past C's start of 200000. The direction is
    // the train's 1 read along each piece, so it is -1 on B, and 0 when no train holds the
    // interval.
    struct Case {
        t_section_interval *interval;
        int which;
        CBaseTrack *piece;
        float distance;
        int direction;
    } cases[] = {
        {intervals[1], 1, pieces[0], 100.0f, 1},   // the end of A, which runs along
        {intervals[1], 0, pieces[1], 49.5f, -1},   // B runs against: counted from its end 0
        {intervals[0], 1, pieces[0], 0.0f, 0},     // a free interval has no direction
        {&beyond, 1, pieces[2], 100.0f, 0},        // past the end: the last piece
    };
    for (const Case &c : cases) {
        CBaseTrack *piece;
        float distance;
        int direction;
        section->FindPosition(c.interval, c.which, &piece, &distance, &direction);
        EXPECT_EQ(piece, c.piece);
        EXPECT_FLOAT_EQ(distance, c.distance);
        EXPECT_EQ(direction, c.direction);
    }
    ExpectRailwayConsistent({section}, {&train});
    ReplaceIntervals(section, {});
}

// The train holds 100000–150000, which shares the point 100000 with A, lies on B and stays clear
// of C's 200000–250000.
TEST_F(SectionTest, OccupancyCountsIntervalsThatShareAPointWithThePiece)
{
    std::vector<CBaseTrack *> pieces;
    CTrackSection *section =
        Chain({{m_long.get(), false}, {m_long.get(), false}, {m_short.get(), false}}, &pieces);
    EXPECT_EQ(pieces[0]->IsSectionOccupied(), 0);
    ReplaceIntervals(section, {{0, 100000, nullptr, 0}, {100000, 150000, &train, 1}, {150000, 250000, nullptr, 0}});

    CTrain *expected[3] = {&train, &train, nullptr};
    for (int i = 0; i < 3; ++i) {
        // Preset to other so the test sees the output overwritten, with null for C.
        CTrain *occupant = &other;
        EXPECT_EQ(section->GetOccupyingTrain(pieces[i], &occupant), expected[i] != nullptr) << i;
        EXPECT_EQ(occupant, expected[i]) << i;
        occupant = &other;
        EXPECT_EQ(pieces[i]->GetOccupyingTrain(&occupant), expected[i] != nullptr) << i;
        EXPECT_EQ(occupant, expected[i]) << i;
        EXPECT_EQ(pieces[i]->IsOccupiedBy(&train), expected[i] != nullptr) << i;
        EXPECT_EQ(pieces[i]->IsOccupiedBy(&other), 0) << i;
        // Every piece reports its section occupied, C included, since the section holds a train
        // somewhere.
        EXPECT_EQ(pieces[i]->IsSectionOccupied(), 1) << i;
    }

    ReplaceIntervals(section, {{0, 100000, nullptr, 0}, {100000, 250000, nullptr, 0}});
    // IsOccupied gives 0 only for a single free interval over the whole section; two free
    // intervals side by side still count as occupied.
    EXPECT_EQ(section->IsOccupied(), 1) << "two free intervals not merged";
    ReplaceIntervals(section, {{0, 250000, nullptr, 0}});
    EXPECT_EQ(section->IsOccupied(), 0);
}

// MergeFree on a free interval takes in its free neighbours on both sides. It does nothing on an
// occupied interval and does not reach past an occupied neighbour.
TEST_F(SectionTest, AFreeIntervalTakesInItsFreeNeighbours)
{
    std::vector<CBaseTrack *> pieces;
    CTrackSection *section = Chain({{m_short.get(), false}}, &pieces);
    ReplaceIntervals(section, {{0, 10000, nullptr, 0},
                               {10000, 20000, nullptr, 0},
                               {20000, 30000, nullptr, 0},
                               {30000, 40000, &train, 1},
                               {40000, 50000, nullptr, 0}});
    std::vector<t_section_interval *> intervals = Items(section->GetIntervals());
    intervals[4]->MergeFree();  // an occupied interval before it, none after
    intervals[3]->MergeFree();  // occupied: nothing
    EXPECT_EQ(section->GetIntervals()->num(), 5);
    // Interval 1 takes in 0 and 2 but stops at the train's interval 3.
    intervals[1]->MergeFree();
    EXPECT_EQ(IntervalsOf(section), (std::vector<t_expected_interval>{
                                        {0, 30000, nullptr}, {30000, 40000, &train}, {40000, 50000, nullptr}}));
    // The record that survives is the one MergeFree was called on, now first in the list.
    EXPECT_EQ(Items(section->GetIntervals())[0], intervals[1]);
    ExpectRailwayConsistent({section}, {&train});
    ReplaceIntervals(section, {});
}

TEST_F(SectionTest, OccupyingJoinsTheChainAtEitherEnd)
{
    std::vector<CBaseTrack *> pieces;
    CTrackSection *section = Chain({{m_short.get(), false}}, &pieces);
    ReplaceIntervals(section, {{0, 10000, nullptr, 0}, {10000, 20000, nullptr, 0}, {20000, 50000, nullptr, 0}});
    std::vector<t_section_interval *> intervals = Items(section->GetIntervals());

    // 0: at the front as given; 1: at the back against it; anything else: at the back.
    intervals[0]->Occupy(&train, -1, 2);
    intervals[1]->Occupy(&train, -1, 0);
    intervals[2]->Occupy(&train, -1, 1);
    // Interval 1 went to the front with argument 0, while intervals 0 and 2 joined the back in
    // call order.
    EXPECT_EQ(Items(train.GetIntervals()),
              (std::vector<t_section_interval *>{intervals[1], intervals[0], intervals[2]}));
    EXPECT_EQ(intervals[0]->direction, -1);
    EXPECT_EQ(intervals[1]->direction, -1);
    // With argument 1, the given direction -1 is stored turned round as 1.
    EXPECT_EQ(intervals[2]->direction, 1);
    EXPECT_EQ(intervals[0]->isFree, 0);
    EXPECT_EQ(intervals[0]->train, &train);
    ExpectRailwayConsistent({section}, {&train});

    // Deleting an interval takes it out of its section and its train's chain.
    delete intervals[0];
    EXPECT_EQ(Items(train.GetIntervals()), (std::vector<t_section_interval *>{intervals[1], intervals[2]}));
    EXPECT_EQ(section->GetIntervals()->num(), 2);
    ReplaceIntervals(section, {});
    // Clearing the section's intervals also empties the train's chain.
    EXPECT_EQ(train.GetIntervals()->num(), 0);
}

// A record built directly is free, points at its section and is in no list. The section's count
// stays 1 while the record lives and after it is destroyed.
TEST_F(SectionTest, ARecordOfTheCallersOwnJoinsNoListAndShrinksToZero)
{
    std::vector<CBaseTrack *> pieces;
    CTrackSection *section = Chain({{m_short.get(), false}}, &pieces);
    {
        t_section_interval own(section, 5000, 9000);
        EXPECT_EQ(own.isFree, 1);
        EXPECT_EQ(own.section, section);
        EXPECT_EQ(own.sectionNode, nullptr);
        EXPECT_EQ(own.train, nullptr);
        // Shrinking subtracts from the start or the end: 5000 - 4000 = 1000 and 9000 - 4000 =
        // 5000. Then 1000 - 1000 = 0, and 5000 - 7000 stops at 0.
        own.ShrinkStart(4000);
        own.ShrinkEnd(4000);
        EXPECT_EQ(own.start, 1000);
        EXPECT_EQ(own.end, 5000);
        own.ShrinkStart(1000);
        own.ShrinkEnd(7000);
        EXPECT_EQ(own.start, 0);
        EXPECT_EQ(own.end, 0);
        EXPECT_EQ(section->GetIntervals()->num(), 1);
    }
    EXPECT_EQ(section->GetIntervals()->num(), 1);
    ExpectRailwayConsistent({section});
}

// A piece that reports where it was asked for a point.
class CPointProbe : public CBaseTrack {
public:
    using CBaseTrack::CBaseTrack;
    // Writes the distance into x and the piece's id into y, so the test can see which piece
    // GetPoint asked and how far along it.
    void GetPointAt(double distance, double point[3]) override
    {
        point[0] = distance;
        point[1] = GetId();
        point[2] = 0;
    }
};

TEST_F(SectionTest, APointAlongTheSectionComesFromThePieceThatHoldsIt)
{
    CPointProbe first(m_long.get(), 1, kOrigin);
    const float along[3] = {1, 0, 0};
    const float side[3] = {0, 0, -1};
    const float at[3] = {100, 0, 0};
    CPointProbe second(m_short.get(), 2, kOrigin);
    // second is placed at x 100 facing +x, where first's end 1 lies, and the two are then joined.
    second.PlaceEndZero(at, along, side);
    first.Connect(1, &second, 0, nullptr);
    CTrackSection *section = NewSection();
    section->AddTrack(&first);
    section->AddTrack(&second);
    ReplaceIntervals(section, {{0, 100000, nullptr, 0}, {100000, 150000, nullptr, 0}});
    std::vector<t_section_interval *> intervals = Items(section->GetIntervals());

    double point[3];
    // A position inside an interval counts from the interval's start. 0 + 40500 is 40.5 into
    // first, and 100000 + 20000 is 20 into second, past first's 100.
    intervals[0]->GetPoint(40500, point);
    EXPECT_DOUBLE_EQ(point[0], 40.5);
    EXPECT_EQ(point[1], 1.0);
    intervals[1]->GetPoint(20000, point);
    EXPECT_DOUBLE_EQ(point[0], 20.0);
    EXPECT_EQ(point[1], 2.0);
}

// IsPlain is 0 for a section holding a lone semaphore, point or crossing, and 1 for straights,
// curves, runs of them and an empty section.
TEST_F(SectionTest, ALoneSemaphoreIsNotPlainAndStopsOnlyWhenItsSignalIsOff)
{
    std::unique_ptr<CCatalogTrack> semaphore(NewEntry(TRACK_SEMAPHORE_STRAIGHT, 87));
    std::unique_ptr<CCatalogTrack> point(NewEntry(TRACK_SINGLE_POINT_LEFT, 87, 30 * kDegree, 261));
    std::unique_ptr<CCatalogTrack> crossing(NewEntry(TRACK_CROSSING, 87, 30 * kDegree));
    std::unique_ptr<CCatalogTrack> curve(NewEntry(TRACK_CURVED, 261, 30 * kDegree));
    struct Case {
        const char *what;
        std::vector<t_link> links;
        int plain;
    } cases[] = {
        {"semaphore", {{semaphore.get(), false}}, 0},
        {"point", {{point.get(), false}}, 0},
        {"crossing", {{crossing.get(), false}}, 0},
        {"straight", {{m_long.get(), false}}, 1},
        {"curve", {{curve.get(), false}}, 1},
        {"run", {{m_long.get(), false}, {m_short.get(), false}}, 1},
    };
    for (const Case &c : cases) {
        std::vector<CBaseTrack *> pieces;
        EXPECT_EQ(Chain(c.links, &pieces)->IsPlain(), c.plain) << c.what;
    }
    EXPECT_EQ(NewSection()->IsPlain(), 1) << "empty";

    // pieces starts empty here, so entry 0 is the semaphore and entry 1 is the straight.
    std::vector<CBaseTrack *> pieces;
    t_section_interval *signal = Items(Chain({{semaphore.get(), false}}, &pieces)->GetIntervals())[0];
    t_section_interval *plain = Items(Chain({{m_long.get(), false}}, &pieces)->GetIntervals())[0];
    EXPECT_EQ(signal->IsStopSignal(), 0);
    // Toggling the semaphore's signal makes its interval a stop; toggling the straight's does
    // nothing to its interval.
    pieces[0]->ToggleSignal(0);
    EXPECT_EQ(signal->IsStopSignal(), 1);
    pieces[1]->ToggleSignal(0);
    EXPECT_EQ(plain->IsStopSignal(), 0);
}

}  // namespace
