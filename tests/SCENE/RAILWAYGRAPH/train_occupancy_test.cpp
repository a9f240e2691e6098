/*
 * Exercises how trains occupy sections: a train is a chain of section intervals, front first,
 * whose lengths in thousandths add up to its length. The fixture lays the racetrack and can
 * snapshot every section's intervals and every train's chain. After each step it checks that the
 * graph stays consistent and that each chain is contiguous. Placing, moving, coupling, uncoupling
 * and turning must either change the occupied length as the operation says or, when refused, leave
 * every interval as it was. Further tests cover automatic ids, open ends, touching trains, the
 * vehicle limit, entries that cannot make a vehicle, and the top speed.
 */
#include "SCENE/RAILWAYGRAPH/train_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A racetrack: a point, a straight, a crossing on route 0, a straight, six curves,
// four straights and six curves back to the point; a short siding on the point's
// branch. Four sections: the point, the straight to the crossing, the crossing, and
// the long run back to the point.
class OccupancyTest : public TrainTest {
protected:
    void LayRacetrack()
    {
        // Every link uses -1, so each piece continues from the second end of its route 0.
        std::vector<t_chain_link> links = {{"6171", -1}, {"6101", -1}, {"6165", -1}, {"6101", -1}};
        for (int i = 0; i < 6; ++i)
            links.push_back({"6120_right", -1});
        for (int i = 0; i < 4; ++i)
            links.push_back({"6101", -1});
        for (int i = 0; i < 6; ++i)
            links.push_back({"6120_right", -1});
        pieces = LayChain(links);
        // The siding goes on the point's end 2, the branch, and stays open at its far end.
        pieces.push_back(LayOn("6102", pieces[0], 2));
        ASSERT_NE(pieces[0]->GetLinkedTrack(0), nullptr) << "the racetrack closes";
        // Five sections: the four of the loop plus the siding.
        ASSERT_EQ(graph.GetSections()->num(), 5);
    }

    // The intervals of every section, by section, and every train's chain (under none).
    std::map<CTrackSection *, std::string> IntervalSnapshot()
    {
        // Interval pointers are printed as well, so a refusal that rebuilt intervals with equal
        // values would still show up as a change; the trains' chains are stored under the null
        // key.
        std::map<CTrackSection *, std::string> snapshot;
        for (CTrackSection *section : Sections()) {
            std::ostringstream out;
            for (t_section_interval *interval : Items(section->GetIntervals()))
                out << " " << interval << " free " << interval->isFree << " [" << interval->start << ", "
                    << interval->end << "] train " << interval->train << " node " << interval->trainNode << " dir "
                    << interval->direction << "\n";
            snapshot[section] = out.str();
        }
        std::ostringstream out;
        for (CTrain *train : Trains()) {
            out << "train " << train->GetId() << " length " << train->GetLength() << ":";
            for (t_section_interval *interval : Items(train->GetIntervals()))
                out << " " << interval;
            out << "\n";
        }
        snapshot[nullptr] = out.str();
        return snapshot;
    }

    void ExpectTrainsConsistent()
    {
        ExpectGraphConsistent(Trains());
        for (CTrain *train : Trains())
            ExpectChainContiguous(train);
    }

    std::vector<CBaseTrack *> pieces;
};

int32_t Thousandths(float length)
{
    // Scales in float, as catalogue lengths are scaled, so 0.7f gives 700 and not the 699 a double
    // product would give.
    return static_cast<int32_t>(length * 1000.0f);
}

// Random operations on three trains; every refusal must leave the intervals as they
// were, except those of a junction a refused walk switched on its way.
TEST_F(OccupancyTest, RandomOperationsKeepEveryTrainContiguousAndRefusalsChangeNothing)
{
    LayRacetrack();
    std::map<CTrain *, int32_t> expected;
    for (int32_t id = 1; id <= 3; ++id) {
        // Trains 1, 2 and 3 start on pieces 3, 8 and 13, each a locomotive and a wagon, with the
        // front at 0 and travelling -1.
        CTrain *train = PlaceNew({"53_1", "12"}, pieces[3 + 5 * (id - 1)], 0.0f, -1, id);
        ASSERT_NE(train, nullptr);
        expected[train] = Occupied(train);
    }
    const char *vehicles[] = {"12", "53_1", "15"};
    // A fixed seed makes every run take the same 600 steps, so a failure can be replayed from the
    // step named in its trace.
    std::mt19937 random(20240611u);
    int refusals = 0;
    int done = 0;
    for (int step = 0; step < 600; ++step) {
        std::vector<CTrain *> trains = Trains();
        // Removing a train's last vehicle deletes the train. A step that finds fewer than three
        // trains only tries to make a new one, at a random piece with an automatic id, and that
        // attempt may be refused.
        if (trains.size() < 3) {
            t_graph_result result;
            CBaseTrack *piece = pieces[random() % pieces.size()];
            if (CTrain *train = graph.CreateTrainAt("53_1", -1, piece, &result))
                expected[train] = Occupied(train);
            continue;
        }
        CTrain *train = trains[random() % trains.size()];
        // With kTrainSetsPoints, a walk may switch junctions on its way, even one that is then
        // refused; the check after a refusal allows for that.
        train->SetBehaviour(random() % 2 ? kTrainSetsPoints : 0);
        std::map<CTrackSection *, std::string> before = IntervalSnapshot();
        size_t events = application.events.size();
        int32_t occupied = Occupied(train);
        int32_t after = occupied;
        int operation = static_cast<int>(random() % 6);
        SCOPED_TRACE("step " + std::to_string(step) + " operation " + std::to_string(operation));
        t_graph_result result = {};
        int answer = 1;
        switch (operation) {
        case 0: {
            CBaseTrack *piece = pieces[random() % pieces.size()];
            // The front goes anywhere from 0 to 100 percent of the piece's current route length,
            // in whole percents.
            float distance = static_cast<float>(piece->GetRouteLength(piece->GetRoute()) * (random() % 101) / 100.0);
            answer = graph.PlaceTrain(train, piece, distance, random() % 2 ? 1 : -1, &result);
            // After placing, the train occupies its whole length: 145.0 gives 145000.
            after = static_cast<int32_t>(std::floor(train->GetLength())) * 1000;
            break;
        }
        case 1:
        case 2:
            // Moves by 0 to 299.9 in steps of 0.1, forward for operation 1 and backward for 2; the
            // occupied length must not change.
            answer = graph.MoveTrainBy(train, (random() % 3000) / 10.0, operation == 1 ? 1 : -1, &result);
            break;
        case 3: {
            CCatalogTrain *entry = graph.FindCatalogTrain(vehicles[random() % 3]);
            // End 0 couples at the front and 1 at the back; either way the chain grows by exactly
            // the new vehicle's length.
            answer = graph.AddVehicle(train, entry, static_cast<int>(random() % 2), &result);
            after = occupied + Thousandths(entry->GetLength());
            break;
        }
        case 4: {
            std::vector<CRailwayVehicle *> all = Items(train->GetVehicles());
            CRailwayVehicle *vehicle = all[random() % all.size()];
            // The chain shrinks by the removed vehicle's length; max keeps the expectation at 0
            // when the last vehicle goes.
            after = std::max(0, occupied - Thousandths(vehicle->GetCatalogTrain()->GetLength()));
            // Removing the last vehicle deletes the train, so the pointer is dropped and the
            // length check below is skipped.
            bool last = all.size() == 1;
            EXPECT_EQ(graph.RemoveVehicle(vehicle, &result), 1);
            if (last) {
                expected.erase(train);
                train = nullptr;
            }
            break;
        }
        default:
            answer = graph.TurnTrain(train, &result);
            // Turning needs no more track, so the train still covers its full length.
            after = static_cast<int32_t>(std::floor(train->GetLength())) * 1000;
            break;
        }
        ExpectTrainsConsistent();
        if (answer) {
            ++done;
            if (train) {
                EXPECT_EQ(Occupied(train), after);
            }
            continue;
        }
        ++refusals;
        std::map<CTrackSection *, std::string> now = IntervalSnapshot();
        // Only events raised during this step count. The section of each junction switched on the
        // way may differ, so it is left out of both snapshots.
        for (size_t i = events; i < application.events.size(); ++i) {
            if (application.events[i].code == GRAPH_JUNCTION_SWITCHED) {
                CTrackSection *section =
                    static_cast<CBaseTrack *>(application.events[i].operand[0].pointer)->GetSection();
                before.erase(section);
                now.erase(section);
            }
        }
        EXPECT_EQ(now, before) << "code " << result.code;
        EXPECT_EQ(Occupied(train), occupied);
        // Stopping at the first failure keeps later steps, which would start from a wrong state,
        // from piling up further failures.
        if (HasFailure())
            break;
    }
    // Both thresholds make sure this seed exercises refusals as well as successes.
    EXPECT_GT(refusals, 50) << "the trains got in each other's way";
    EXPECT_GT(done, 200);
}

TEST_F(OccupancyTest, ATrainIsPlacedBehindItsFrontAndMovesAlongTheSections)
{
    LayRacetrack();
    // Front at the far end of the straight after the point, running towards the
    // crossing: the body covers the straight (87) and 58 of the point.
    CTrain *train = PlaceNew({"53_1"}, pieces[1], 87.0f, 1);
    // The body takes 87 of the straight and the remaining 58 of the point, 145 in all.
    ASSERT_NE(train, nullptr);
    std::vector<t_section_interval *> chain = Items(train->GetIntervals());
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0]->section, pieces[1]->GetSection());
    EXPECT_EQ(chain[0]->end - chain[0]->start, 87000);
    EXPECT_EQ(chain[1]->section, pieces[0]->GetSection());
    EXPECT_EQ(chain[1]->end - chain[1]->start, 58000);
    CBaseTrack *piece;
    float distance;
    int direction;
    train->GetFrontPosition(&piece, &distance, &direction);
    EXPECT_EQ(piece, pieces[1]);
    EXPECT_FLOAT_EQ(distance, 87.0f);
    EXPECT_EQ(direction, 1);
    train->GetRearPosition(&piece, &distance, &direction);
    EXPECT_EQ(piece, pieces[0]);
    // The rear sits 58 before the point's end at 87, that is, at 29.
    EXPECT_FLOAT_EQ(distance, 29.0f);
    EXPECT_EQ(direction, 1);

    // Across the crossing, which turns to route 0 for the train, and reserves it.
    pieces[2]->GetSection()->SetRoute(1);
    t_graph_result result;
    // The crossing is set to route 1 first, so the move itself must turn it back to route 0. The
    // 100 forward are 87 across the crossing's route 0 and 13 onto the straight after it.
    ASSERT_EQ(graph.MoveTrainBy(train, 100.0, 1, &result), 1);
    EXPECT_EQ(pieces[2]->GetRoute(), 0);
    CTrain *holder;
    EXPECT_TRUE(pieces[2]->GetReservingTrain(&holder));
    EXPECT_EQ(holder, train);
    train->GetFrontPosition(&piece, &distance, &direction);
    EXPECT_EQ(piece, pieces[3]);
    EXPECT_NEAR(distance, 13.0f, 1e-4);
    EXPECT_EQ(Occupied(train), 145000);
    ExpectTrainsConsistent();

    // Back again: the point is left, the rear comes back onto it.
    ASSERT_EQ(graph.MoveTrainBy(train, 100.0, -1, &result), 1);
    train->GetFrontPosition(&piece, &distance, &direction);
    EXPECT_EQ(piece, pieces[1]);
    EXPECT_NEAR(distance, 87.0f, 1e-4);
    EXPECT_EQ(direction, 1);
    ExpectTrainsConsistent();
}

// A train id of 2147483647 (a file may hold one) leaves no room above it: id -1 then
// takes the lowest id from 1 up that no train holds, never a wrapped one.
TEST_F(OccupancyTest, AutomaticTrainIdsNeverWrap)
{
    LayRacetrack();
    t_graph_result result;
    // 2147483647 is the largest int32_t, so one above the highest id would overflow.
    ASSERT_NE(graph.CreateTrainAt("53_1", 2147483647, pieces[5], &result), nullptr);
    ASSERT_NE(graph.CreateTrainAt("53_1", 1, pieces[7], &result), nullptr);
    // With ids 1 and 2147483647 held, the lowest free id from 1 is 2.
    CTrain *next = graph.CreateTrainAt("53_1", -1, pieces[9], &result);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetId(), 2);
    ExpectTrainsConsistent();
}

// The cases the railway's design names for trains in the graph.
TEST_F(OccupancyTest, TrainIdsOpenEndsTouchingTrainsAndRefusedMoves)
{
    LayRacetrack();
    t_graph_result result;
    CTrain *first = graph.CreateTrainAt("53_1", -1, pieces[5], &result);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetId(), 1) << "the first train";
    // Id 0 is accepted as given.
    CTrain *zero = graph.CreateTrainAt("53_1", 0, pieces[7], &result);
    ASSERT_NE(zero, nullptr);
    graph.DeleteTrain(first);
    ASSERT_NE(graph.CreateTrainAt("53_1", 4, pieces[9], &result), nullptr);
    ASSERT_NE(graph.CreateTrainAt("53_1", -1, pieces[11], &result), nullptr);  // 5
    // With ids 0 and 4 held, -1 gave 5, one above the highest, and not the free id 1.
    CTrain *minusOne = graph.FindTrain(5);
    ASSERT_NE(minusOne, nullptr);
    ASSERT_NE(graph.CreateTrainAt("53_1", -1, pieces[13], &result), nullptr);
    EXPECT_NE(graph.FindTrain(6), nullptr) << "ids 0, 4, 5: the next is 6";

    // A tail hanging past the siding's open end.
    std::string before = RailwaySnapshot();
    // With the front 40 along the siding and travelling -1, the 145-long body would need track
    // past the siding's open end.
    CTrain *hanging = graph.CreateTrain(graph.FindCatalogTrain("53_1"), 9);
    EXPECT_EQ(graph.PlaceTrain(hanging, pieces.back(), 40.0f, -1, &result), 0);
    EXPECT_EQ(result.code, GRAPH_NO_TRACK_AHEAD);
    EXPECT_EQ(result.operand[0].pointer, hanging);
    // A refused placement leaves the train with no intervals at all.
    EXPECT_EQ(hanging->GetIntervals()->num(), 0);
    graph.DeleteTrain(hanging);
    EXPECT_EQ(RailwaySnapshot(), before);

    // Coupling at the front of a train whose front touches another's rear.
    graph.Clear();
    // The railway is laid afresh so the earlier trains are out of the way.
    LayRacetrack();
    CTrain *ahead = PlaceNew({"53_1"}, pieces[12], 87.0f, 1, 1);
    // The straights are 87 long. Ahead's front at 87 on pieces[12] puts its rear 58 back into
    // pieces[11], at 29. Behind's front is placed at exactly 29, computed as 87 - 145 + 87, so the
    // two trains touch.
    CTrain *behind = PlaceNew({"53_1"}, pieces[11], 87.0f - 145.0f + 87.0f, 1, 2);
    ASSERT_NE(behind, nullptr);
    ExpectTrainsConsistent();
    before = RailwaySnapshot();
    // Coupling at end 0 would push behind's front into ahead's rear. The refusal names the
    // blocking train first and the refused one second, and changes nothing.
    EXPECT_EQ(graph.AddVehicle(behind, graph.FindCatalogTrain("12"), 0, &result), 0);
    EXPECT_EQ(result.code, GRAPH_TRAIN_AHEAD);
    EXPECT_EQ(result.operand[0].pointer, ahead);
    EXPECT_EQ(result.operand[1].pointer, behind);
    EXPECT_EQ(behind->GetLength(), 145.0f);
    EXPECT_EQ(behind->GetVehicles()->num(), 1);
    EXPECT_EQ(RailwaySnapshot(), before);

    // A refused move leaves front and rear where they were.
    CBaseTrack *frontPiece;
    CBaseTrack *rearPiece;
    float front;
    float rear;
    int direction;
    behind->GetFrontPosition(&frontPiece, &front, &direction);
    behind->GetRearPosition(&rearPiece, &rear, &direction);
    // The trains already touch, so even 10 forward is refused.
    EXPECT_EQ(graph.MoveTrainBy(behind, 10.0, 1, &result), 0);
    EXPECT_EQ(result.code, GRAPH_TRAIN_AHEAD);
    EXPECT_EQ(RailwaySnapshot(), before);
    CBaseTrack *piece;
    float distance;
    behind->GetFrontPosition(&piece, &distance, &direction);
    EXPECT_EQ(piece, frontPiece);
    EXPECT_EQ(distance, front);
    behind->GetRearPosition(&piece, &distance, &direction);
    EXPECT_EQ(piece, rearPiece);
    EXPECT_EQ(distance, rear);
    EXPECT_EQ(graph.TurnTrain(ahead, &result), 1) << "turning in place needs no more track";
    ExpectTrainsConsistent();

    // Removing the only vehicle deletes the train.
    EXPECT_EQ(graph.RemoveVehicle(Items(behind->GetVehicles())[0], &result), 1);
    // Removing the only vehicle also deleted train 2.
    EXPECT_EQ(graph.FindTrain(2), nullptr);
    ExpectTrainsConsistent();
}

TEST_F(OccupancyTest, TheSixtyFifthVehicleIsRefusedAndMakesNothing)
{
    // A single tunnel piece 6000 long holds the whole train, so only the vehicle limit can refuse
    // a coupling.
    CBaseTrack *tunnel = Lay(m_tunnel.get(), 0, 0, 0.0, kTrackLevel, -1, 0, 6000.0);
    CTrain *train = PlaceNew({"53_1"}, tunnel, 6000.0f, 1);
    ASSERT_NE(train, nullptr);
    t_graph_result result;
    // Starting from the locomotive, kMaxTrainVehicles - 1 wagons bring the train up to the limit.
    for (int i = 1; i < kMaxTrainVehicles; ++i)
        ASSERT_EQ(graph.AddVehicle(train, graph.FindCatalogTrain("12"), 1, &result), 1) << i;
    EXPECT_EQ(train->GetVehicles()->num(), kMaxTrainVehicles);
    // The log sizes taken before the refused coupling show that no model was loaded and no sound
    // was made for it.
    size_t models = scene.log.size();
    size_t sounds = application.log.size();
    std::string before = RailwaySnapshot();
    EXPECT_EQ(graph.AddVehicle(train, graph.FindCatalogTrain("12"), 1, &result), 0);
    EXPECT_EQ(result.code, GRAPH_NO_TRAIN);
    EXPECT_EQ(result.operand[0].pointer, train);
    EXPECT_EQ(graph.AddVehicleByName(train, "12", &result), 0);
    EXPECT_EQ(result.code, GRAPH_NO_TRAIN);
    EXPECT_EQ(scene.log.size(), models);
    EXPECT_EQ(application.log.size(), sounds);
    EXPECT_EQ(RailwaySnapshot(), before);
    // The train's existing placements still fit its vehicles after the refusal.
    EXPECT_EQ(train->PlaceVehicles(train->GetPlacements()), 1);
}

// An entry that cannot make a vehicle makes no train and couples nothing.
TEST_F(OccupancyTest, EntriesThatMakeNoVehicleAreRefused)
{
    LayRacetrack();
    t_train_params noModels = {VEHICLE_WAGON, 80.0f, 10.0f, 70.0f, 0.0f, 0, {}};
    CCatalogTrain bare("bare", noModels);
    t_train_params four = {VEHICLE_WAGON, 80.0f, 10.0f, 70.0f, 0.0f, 4, {"a.x", "b.x", "c.x", "d.x"}};
    CCatalogTrain tooMany("four", four);
    // Refused: an entry with no model names, one with four, and no entry at all.
    EXPECT_EQ(graph.CreateTrain(&bare, 1), nullptr);
    EXPECT_EQ(graph.CreateTrain(&tooMany, 1), nullptr);
    EXPECT_EQ(graph.CreateTrain(nullptr, 1), nullptr);
    // With one of 12's model files missing from the scene, its vehicle cannot be built, even
    // though the entry exists.
    scene.missing.insert("DATA\\MODELS\\TRAINS\\12_lod1.x");
    EXPECT_EQ(graph.CreateTrain(graph.FindCatalogTrain("12"), 1), nullptr);
    EXPECT_EQ(graph.GetTrains()->num(), 0);

    t_graph_result result;
    // An unknown name and an entry that cannot be built give the same code.
    EXPECT_EQ(graph.CreateTrainAt("nothing", -1, pieces[5], &result), nullptr);
    EXPECT_EQ(result.code, GRAPH_NO_TRAIN);
    EXPECT_EQ(graph.CreateTrainAt("12", -1, pieces[5], &result), nullptr);
    EXPECT_EQ(result.code, GRAPH_NO_TRAIN);

    CTrain *train = PlaceNew({"53_1"}, pieces[5], 50.0f, 1);
    std::string before = RailwaySnapshot();
    for (CCatalogTrain *entry : {&bare, &tooMany, graph.FindCatalogTrain("12")}) {
        EXPECT_EQ(graph.AddVehicle(train, entry, 1, &result), 0) << entry->GetName();
        EXPECT_EQ(result.code, GRAPH_NO_TRAIN);
    }
    EXPECT_EQ(graph.AddVehicleByName(train, "nothing", &result), 0);
    EXPECT_EQ(result.code, GRAPH_NO_TRAIN);
    EXPECT_EQ(RailwaySnapshot(), before);
    EXPECT_EQ(train->GetVehicles()->num(), 1);
    // Without a mesh from the scene, even an entry that works elsewhere makes no vehicle, and the
    // railway is left unchanged.
    scene.vehicleMesh = nullptr;
    EXPECT_EQ(graph.AddVehicle(train, graph.FindCatalogTrain("53_1"), 1, &result), 0) << "a model without mesh";
    EXPECT_EQ(RailwaySnapshot(), before);
}

// Wagons coupled by name go to the back, locomotives to the front; the top speed is
// the first locomotive's whatever stands before it.
TEST_F(OccupancyTest, CouplingByNameAndTheTopSpeed)
{
    LayRacetrack();
    // A train of wagons only has no locomotive and a top speed of 0.
    CTrain *train = PlaceNew({"12"}, pieces[13], 40.0f, 1);
    EXPECT_EQ(train->GetMaxSpeed(), 0.0f) << "wagons only";
    t_graph_result result;
    // By name, locomotive 53_1 goes to the front and wagon 15 to the back.
    ASSERT_EQ(graph.AddVehicleByName(train, "53_1", &result), 1);
    ASSERT_EQ(graph.AddVehicleByName(train, "15", &result), 1);
    std::vector<CRailwayVehicle *> vehicles = Items(train->GetVehicles());
    ASSERT_EQ(vehicles.size(), 3u);
    EXPECT_STREQ(vehicles[0]->GetCatalogTrain()->GetName(), "53_1");
    EXPECT_STREQ(vehicles[2]->GetCatalogTrain()->GetName(), "15");
    EXPECT_EQ(train->GetFirstLocomotive(), vehicles[0]);
    EXPECT_FLOAT_EQ(train->GetMaxSpeed(), graph.FindCatalogTrain("53_1")->GetTopSpeed());
    // A wagon put ahead of the locomotive does not change which vehicle counts as the first
    // locomotive.
    ASSERT_EQ(graph.AddVehicle(train, graph.FindCatalogTrain("12"), 0, &result), 1);
    EXPECT_EQ(train->GetFirstLocomotive(), vehicles[0]) << "a wagon in front";
    // 78 at the back is a second locomotive, but the first one still sets the top speed.
    ASSERT_EQ(graph.AddVehicle(train, graph.FindCatalogTrain("78"), 1, &result), 1);
    EXPECT_FLOAT_EQ(train->GetMaxSpeed(), graph.FindCatalogTrain("53_1")->GetTopSpeed()) << "the first one leads";
    // With 53_1 gone, 78 is the first locomotive. The remaining 12, 12, 15 and 78 give 80 + 80 +
    // 200 + 200 = 560.
    graph.RemoveVehicle(vehicles[0], &result);
    EXPECT_FLOAT_EQ(train->GetMaxSpeed(), graph.FindCatalogTrain("78")->GetTopSpeed());
    EXPECT_FLOAT_EQ(train->GetLength(), 80.0f + 80.0f + 200.0f + 200.0f);
    ExpectTrainsConsistent();
}

}  // namespace
