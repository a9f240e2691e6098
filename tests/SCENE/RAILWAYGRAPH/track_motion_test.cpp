/*
 * Checks how a placed piece's ends move: AlignEndTo snapping one end onto another, Rotate, Move,
 * and Connect taking pieces off the graph's list of pieces with free ends. Ends copies every end
 * by value before a step so the test can compare afterwards. SameBytes compares those copies byte
 * for byte, so an unchanged check allows no rounding at all. The fixture makes a straight of 87, a
 * left single point and a 30° crossing, plus a graph built with a null argument. The alignment
 * test aligns an end first and connects it afterwards, then checks positions, frames and links.
 */
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/catalog_test_support.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/track_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kTolerance = 1e-4f;

float Distance(const float a[3], const float b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

float Length(const float v[3])
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

std::vector<t_track_end> Ends(CBaseTrack *piece)
{
    std::vector<t_track_end> ends;
    for (int i = 0; i < piece->GetNumEnds(); ++i)
        ends.push_back(*piece->GetEnd(i));
    return ends;
}

// A byte comparison, so even a change in the last bit of a float or the sign of a zero counts as a
// difference.
bool SameBytes(const std::vector<t_track_end> &a, const std::vector<t_track_end> &b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(t_track_end)) == 0;
}

// An end turned by t about up from +x and sloped by s.
void SetEnd(t_track_end *end, const float position[3], double t, double s)
{
    // The direction (cos t cos s, sin s, sin t cos s) is unit length, and the side stays
    // horizontal and at right angles to it. t 0 and s 0 give direction +x and side -z.
    const float direction[3] = {static_cast<float>(std::cos(t) * std::cos(s)), static_cast<float>(std::sin(s)),
                                static_cast<float>(std::sin(t) * std::cos(s))};
    const float side[3] = {static_cast<float>(std::sin(t)), 0, static_cast<float>(-std::cos(t))};
    for (int k = 0; k < 3; ++k) {
        end->position[k] = position[k];
        end->direction[k] = direction[k];
        end->side[k] = side[k];
    }
}

class MotionTest : public ::testing::Test {
protected:
    std::unique_ptr<CCatalogTrack> m_straight{NewEntry(TRACK_STRAIGHT, 87)};
    std::unique_ptr<CCatalogTrack> m_point{NewEntry(TRACK_SINGLE_POINT_LEFT, 87, 30 * kDegree, 261)};
    std::unique_ptr<CCatalogTrack> m_crossing{NewEntry(TRACK_CROSSING, 87, 30 * kDegree)};
    CRailwayGraph m_graph{nullptr};
};

TEST_F(MotionTest, AnAlignedEndLiesOnTheTargetLevelAndFacingIt)
{
    struct Case {
        const char *what;
        double slope;  // of the target end
        int end;       // of the point that is aligned
    } cases[] = {
        {"level target, end 0", 0, 0},
        {"level target, the branch end", 0, 2},
        {"sloped target, end 1", 12 * kDegree, 1},
        {"falling target, end 0", -20 * kDegree, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const float at[3] = {300, 40, -120};
        // The target straight is made through the graph; its end 1 is then overwritten in place so
        // the test controls the slope the piece has to meet.
        CBaseTrack *target = m_graph.CreateTrack(m_straight.get(), -1, at, kAlong, kSide, -1, 0, 0.0);
        SetEnd(target->GetEnd(1), at, 40 * kDegree, c.slope);
        const float position[3] = {-50, 5, 80};
        // Neither unit length nor level, so the checks below show the aligned end is flattened and
        // normalised instead of keeping the piece's old frame.
        const float direction[3] = {0.6f, 0.1f, -0.8f};  // sloped, not unit
        const float side[3] = {0.8f, 0, 0.6f};
        CBaseTrack *piece = m_graph.CreateTrack(m_point.get(), -1, position, direction, side, -1, 0, 0.0);
        std::vector<t_track_end> before = Ends(piece);

        // Aligning moves and turns the piece; the Connect after it is what the link checks at the
        // end rely on, in both directions.
        piece->AlignEndTo(c.end, target->GetEnd(1));
        piece->Connect(c.end, target, 1, &m_graph);

        const t_track_end &aligned = *piece->GetEnd(c.end);
        const t_track_end &onto = *target->GetEnd(1);
        EXPECT_LT(Distance(aligned.position, onto.position), kTolerance);
        // The expected direction is the target's, flattened, normalised and reversed, so the two
        // ends face each other. A target sloped 12° at heading 40° gives (-cos 40°, 0, -sin 40°).
        float flat[3] = {onto.direction[0], 0, onto.direction[2]};
        float flatLength = Length(flat);
        EXPECT_NEAR(aligned.direction[1], 0, kTolerance) << "horizontal";
        EXPECT_NEAR(aligned.direction[0], -flat[0] / flatLength, kTolerance);
        EXPECT_NEAR(aligned.direction[2], -flat[2] / flatLength, kTolerance);
        // Every end stays unit length and every distance between two ends is kept, so the piece
        // moves as one rigid body.
        for (int i = 0; i < piece->GetNumEnds(); ++i) {
            EXPECT_NEAR(Length(piece->GetEnd(i)->direction), 1, kTolerance) << i;
            EXPECT_NEAR(Length(piece->GetEnd(i)->side), 1, kTolerance) << i;
            for (int j = i + 1; j < piece->GetNumEnds(); ++j)
                EXPECT_NEAR(Distance(piece->GetEnd(i)->position, piece->GetEnd(j)->position),
                            Distance(before[i].position, before[j].position), 1e-3)
                    << i << "-" << j;
        }
        EXPECT_EQ(aligned.linkedTrack, target);
        EXPECT_EQ(aligned.linkedEnd, target->GetEnd(1));
        EXPECT_EQ(onto.linkedTrack, piece);
        EXPECT_EQ(onto.linkedEnd, &aligned);
    }
}

// When the target's direction is vertical or its side is zero, no frame can be built. AlignEndTo
// then only shifts the piece so end 1 sits on the target's position, and leaves every direction
// and side bit for bit.
TEST_F(MotionTest, AVerticalTargetGivesNoFrameSoThePieceIsOnlyMoved)
{
    struct Case {
        const char *what;
        float direction[3];
        float side[3];
    } cases[] = {
        {"vertical direction", {0, 1, 0}, {1, 0, 0}},
        {"no side", {1, 0, 0}, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CBaseTrack piece(m_point.get(), 1, kOrigin);
        // The position is given here; direction and side are copied in from the case below; there
        // is no linked piece or end.
        t_track_end target = {{10, 20, 30}, {}, {}, nullptr, nullptr};
        std::memcpy(target.direction, c.direction, sizeof(target.direction));
        std::memcpy(target.side, c.side, sizeof(target.side));
        std::vector<t_track_end> before = Ends(&piece);
        piece.AlignEndTo(1, &target);
        // The shift that takes end 1 from where it was to (10, 20, 30); every end must move by
        // exactly this.
        const float offset[3] = {10 - before[1].position[0], 20 - before[1].position[1], 30 - before[1].position[2]};
        for (int i = 0; i < piece.GetNumEnds(); ++i) {
            for (int k = 0; k < 3; ++k) {
                EXPECT_FLOAT_EQ(piece.GetEnd(i)->position[k], before[i].position[k] + offset[k]);
                EXPECT_EQ(piece.GetEnd(i)->direction[k], before[i].direction[k]);
                EXPECT_EQ(piece.GetEnd(i)->side[k], before[i].side[k]);
            }
        }
    }
}

// A zero axis must leave the ends untouched. The second turn, 90° about up through (10, 0, 0),
// carries +x onto +z: it takes end 0 from the origin to (10, 0, -10) and end 1 from (87, 0, 0) to
// (10, 0, 77).
TEST_F(MotionTest, RotateTurnsAboutTheAxisAndKeepsUnitVectors)
{
    CBaseTrack piece(m_straight.get(), 1, kOrigin);
    std::vector<t_track_end> before = Ends(&piece);
    const float centre[3] = {10, 0, 0};
    const float zero[3] = {0, 0, 0};
    piece.Rotate(centre, zero, 1.0f);
    EXPECT_TRUE(SameBytes(Ends(&piece), before)) << "a zero axis turns nothing";

    // Length 2, so unit vectors in the result show that Rotate normalises the axis itself.
    const float up[3] = {0, 2, 0};  // normalised before use
    piece.Rotate(centre, up, static_cast<float>(90 * kDegree));
    const float expected[2][3] = {{10, 0, -10}, {10, 0, 77}};  // x turns towards z
    for (int i = 0; i < 2; ++i) {
        const t_track_end &end = *piece.GetEnd(i);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(end.position[k], expected[i][k], kTolerance) << i << ", " << k;
        EXPECT_NEAR(Length(end.direction), 1, 1e-6) << i;
        EXPECT_NEAR(Length(end.side), 1, 1e-6) << i;
    }
    // End 0 faced +x and now faces +z.
    EXPECT_NEAR(piece.GetEnd(0)->direction[2], 1, kTolerance);
}

// Move adds the offset to every end's position and leaves directions alone. A zero offset must
// leave the bytes unchanged, and all four ends of the crossing are checked with exact equality.
TEST_F(MotionTest, MoveShiftsEveryEndOnly)
{
    CBaseTrack piece(m_crossing.get(), 1, kOrigin);
    std::vector<t_track_end> before = Ends(&piece);
    piece.Move(kOrigin);
    EXPECT_TRUE(SameBytes(Ends(&piece), before));
    const float offset[3] = {1.5f, -2, 3};
    piece.Move(offset);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(piece.GetEnd(i)->position[k], before[i].position[k] + offset[k]);
            EXPECT_EQ(piece.GetEnd(i)->direction[k], before[i].direction[k]);
        }
}

// A piece with 2, 3 or 4 ends joined end by end to straight pieces leaves the list of
// pieces with free ends with its last free end; the straights keep a free end.
TEST_F(MotionTest, APieceLeavesTheOpenListWithItsLastFreeEnd)
{
    for (CCatalogTrack *entry : {m_straight.get(), m_point.get(), m_crossing.get()}) {
        SCOPED_TRACE(std::to_string(entry->GetLayout().numEnds) + " ends");
        // The graph is cleared for each entry so the open list holds only this round's pieces.
        m_graph.Clear();
        CBaseTrack *piece = m_graph.CreateTrack(entry, -1, kOrigin, kAlong, kSide, -1, 0, 0.0);
        std::vector<CBaseTrack *> partners;
        for (int i = 0; i < piece->GetNumEnds(); ++i)
            partners.push_back(m_graph.CreateTrack(m_straight.get(), -1, kOrigin, kAlong, kSide, -1, 0, 0.0));
        TGList<CBaseTrack *> *open = m_graph.GetOpenTracks();
        for (int i = 0; i < piece->GetNumEnds(); ++i) {
            bool last = i == piece->GetNumEnds() - 1;
            // The cursor on the piece's own node is lost with it; elsewhere it stays.
            open->to_head();
            // The cursor sits on the second node while the piece still has free ends, and on the
            // head in the last round.
            if (!last)
                open->succ();
            // Remembered so the test can see that Connect drops the cursor only when it removes
            // the node under it.
            t_track_node *cursor = open->Act();
            piece->Connect(i, partners[i], 0, &m_graph);
            std::vector<CBaseTrack *> items = Items(open);
            bool listed = std::find(items.begin(), items.end(), piece) != items.end();
            EXPECT_EQ(listed, !last) << "after end " << i;
            // The mark is expected to be set exactly while the piece is listed.
            EXPECT_EQ(piece->GetMark2() != nullptr, !last) << "after end " << i;
            EXPECT_EQ(open->Act(), last ? nullptr : cursor);
            // Each partner still has a free end, so it stays marked.
            EXPECT_EQ(partners[i]->GetMark2() != nullptr, true);
        }
        // After the last end the piece has gone, and only its partners, one per end, remain.
        EXPECT_EQ(open->num(), piece->GetNumEnds());
    }
}

}  // namespace
