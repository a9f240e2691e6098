/*
 * Drives CExtTrackSegment directly, without the editor's input path. Seeded random poses over the
 * flat ground check the tangent construction S_PQ3, the cost-based choice among four
 * configurations in Update, and the chain of shadow pieces that Lock lays as linked graph track
 * and Unlock removes. The tests keep a fixed call order: Init, then a pose through Pose or
 * SetStart and SetEnd, SetRadius, SaveState, Update, then Lock and finally Done. Fixed seeds make
 * every random case repeatable, and fixed cases pin the radius limits, the level snapping of
 * dragged points and the rules for changing side.
 */
#include "ext_track_fixture.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <random>
#include <set>

namespace {

// The dot product in the ground plane, ignoring height; the tangent test uses it for right angles.
float Dot2D(const float a[3], const float b[3])
{
    return a[0] * b[0] + a[2] * b[2];
}

// Measured from +x toward +z: angle 0 gives (1, 0, 0) and kPi / 2 gives (0, 0, 1).
void Heading(float angle, float direction[3])
{
    direction[0] = std::cos(angle);
    direction[1] = 0.0f;
    direction[2] = std::sin(angle);
}

// The segment from the start, leaving along the heading, to the end, arriving along
// its heading.
void Pose(CExtTrackSegment &segment, const float start[3], float startHeading, const float end[3],
          float endHeading)
{
    float out[3], in[3];
    // For example, a start heading of 0 stores the direction (-1, 0, 0).
    Heading(startHeading + kPi, out);  // a track end's direction looks back
    Heading(endHeading, in);
    segment.SetStart(start, out);
    segment.SetEnd(end, 0);
    segment.SetEnd(end, in);
}

// The pieces reachable from the first over linked ends.
std::set<CBaseTrack *> Connected(CBaseTrack *first)
{
    // Breadth-first search: a piece is queued only when insert reports it new, so loops of linked
    // track end the search.
    std::set<CBaseTrack *> seen = {first};
    std::queue<CBaseTrack *> open;
    open.push(first);
    while (!open.empty()) {
        CBaseTrack *piece = open.front();
        open.pop();
        for (int i = 0; i < piece->GetNumEnds(); ++i)
            if (CBaseTrack *next = piece->GetLinkedTrack(i); next && seen.insert(next).second)
                open.push(next);
    }
    return seen;
}

}  // namespace

TEST_F(ExtTrackTest, TangentsTouchBothCirclesAtRightAngles)
{
    std::mt19937 random(35);
    std::uniform_real_distribution<float> coordinate(-2000.0f, 2000.0f), radius(356.0f, 1000.0f);
    int found = 0;
    for (int i = 0; i < 400; ++i) {
        const float P[3] = {coordinate(random), 10.0f, coordinate(random)};
        const float Q[3] = {coordinate(random), 10.0f, coordinate(random)};
        const float r = radius(random);
        // The low two bits of i cycle through all four side combinations, 100 draws each.
        const int sideP = i & 1, sideQ = (i >> 1) & 1;
        float T1[3], T2[3];
        const float d = std::hypot(Q[0] - P[0], Q[2] - P[2]);
        const int ok = CExtTrackSegment::S_PQ3(r, P, sideP, Q, sideQ, T1, T2);
        // Equal sides need an outer tangent, which exists unless the centres P and Q are closer
        // than 0.01. Different sides need an inner tangent, which needs the circles apart, 2r < d.
        ASSERT_EQ(ok, sideP == sideQ ? d >= 0.01f : 2 * r < d) << i;
        if (!ok)
            continue;
        ++found;
        const float r1[3] = {T1[0] - P[0], 0, T1[2] - P[2]}, r2[3] = {T2[0] - Q[0], 0, T2[2] - Q[2]};
        const float t[3] = {T2[0] - T1[0], 0, T2[2] - T1[2]};
        EXPECT_NEAR(std::hypot(r1[0], r1[2]), r, 0.01f * r);
        EXPECT_NEAR(std::hypot(r2[0], r2[2]), r, 0.01f * r);
        // Dividing by r times the tangent's length turns the dot product into a cosine; the +1
        // keeps it finite when T1 and T2 meet. A cosine near 0 means the tangent is perpendicular
        // to the radius.
        EXPECT_NEAR(Dot2D(t, r1) / (r * std::hypot(t[0], t[2]) + 1), 0.0f, 0.001f) << i;
        EXPECT_NEAR(Dot2D(t, r2) / (r * std::hypot(t[0], t[2]) + 1), 0.0f, 0.001f) << i;
    }
    // Ensures the geometric checks ran on many draws, not only on rejections.
    EXPECT_GT(found, 100);

    // The limits themselves.
    const float P[3] = {0, 10, 0};
    float T1[3], T2[3];
    const float nearSame[3] = {0.005f, 10, 0}, atSame[3] = {0.02f, 10, 0};
    // With equal sides, 0.005 lies under the 0.01 limit and 0.02 above it. With different sides,
    // 800 is exactly 2r = 800 and fails, while 801 passes.
    EXPECT_EQ(CExtTrackSegment::S_PQ3(400, P, 1, nearSame, 1, T1, T2), 0);
    EXPECT_EQ(CExtTrackSegment::S_PQ3(400, P, 0, atSame, 0, T1, T2), 1);
    const float touching[3] = {800, 10, 0}, apart[3] = {801, 10, 0};
    EXPECT_EQ(CExtTrackSegment::S_PQ3(400, P, 0, touching, 1, T1, T2), 0);
    EXPECT_EQ(CExtTrackSegment::S_PQ3(400, P, 1, apart, 0, T1, T2), 1);
}

TEST_F(ExtTrackTest, ChoosesTheCheapestConfigurationButKeepsTheCurrentOneWithin600)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-1500.0f, 1500.0f), angle(-kPi, kPi), radius(356, 1000);
    CExtTrackSegment segment;
    ASSERT_EQ(segment.Init(m_host.scene), 1);
    int kept = 0;
    for (int i = 0; i < 300; ++i) {
        const float start[3] = {coordinate(random), 10, coordinate(random)};
        const float end[3] = {coordinate(random), 10, coordinate(random)};
        Pose(segment, start, angle(random), end, angle(random));
        segment.SetRadius(radius(random));
        if (!segment.IsValid())
            continue;
        // Read before Update, which may choose another configuration.
        const int current = segment.Geometry().currentConfig;
        float costs[4];
        for (int c = 0; c < 4; ++c) {
            float arc1, arc2;
            // A cost of 2e21 or more marks a configuration that cannot be built; the check below
            // skips those.
            costs[c] = segment.S_TestConfig(c, &arc1, &arc2);
        }
        segment.SaveState();
        if (!segment.Update())
            continue;
        const int chosen = segment.Geometry().chosenConfig;
        for (int c = 0; c < 4; ++c) {
            if (costs[c] >= 2e21f)
                continue;
            // Only the current configuration gets the 600 bonus.
            const float bonusChosen = chosen == current ? 600.0f : 0.0f;
            const float bonusOther = c == current ? 600.0f : 0.0f;
            EXPECT_LE(costs[chosen] - bonusChosen, costs[c] - bonusOther + 0.01f) << i << " config " << c;
        }
        // Counts the cases where the bonus held a configuration that was not the cheapest.
        if (chosen == current && std::any_of(costs, costs + 4, [&](float cost) { return cost < costs[chosen]; }))
            ++kept;
    }
    EXPECT_GT(kept, 0) << "some current configuration stayed although longer";
}

TEST_F(ExtTrackTest, OppositeDirectionsWithCloseCirclesQualifyOnlySameSides)
{
    CExtTrackSegment segment;
    ASSERT_EQ(segment.Init(m_host.scene), 1);
    segment.SetRadius(400);
    // Out along +x, back along -x 300 to the side: the circles of different sides lie
    // 500 apart or less, closer than 2r = 800.
    const float start[3] = {0, 10, 0}, end[3] = {0, 10, 300};
    Pose(segment, start, 0.0f, end, kPi);
    float arc1, arc2;
    // Configurations 1 and 2 are rejected and 0 and 3 accepted, so Update must pick one of the two
    // accepted ones.
    EXPECT_GE(segment.S_TestConfig(1, &arc1, &arc2), 2e21f);
    EXPECT_GE(segment.S_TestConfig(2, &arc1, &arc2), 2e21f);
    EXPECT_LT(segment.S_TestConfig(0, &arc1, &arc2), 2e21f);
    EXPECT_LT(segment.S_TestConfig(3, &arc1, &arc2), 2e21f);
    segment.SaveState();
    ASSERT_EQ(segment.Update(), 1);
    const int chosen = segment.Geometry().chosenConfig;
    EXPECT_TRUE(chosen == 0 || chosen == 3) << chosen;
}

TEST_F(ExtTrackTest, RadiusStaysWithinLimitsAndAShortSegmentBuildsNothing)
{
    CExtTrackSegment segment;
    ASSERT_EQ(segment.Init(m_host.scene), 1);
    // The default is the lower limit, and SetRadius clamps to [356, 1000].
    EXPECT_EQ(segment.GetRadius(), 356.0f);
    const struct {
        float set, expected;
    } radii[] = {{355, 356}, {356, 356}, {700, 700}, {1000, 1000}, {1001, 1000}};
    for (const auto &row : radii) {
        segment.SetRadius(row.set);
        EXPECT_EQ(segment.GetRadius(), row.expected) << row.set;
    }
    segment.SetRadius(995);
    // AdjustRadius clamps as well: 995 + 10 gives 1000, not 1005, and 360 - 10 gives 356.
    segment.AdjustRadius(10);
    EXPECT_EQ(segment.GetRadius(), 1000.0f);
    segment.SetRadius(360);
    segment.AdjustRadius(-10);
    EXPECT_EQ(segment.GetRadius(), 356.0f);

    // Ends 9.9 apart make an invalid segment and ends 10 apart a valid one, so the length limit
    // lies between the two.
    const float start[3] = {0, 10, 0}, near[3] = {9.9f, 10, 0};
    segment.SetStart(start);
    segment.SetEnd(near, 1);
    EXPECT_EQ(segment.IsValid(), 0);
    EXPECT_EQ(segment.Update(), 0);
    EXPECT_TRUE(segment.Shadows().empty());
    // Locking with no shadows still succeeds and lays nothing.
    EXPECT_EQ(segment.Lock(), 1);
    EXPECT_EQ(Pieces(), 0);
    const float far[3] = {10, 10, 0};
    segment.SetEnd(far, 1);
    EXPECT_EQ(segment.IsValid(), 1);
    segment.Done();
}

TEST_F(ExtTrackTest, ApproximationChainsMeetAndLockAsOneConnectedRun)
{
    UseFixtureCatalogue();
    std::mt19937 random(12);
    std::uniform_real_distribution<float> coordinate(-1500.0f, 1500.0f), angle(-kPi, kPi), radius(356, 1000);
    int built = 0;
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE("pose " + std::to_string(i));
        CExtTrackSegment segment;
        ASSERT_EQ(segment.Init(m_host.scene), 1);
        const float start[3] = {coordinate(random), 10, coordinate(random)};
        const float end[3] = {coordinate(random), 10, coordinate(random)};
        Pose(segment, start, angle(random), end, angle(random));
        segment.SetRadius(radius(random));
        segment.SaveState();
        if (!segment.IsValid() || !segment.Update())
            continue;
        ++built;
        const std::vector<CShadowTrack> &shadows = segment.Shadows();
        ASSERT_FALSE(shadows.empty());
        // Bounded: no chain piece is shorter than 10, and three more pieces join them.
        const t_segment_geometry &g = segment.Geometry();
        // For example, arcs that sum to 400 allow at most 40 + 3 = 43 pieces.
        EXPECT_LE(shadows.size(), static_cast<size_t>((g.arc1 + g.arc2) / 10.0f) + 3) << "bounded";
        const auto expandable = std::find_if(shadows.begin(), shadows.end(),
                                             [](const CShadowTrack &s) { return s.entry->GetKind() == TRACK_EXPANDABLE; });
        ASSERT_NE(expandable, shadows.end());
        EXPECT_EQ(std::count_if(shadows.begin(), shadows.end(),
                                [](const CShadowTrack &s) { return s.entry->GetKind() == TRACK_EXPANDABLE; }),
                  1);
        const size_t middle = static_cast<size_t>(expandable - shadows.begin());
        // Start chain and expandable: each exit mates with the next entry.
        for (size_t k = 0; k < shadows.size(); ++k) {
            const t_track_input &exit = shadows[k].exitFrame;
            // The pair from the expandable to the first end-chain piece is skipped: the end chain
            // is built from the end, so no such mating is required.
            if (k + 1 < shadows.size() && k != middle) {
                // The expandable lies along the line across the gap, not along the chain.
                const bool turns = k + 1 == middle;
                const t_track_input &next = shadows[k + 1].entryFrame;
                for (int c = 0; c < 3; ++c) {
                    EXPECT_NEAR(exit.position[c], next.position[c], 0.001f) << k;
                    if (turns)
                        continue;
                    // Mated ends face each other, so their directions and sides are exact
                    // negatives.
                    EXPECT_NEAR(exit.direction[c], -next.direction[c], 0.001f) << k;
                    EXPECT_NEAR(exit.side[c], -next.side[c], 0.001f) << k;
                }
            }
        }
        // The segment's own ends: the start chain leaves the start, the end chain
        // (after the expandable, in its own order) leaves the end.
        const bool endChain = shadows.size() > middle + 1;
        EXPECT_LT(Distance(shadows.front().entryFrame.position, start), 0.001f);
        if (endChain) {
            EXPECT_LT(Distance(shadows[middle + 1].entryFrame.position, end), 0.001f);
        }
        // The expandable joins the two chains: it ends where the end chain's last exit lies.
        EXPECT_LT(Distance(expandable->exitFrame.position, endChain ? shadows.back().exitFrame.position : end),
                  0.001f);
        ASSERT_EQ(segment.Lock(), 1);
        const std::vector<CBaseTrack *> &pieces = segment.Pieces();
        ASSERT_EQ(pieces.size(), shadows.size());
        EXPECT_EQ(Pieces(), static_cast<int>(pieces.size()));
        for (CBaseTrack *piece : pieces)
            EXPECT_EQ(piece->GetOwner(), &segment);
        // Every laid piece is reachable from the first, so Lock linked the whole chain.
        EXPECT_EQ(Connected(pieces.front()).size(), pieces.size()) << "one connected run";
        const std::vector<t_track_end *> ends = FreeEnds(pieces);
        // A single open run has exactly two free ends, here each within 1 of the start or the end.
        ASSERT_EQ(ends.size(), 2u);
        for (t_track_end *free : ends)
            EXPECT_LT(std::min(Distance(free->position, start), Distance(free->position, end)), 1.0f);
        ExpectRailwayConsistent();
        ASSERT_EQ(segment.Unlock(), 1);
        // Unlock removes exactly the pieces it laid, leaving the graph empty.
        EXPECT_EQ(Pieces(), 0) << "exactly the segment's pieces go";
        ExpectRailwayConsistent();
        segment.Done();
    }
    // More than half of the 60 random poses must build, so the checks are not vacuous.
    EXPECT_GT(built, 30);
}

TEST_F(ExtTrackTest, LockingAgainNearForeignTrackKeepsEveryPieceOnItsShadow)
{
    UseFixtureCatalogue();
    CExtTrackSegment segment;
    ASSERT_EQ(segment.Init(m_host.scene), 1);
    const float start[3] = {0, 10, 0}, end[3] = {900, 10, 400};
    Pose(segment, start, 0.0f, end, 0.5f);
    segment.SaveState();
    ASSERT_EQ(segment.Update(), 1);
    ASSERT_EQ(segment.Lock(), 1);
    // A foreign straight whose free end lies 20 behind the segment's start.
    const float position[3] = {-120, 10, 0}, direction[3] = {1, 0, 0}, side[3] = {0, 0, -1};
    // The fixture's first straight is 100 long, so from x = -120 along +x its end 1 lies at x =
    // -20.
    CBaseTrack *foreign = Graph()->CreateTrack(FirstNode(Graph()->GetCatalogList(TRACK_STRAIGHT))->item, -1,
                                               position, direction, side, -1, 0, 0.0);
    ASSERT_NE(foreign, nullptr);
    // What 'A' does.
    segment.Unlock();
    segment.SaveState();
    segment.AdjustRadius(10);
    segment.Update();
    ASSERT_EQ(segment.Lock(), 1);
    ASSERT_EQ(segment.Pieces().size(), segment.Shadows().size());
    for (size_t k = 0; k < segment.Pieces().size(); ++k)
        EXPECT_LT(Distance(segment.Pieces()[k]->GetEnd(0)->position, segment.Shadows()[k].entryFrame.position), 0.01f)
            << k;
    // The foreign piece's free end stays unlinked, so relocking did not join the segment to track
    // 20 away.
    EXPECT_EQ(foreign->GetLinkedTrack(1), nullptr);
    ExpectRailwayConsistent();
    segment.Done();
    // Done takes the segment's pieces away, leaving only the foreign straight.
    EXPECT_EQ(Pieces(), 1);
}

TEST_F(ExtTrackTest, DraggedPointsSnapToALevelAndSideChangesMustNotTurnBack)
{
    // The ray falls 1 in y per 0.5 in x. At level 10 it has fallen 990, giving x = 495; at level
    // 305 it has fallen 695, giving x = 347.5.
    const float origin[3] = {0, 1000, 0}, down[3] = {0.5f, -1, 0};
    const struct {
        float height, level, x;
    } drags[] = {{0, 10, 495}, {157, 10, 495}, {158, 305, 347.5f}, {400, 305, 347.5f}};
    for (const auto &row : drags) {
        float point[3] = {0, row.height, 0};
        CExtTrackSegment::CorrectDrag(origin, down, point);
        // Heights up to 157 snap to level 10 and heights from 158 up snap to level 305.
        EXPECT_EQ(point[1], row.level) << row.height;
        EXPECT_NEAR(point[0], row.x, 0.01f) << row.height;
    }

    CExtTrackSegment segment;
    ASSERT_EQ(segment.Init(m_host.scene), 1);
    const float start[3] = {0, 10, 0}, end[3] = {1000, 10, 0}, east[3] = {1, 0, 0}, west[3] = {-1, 0, 0};
    segment.SetStart(start, west);  // leaving along +x
    segment.SetEnd(end, east);
    const float r = segment.GetRadius();
    // The current configuration is 0: a change of side is allowed while the handles face
    // each other, never beyond three quarters of a circle.
    EXPECT_EQ(segment.S_CanChangeRules(3, 0, 0), 1);
    EXPECT_EQ(segment.S_CanChangeRules(0, 4.71f * r, 0), 1);
    EXPECT_EQ(segment.S_CanChangeRules(0, 4.72f * r, 0), 0);
    EXPECT_EQ(segment.S_CanChangeRules(0, 0, 4.72f * r), 0);
    segment.SetStart(start, east);  // leaving along -x, away from the end
    // With the start turned away from the end, configuration 1 is refused and 2 is allowed.
    EXPECT_EQ(segment.S_CanChangeRules(1, 0, 0), 0);
    EXPECT_EQ(segment.S_CanChangeRules(2, 0, 0), 1);
    segment.SetStart(start, west);
    segment.SetEnd(end, west);  // arriving along -x, the end faces back
    // Reversing the end swaps the outcome: 2 is refused and 1 is allowed.
    EXPECT_EQ(segment.S_CanChangeRules(2, 0, 0), 0);
    EXPECT_EQ(segment.S_CanChangeRules(1, 0, 0), 1);
}
