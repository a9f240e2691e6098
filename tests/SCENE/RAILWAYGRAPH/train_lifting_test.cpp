/*
 * Checks what happens to a standing train when track in its section is removed, moved, rotated or
 * cleared. SetUp lays five straights that form one section. It places a 145-long train with its
 * front 70 along the third straight and records the front and rear positions. ExpectWhereItStood
 * then requires the same front and rear, 145000 thousandths occupied and one contiguous chain.
 */
#include "SCENE/RAILWAYGRAPH/train_test_support.h"
#include "support/captured_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Five straights in one section; a train standing on the second and third.
class LiftingTest : public TrainTest {
protected:
    void SetUp() override
    {
        row = LayChain({{"6101", -1}, {"6101", -1}, {"6101", -1}, {"6101", -1}, {"6101", -1}});
        ASSERT_EQ(graph.GetSections()->num(), 1);
        train = PlaceNew({"53_1"}, row[2], 70.0f, 1);
        ASSERT_NE(train, nullptr);
        train->GetFrontPosition(&frontPiece, &front, &direction);
        train->GetRearPosition(&rearPiece, &rear, &direction);
    }

    void ExpectWhereItStood()
    {
        ASSERT_EQ(graph.FindTrain(1), train);
        CBaseTrack *piece;
        float distance;
        int travel;
        train->GetFrontPosition(&piece, &distance, &travel);
        EXPECT_EQ(piece, frontPiece);
        EXPECT_EQ(distance, front);
        EXPECT_EQ(travel, 1);
        train->GetRearPosition(&piece, &distance, &travel);
        EXPECT_EQ(piece, rearPiece);
        EXPECT_EQ(distance, rear);
        EXPECT_EQ(Occupied(train), 145000);
        ExpectGraphConsistent({train});
        ExpectChainContiguous(train);
    }

    std::vector<CBaseTrack *> row;
    CTrain *train = nullptr;
    CBaseTrack *frontPiece = nullptr;
    CBaseTrack *rearPiece = nullptr;
    float front = 0.0f;
    float rear = 0.0f;
    int direction = 0;
};

TEST_F(LiftingTest, RemovingAPieceElsewhereInTheSectionKeepsTheTrainWhereItStood)
{
    t_graph_result result;
    // row[4] lies ahead of the front and row[0] behind the rear, so neither removal touches the
    // train.
    ASSERT_EQ(graph.RemoveTrack(row[4], &result), 1);
    ExpectWhereItStood();
    ASSERT_EQ(graph.RemoveTrackInGame(row[0], &result), 1);
    ExpectWhereItStood();
    EXPECT_EQ(graph.GetSections()->num(), 1);
    // The body covers row[1] from 12 to its end, since 145 minus the 70 on row[2] leaves 75 of
    // row[1]'s 87, so its removal is refused.
    EXPECT_EQ(graph.RemoveTrack(row[1], &result), 0) << "under the train";
    EXPECT_EQ(result.code, GRAPH_TRACK_OCCUPIED);
}

TEST_F(LiftingTest, EditingAPieceElsewhereInTheSectionKeepsTheTrainWhereItStood)
{
    const float centre[3] = {400, 10, 0};
    const std::function<int()> edits[] = {
        [&] { return graph.MoveTrack(row[4], 0.0f, 5.0f); },
        [&] { return graph.RotateTrack(row[4], centre, 0.3f); },
        [&] { return graph.MoveTrack(row[0], 0.0f, -5.0f); },
    };
    for (const std::function<int()> &edit : edits) {
        ASSERT_EQ(edit(), 1);
        ExpectWhereItStood();
    }
    // Moving row[4] unlinked it from its neighbour and left it alone in a section of its own.
    EXPECT_EQ(row[4]->GetLinkedTrack(0), nullptr) << "cut loose";
    EXPECT_EQ(row[4]->GetSection()->GetTracks()->num(), 1);
}

// A train whose track no longer holds it: here one standing on less track than its
// length, which the section's split finds out when it is put back.
TEST_F(LiftingTest, ATrainThatNoLongerFitsIsDeletedWithADiagnostic)
{
    CTrackSection *section = row[0]->GetSection();
    graph.DeleteTrain(train);
    CTrain *shortened = graph.CreateTrain(graph.FindCatalogTrain("53_1"), 7);
    // Intervals of 10, 60 and 365 fill the section's 435, five straights of 87, but give the
    // 145-long train 7 only 60. The split that follows the removal therefore finds that the train
    // cannot fit.
    ReplaceIntervals(section, {{0, 10000, nullptr, 0}, {10000, 70000, shortened, 1}, {70000, 435000, nullptr, 0}});
    CapturedLog lines;
    t_graph_result result;
    ASSERT_EQ(graph.RemoveTrack(row[4], &result), 1);
    EXPECT_EQ(graph.FindTrain(7), nullptr);
    EXPECT_TRUE(lines.Contains("Train 7 no longer fits on the track and was deleted")) << lines.str();
    ExpectGraphConsistent(Trains());
}

TEST_F(LiftingTest, ARemovedJunctionLeavesTheListOfTheTrainThatReservedIt)
{
    // Laid on row[4]'s end 1, the point gets a section of its own.
    CBaseTrack *point = LayOn("6171", row[4], 1);
    ASSERT_EQ(point->GetSection()->GetTracks()->num(), 1);
    point->Reserve(train);
    t_graph_result result;
    ASSERT_EQ(graph.RemoveTrack(point, &result), 1);
    // Removing the reserved point also drops it from the train's reserved list, so the train keeps
    // no pointer to the deleted piece.
    EXPECT_EQ(train->GetReservedTracks()->num(), 0);
    ExpectWhereItStood();
}

TEST_F(LiftingTest, ClearingDeletesTheTrainsFirst)
{
    PlaceNew({"12"}, row[4], 80.0f, 1, 2);
    // A second train on row[4] means Clear has more than one train to delete before the track.
    graph.Clear();
    EXPECT_EQ(graph.GetTrains()->num(), 0);
    EXPECT_EQ(graph.GetTracks()->num(), 0);
    EXPECT_EQ(graph.GetSections()->num(), 0);
}

}  // namespace
