#include "SCENE/RAILWAYGRAPH/railway_compare.h"
#include "SCENE/RAILWAYGRAPH/railway_simulation.h"
#include "SCENE/RAILWAYGRAPH/train_test_support.h"
#include "support/temp_folder.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The sample railway: a loop of eleven 30-degree curves through the branch of a
// 30-degree point (route 1), whose straight route leads to a short open siding; a
// locomotive and a wagon on the loop.
std::string SampleLoop()
{
    return SourceTreePath("tests/SCENE/RAILWAYGRAPH/railways/sample_loop.dat").string();
}

class SampleRailwayTest : public TrainTest {
protected:
    void BuildSampleLoop()
    {
        std::vector<t_chain_link> links = {{"6171", 2}};
        for (int i = 0; i < 11; ++i)
            links.push_back({"6120_right", -1});
        std::vector<CBaseTrack *> loop = LayChain(links);
        ASSERT_NE(loop[0]->GetLinkedTrack(0), nullptr) << "the loop closes";
        LayOn("6102", loop[0], 1);
        loop[0]->GetSection()->SetRoute(1);
        PlaceNew({"53_1", "12"}, loop[6], 60.0f, 1, 1);
    }

    TempFolder folder;
};

TEST_F(SampleRailwayTest, TheSampleLoopIsWhatItsLayoutSaves)
{
    BuildSampleLoop();
    std::string path = folder.PathOf("scene_rgraph.dat");
    ASSERT_EQ(graph.Save(path.c_str()), 1);
    EXPECT_EQ(ReadWholeFile(path), ReadWholeFile(SampleLoop()));
}

// A few thousand steps of 1/75 s with the train free to set points and obeying stops:
// it laps the loop through the point, which it reserves on the way (event 11) and
// lets go of once on it; then the railway is saved, loaded and saved again.
TEST_F(SampleRailwayTest, TheTrainLapsTheLoopHeadless)
{
    ASSERT_EQ(graph.Load(SampleLoop().c_str()), 1);
    std::vector<CTrain *> trains = Trains();
    ASSERT_EQ(trains.size(), 1u);
    CTrain *train = trains[0];
    train->SetBehaviour(kTrainObeysStops | kTrainSetsPoints);
    CBaseTrack *point = graph.GetPoints()->num() ? Items(graph.GetPoints())[0] : nullptr;
    ASSERT_NE(point, nullptr);

    CRailwaySimulation simulation(&graph);
    float time = 0.0f;
    int laps = 0;
    bool wasOnPoint = point->IsOccupiedBy(train) != 0;
    for (int step = 0; step < 3000; ++step) {
        simulation.Step(time, 1.0f / 75.0f);
        simulation.PlaceTrains();
        time += 1.0f / 75.0f;
        ExpectGraphConsistent(trains);
        ExpectChainContiguous(train);
        bool onPoint = point->IsOccupiedBy(train) != 0;
        if (wasOnPoint && !onPoint) {
            ++laps;
            CTrain *holder;
            EXPECT_FALSE(point->GetReservingTrain(&holder)) << "let go once reached, step " << step;
        }
        wasOnPoint = onPoint;
        if (HasFailure())
            break;
    }
    EXPECT_GE(laps, 3);
    int reservations = 0;
    for (const t_graph_result &event : application.events)
        if (event.code == GRAPH_JUNCTION_RESERVED_FOR_TRAIN && event.operand[0].pointer == point)
            ++reservations;
    EXPECT_GE(reservations, laps);
    EXPECT_LE(reservations, laps + 1);
    EXPECT_EQ(train->GetState(), TRAIN_RUNNING);
    EXPECT_NEAR(train->GetSpeed(), train->GetMaxSpeed(), 1.0f);

    std::string first = folder.PathOf("first.dat");
    std::string second = folder.PathOf("second.dat");
    ASSERT_EQ(graph.Save(first.c_str()), 1);
    std::string described = railway_compare::Describe(&graph);
    ASSERT_EQ(graph.Load(first.c_str()), 1);
    EXPECT_EQ(railway_compare::Describe(&graph), described);
    ASSERT_EQ(graph.Save(second.c_str()), 1);
    EXPECT_EQ(ReadWholeFile(second), ReadWholeFile(first));
}

}  // namespace
