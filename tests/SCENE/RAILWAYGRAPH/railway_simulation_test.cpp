/*
 * Drives CRailwaySimulation one step at a time over track laid by the TrainTest fixture, and
 * checks trains' speeds, accelerations, states, positions and the graph events the inherited
 * `application` records. Each test lays expandable stretches or catalogue chains, places trains,
 * and then calls RunUntil. RunUntil steps the simulation by the fixed kStep and advances the
 * shared clock `time`, testing a condition after each step. Events filters the recorded events by
 * code, optionally from an index, so a test can look only at what came after a mark it took.
 * FrontOn returns -1 once the front has left the given piece, so a train that moved off that piece
 * fails the range checks made with it.
 */
#include "SCENE/RAILWAYGRAPH/railway_simulation.h"
#include "SCENE/RAILWAYGRAPH/train_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace {

// The length passed to every Step call; 75 steps make one unit of time, which is why the waits
// below run 75 steps.
constexpr float kStep = 1.0f / 75.0f;

class SimulationTest : public TrainTest {
protected:
    // Steps until the condition holds, at most `steps` times; whether it came to hold.
    bool RunUntil(const std::function<bool()> &condition, int steps)
    {
        // The condition is tested only after a step, so one that already holds still costs one
        // step; with `steps` of 0 nothing is stepped and the result is false.
        for (int i = 0; i < steps; ++i) {
            // Step receives the time at the start of the step, and the clock moves on only
            // afterwards.
            simulation.Step(time, kStep);
            time += kStep;
            if (condition())
                return true;
        }
        // Callers that pass a condition that is always false use this path to run exactly `steps`
        // steps.
        return false;
    }

    // The events of the code posted since `from`.
    std::vector<t_graph_result> Events(int32_t code, size_t from = 0)
    {
        std::vector<t_graph_result> found;
        // Starting at `from` lets a test count only the events posted after it stored
        // application.events.size() as a mark.
        for (size_t i = from; i < application.events.size(); ++i)
            if (application.events[i].code == code)
                found.push_back(application.events[i]);
        return found;
    }

    // How far the front stands along the piece, or -1 when it is on another.
    static float FrontOn(CTrain *train, CBaseTrack *piece)
    {
        CBaseTrack *front;
        float distance;
        int direction;
        train->GetFrontPosition(&front, &distance, &direction);
        // Only the piece and the distance are used; the direction that was read is dropped.
        return front == piece ? distance : -1.0f;
    }

    // An expandable piece of the length along +x from x.
    CBaseTrack *Stretch(float x, double length)
    {
        return Lay(m_expandable.get(), x, 0, 0.0, kTrackLevel, -1, 0, length);
    }

    // Built on the base fixture's `graph`, which the base class constructs before this member.
    CRailwaySimulation simulation{&graph};
    float time = 0.0f;
};

TEST_F(SimulationTest, AStoppingTrainRunsUpToItsTopSpeedAndStopsBeforeTheEnd)
{
    CBaseTrack *line = Stretch(0, 3000.0);
    // Placed at 300 on a 3000-long stretch, so 2700 units lie ahead for speeding up, cruising and
    // braking.
    CTrain *train = PlaceNew({"53_1", "12"}, line, 300.0f, 1);
    train->SetBehaviour(kTrainObeysStops);
    float top = train->GetMaxSpeed();
    float fastest = 0.0f;
    // At every step this keeps the highest speed seen and checks the graph against the train,
    // stopping once the train is no longer running.
    ASSERT_TRUE(RunUntil(
        [&] {
            fastest = std::max(fastest, train->GetSpeed());
            ExpectGraphConsistent({train});
            return !train->IsRunning();
        },
        5000));

    ASSERT_GE(application.events.size(), 2u);
    // The first event reports the train's acceleration, with operands 1 and 2 holding 0 and 1.5.
    EXPECT_EQ(application.events[0].code, GRAPH_ACCELERATION_CHANGED);
    EXPECT_EQ(application.events[0].operand[0].pointer, train);
    EXPECT_EQ(application.events[0].operand[1].value, 0.0f);
    EXPECT_EQ(application.events[0].operand[2].value, 1.5f);
    EXPECT_EQ(application.events[1].code, GRAPH_SPEED_CHANGED);
    EXPECT_NEAR(fastest, top, 1.0f) << "cruising";
    std::vector<t_graph_result> braking = Events(GRAPH_HARD_BRAKING);
    // Braking hard is reported exactly once over the whole run.
    ASSERT_EQ(braking.size(), 1u);
    EXPECT_EQ(braking[0].operand[0].pointer, train);
    EXPECT_TRUE(Events(GRAPH_NO_TRACK_AHEAD).empty()) << "it never ran into the end";

    // A train that has come to rest stays in TRAIN_STOPPING rather than going back to another
    // state.
    EXPECT_EQ(train->GetState(), TRAIN_STOPPING);
    EXPECT_EQ(train->GetSpeed(), 0.0f);
    EXPECT_EQ(train->GetAcceleration(), 0.0f);
    float stoppedAt = FrontOn(train, line);
    // It comes to rest in the last third of the stretch, before the far end at 3000.
    EXPECT_GT(stoppedAt, 2000.0f);
    EXPECT_LT(stoppedAt, 3000.0f);
    // It stays stopped.
    size_t events = application.events.size();
    // After 100 more steps, its position and the event count must be unchanged.
    RunUntil([] { return false; }, 100);
    EXPECT_EQ(FrontOn(train, line), stoppedAt);
    EXPECT_EQ(application.events.size(), events);
}

TEST_F(SimulationTest, ATrainThatIgnoresStopsRunsIntoTheEnd)
{
    CBaseTrack *line = Stretch(0, 1000.0);
    // No behaviour is set, so stops are not obeyed and the train keeps going until the track ends.
    CTrain *train = PlaceNew({"53_1"}, line, 200.0f, 1);
    ASSERT_TRUE(RunUntil([&] { return !Events(GRAPH_NO_TRACK_AHEAD).empty(); }, 3000));
    t_graph_result end = Events(GRAPH_NO_TRACK_AHEAD)[0];
    EXPECT_EQ(end.operand[0].pointer, train);
    // The second operand is the end of the section the stretch belongs to.
    EXPECT_EQ(end.operand[1].pointer, line->GetSection()->GetEndEnd());
    // It stops within 3 units of the end at 1000, since it is short of the end by less than one
    // step's run.
    EXPECT_NEAR(FrontOn(train, line), 1000.0f, 3.0f) << "short of the end by less than a step";
    EXPECT_EQ(train->GetState(), TRAIN_RUNNING);
}

// The game answers a report of a train ahead by turning the moving train back, as
// level play does when two trains meet.
class CTurningApplication : public CRecordingApplication {
public:
    // The event is recorded first; then, for a train-ahead report only, the speed of the train in
    // operand 1 is negated. Operand 0 is the train that stands ahead.
    void PostGraphEvent(const t_graph_result *result) override
    {
        CRecordingApplication::PostGraphEvent(result);
        if (result->code != GRAPH_TRAIN_AHEAD)
            return;
        CTrain *moving = static_cast<CTrain *>(result->operand[1].pointer);
        moving->SetSpeed(-moving->GetSpeed());
    }
};

TEST_F(SimulationTest, ATrainTurnedBackInAnswerToItsReportRunsBack)
{
    // Its constructor installs it as the application, so this test's events arrive in game.events
    // rather than in application.events.
    CTurningApplication game;
    CBaseTrack *line = Stretch(0, 3000.0);
    CTrain *standing = PlaceNew({"53_1"}, line, 1200.0f, 1);
    CTrain *moving = PlaceNew({"53_1"}, line, 300.0f, 1);
    // No behaviour is set, so the train only keeps the speed of 10 it was given.
    moving->SetSpeed(10.0f);
    auto ahead = [&] {
        return std::find_if(game.events.begin(), game.events.end(),
                            [](const t_graph_result &event) { return event.code == GRAPH_TRAIN_AHEAD; });
    };
    ASSERT_TRUE(RunUntil([&] { return ahead() != game.events.end(); }, 3000));
    EXPECT_EQ(ahead()->operand[0].pointer, standing);
    // The speed is negative right after the step that posted the report, so that step does not
    // overwrite the speed the game set.
    EXPECT_LT(moving->GetSpeed(), 0.0f) << "the step keeps the game's turn";
    float front = FrontOn(moving, line);
    // One unit of time later the train is still going backwards, and its front is more than 50
    // units behind where it was.
    RunUntil([] { return false; }, 75);
    EXPECT_LT(moving->GetSpeed(), 0.0f);
    EXPECT_LT(FrontOn(moving, line), front - 50.0f) << "it runs back from the other train";
}

// A semaphore showing stop between two long stretches.
TEST_F(SimulationTest, ARedSignalHoldsATrainBeforeItUntilItClears)
{
    CBaseTrack *approach = Stretch(0, 2000.0);
    // The semaphore is joined to end 1 of the approach, and `beyond` is joined to end 1 of the
    // semaphore, so the line runs on past the signal.
    CBaseTrack *semaphore = LayOn("semaphore_100", approach, 1);
    CBaseTrack *beyond = LayOn("expand", semaphore, 1);
    // One toggle brings the semaphore into the state the next line asserts.
    graph.ToggleTrack(semaphore);
    ASSERT_TRUE(semaphore->IsSignalOff());
    (void)beyond;
    CTrain *train = PlaceNew({"53_1", "12"}, approach, 400.0f, 1);
    train->SetBehaviour(kTrainObeysStops);
    auto onSignal = [&] { return semaphore->IsOccupiedBy(train) != 0; };
    float previous = -1.0f;
    int still = 0;
    // At every step the train must stay off the semaphore and stay in TRAIN_RUNNING. The loop
    // counts the steps in a row in which the front has not moved, and ends after 151 such steps,
    // about two units of time.
    RunUntil(
        [&] {
            EXPECT_FALSE(onSignal());
            EXPECT_EQ(train->GetState(), TRAIN_RUNNING);
            float at = FrontOn(train, approach);
            still = at == previous ? still + 1 : 0;
            previous = at;
            return still > 150;
        },
        6000);
    ASSERT_GT(still, 150) << "it came to stand";
    EXPECT_EQ(train->GetSpeed(), 0.0f);
    EXPECT_EQ(train->GetAcceleration(), 0.0f);
    // It stands within 80 units short of the approach's end at 2000.
    EXPECT_GT(previous, 2000.0f - 80.0f) << "a few units before the signal";
    EXPECT_LE(previous, 2000.0f);
    // It is held while still running, unlike a train that stops and switches to TRAIN_STOPPING.
    EXPECT_TRUE(train->IsRunning());

    // Toggling again lets it onto the semaphore piece within 1000 steps.
    graph.ToggleTrack(semaphore);
    EXPECT_TRUE(RunUntil(onSignal, 1000)) << "green: it runs on";
}

TEST_F(SimulationTest, AWaitingTrainStartsOnceTheWayIsFree)
{
    CBaseTrack *line = Stretch(0, 1000.0);
    CTrain *blocker = PlaceNew({"53_1"}, line, 500.0f, 1, 1);
    CTrain *train = PlaceNew({"53_1"}, line, 250.0f, 1, 2);
    train->SetState(TRAIN_WAITING);
    // Both trains are taken out of running, so only the waiting train's own check can restart it.
    train->SetRunning(0);
    blocker->SetRunning(0);  // state 0: it stays where it is
    // 105 ahead of the waiting train's front, the blocker's rear: 20 (distance units)
    // of look-ahead are not free.
    RunUntil([] { return false; }, 10);
    EXPECT_FALSE(train->IsRunning());
    EXPECT_EQ(train->GetState(), TRAIN_WAITING);
    EXPECT_EQ(train->GetSpeed(), 0.0f);
    // After ten steps it has not moved from 250.
    EXPECT_NEAR(FrontOn(train, line), 250.0f, 1e-3);

    t_graph_result result;
    // The blocker is moved directly through the graph, 200 further along, and the call reports
    // success with 1.
    ASSERT_EQ(graph.MoveTrainBy(blocker, 200.0, 1, &result), 1);
    // A single step is enough for the waiting train to see the free way and start.
    RunUntil([] { return false; }, 1);
    EXPECT_TRUE(train->IsRunning());
    EXPECT_EQ(train->GetState(), TRAIN_RUNNING);
}

TEST_F(SimulationTest, AReversingTrainTurnsOnlyOnceSlow)
{
    CBaseTrack *line = Stretch(0, 3000.0);
    CTrain *train = PlaceNew({"53_1"}, line, 1500.0f, 1);
    // It moves forwards at 5 while still speeding up, and is then told to reverse.
    train->SetSpeed(5.0f);
    train->SetAcceleration(1.5f);
    train->SetState(TRAIN_REVERSING);
    RunUntil([] { return false; }, 1);
    // The first step replaces its acceleration with the simulation's hard braking.
    EXPECT_EQ(train->GetAcceleration(), simulation.GetHardBraking()) << "it brakes first";
    // It is still above 0.36 after that step, so it does not turn straight away.
    EXPECT_GT(train->GetSpeed(), 0.36f);
    // Within 500 steps the speed goes below zero.
    ASSERT_TRUE(RunUntil([&] { return train->GetSpeed() < 0.0f; }, 500));
    EXPECT_EQ(train->GetState(), TRAIN_RUNNING);
    // The bound is about -0.36 - 0.133 = -0.493. The turn therefore came at a low speed, with at
    // most a small backward speed added since.
    EXPECT_GT(train->GetSpeed(), -0.36f - 10.0f * kStep - 1e-4f);
    // Its acceleration turned with it: it speeds up backwards.
    float speed = train->GetSpeed();
    RunUntil([] { return false; }, 30);
    EXPECT_LT(train->GetSpeed(), speed);
}

TEST_F(SimulationTest, NoEventsWithoutChangeAndAStepOfZeroStopsTrainsWithALocomotive)
{
    CBaseTrack *line = Stretch(0, 3000.0);
    // The first train has a locomotive and runs at its top speed with no acceleration; the second
    // train is made of wagons only and is given a speed of 3.
    CTrain *train = PlaceNew({"53_1"}, line, 500.0f, 1, 1);
    CTrain *wagons = PlaceNew({"12"}, line, 1500.0f, 1, 2);
    wagons->SetSpeed(3.0f);
    train->SetSpeed(train->GetMaxSpeed());
    train->SetAcceleration(0.0f);
    size_t events = application.events.size();
    RunUntil([] { return false; }, 5);
    // Only the events posted after the mark taken before the run are counted.
    EXPECT_TRUE(Events(GRAPH_SPEED_CHANGED, events).empty());
    EXPECT_TRUE(Events(GRAPH_ACCELERATION_CHANGED, events).empty());
    EXPECT_EQ(wagons->GetSpeed(), 3.0f) << "a train without locomotive is left alone";
    // The wagon train has a speed of 3, yet its front has not moved.
    EXPECT_NEAR(FrontOn(wagons, line), 1500.0f, 1e-3);

    // A zero-length step brings the locomotive train's speed and acceleration to 0, while the
    // wagon train keeps its speed.
    simulation.Step(time, 0.0f);
    EXPECT_EQ(train->GetSpeed(), 0.0f);
    EXPECT_EQ(train->GetAcceleration(), 0.0f);
    EXPECT_EQ(wagons->GetSpeed(), 3.0f);
}

// Level play stops every train for a while and lets them run on as they were.
TEST_F(SimulationTest, SpeedsAreStoppedKeptAndPutBack)
{
    CBaseTrack *line = Stretch(0, 3000.0);
    CTrain *first = PlaceNew({"53_1"}, line, 500.0f, 1, 1);
    CTrain *second = PlaceNew({"53_1"}, line, 1500.0f, 1, 2);
    first->SetSpeed(4.0f);
    first->SetAcceleration(1.5f);
    second->SetSpeed(-2.0f);
    // Speeds are saved before every train is stopped.
    graph.SaveTrainSpeeds();
    graph.StopAllTrains();
    for (CTrain *train : {first, second}) {
        EXPECT_EQ(train->GetSpeed(), 0.0f);
        EXPECT_EQ(train->GetAcceleration(), 0.0f);
    }
    // Restoring brings back both speed and acceleration, including a negative speed.
    graph.RestoreTrainSpeeds();
    EXPECT_EQ(first->GetSpeed(), 4.0f);
    EXPECT_EQ(first->GetAcceleration(), 1.5f);
    EXPECT_EQ(second->GetSpeed(), -2.0f);
}

// A line of straights with markers on pieces 2, 3 (next to each other) and 6, then a
// bridge and a tunnel.
TEST_F(SimulationTest, EachMarkerPieceBridgeAndTunnelIsReportedOnceAsTheTrainReachesIt)
{
    // Nine straights (0–8), a bridge (9), a straight (10), a tunnel (11) and two straights (12,
    // 13), fourteen pieces in all.
    std::vector<t_chain_link> links(9, {"6101", -1});
    links.push_back({"bridge", -1});
    links.push_back({"6101", -1});
    links.push_back({"tunnel", -1});
    links.push_back({"6101", -1});
    links.push_back({"6101", -1});
    std::vector<CBaseTrack *> pieces = LayChain(links);
    for (int marked : {2, 3, 6})
        graph.UpdateTrackMarker(pieces[marked], 10);
    CTrain *train = PlaceNew({"53_1"}, pieces[1], 80.0f, 1);
    // It runs until the front is more than 10 units into piece 12, past both the bridge and the
    // tunnel.
    ASSERT_TRUE(RunUntil([&] { return FrontOn(train, pieces[12]) > 10.0f; }, 3000));

    std::vector<t_graph_result> markers = Events(GRAPH_MARKER_AHEAD);
    ASSERT_EQ(markers.size(), 3u);
    for (size_t i = 0; i < markers.size(); ++i) {
        // The markers arrive in track order: index 0 is piece 2, index 1 is piece 3, and index 2
        // is piece 6.
        EXPECT_EQ(markers[i].operand[0].pointer, pieces[i == 2 ? 6 : 2 + i]);
        EXPECT_EQ(markers[i].operand[1].pointer, train);
    }
    std::vector<t_graph_result> structures = Events(GRAPH_BRIDGE_OR_TUNNEL);
    // Exactly two structure events are expected, and only the first one's train operand is
    // checked.
    ASSERT_EQ(structures.size(), 2u);
    EXPECT_EQ(structures[0].operand[0].pointer, train);
}

// Junctions ahead are reserved for a train that looks ahead onto them, and let go once
// it stands on them.
TEST_F(SimulationTest, AJunctionAheadIsReservedAndLetGoOnceReached)
{
    std::vector<CBaseTrack *> pieces = LayChain({{"6101", -1}, {"6101", -1}, {"6171", -1}, {"6101", -1}, {"6101", -1}});
    CTrain *train = PlaceNew({"53_1"}, pieces[1], 80.0f, 1);
    // The train obeys stops and sets points, which is what makes it reserve the junction ahead.
    train->SetBehaviour(kTrainObeysStops | kTrainSetsPoints);
    ASSERT_TRUE(RunUntil([&] { return !Events(GRAPH_JUNCTION_RESERVED_FOR_TRAIN).empty(); }, 200));
    t_graph_result reserved = Events(GRAPH_JUNCTION_RESERVED_FOR_TRAIN)[0];
    // The reserved piece is the third one in the chain, and the train holds exactly one
    // reservation.
    EXPECT_EQ(reserved.operand[0].pointer, pieces[2]);
    EXPECT_EQ(reserved.operand[1].pointer, train);
    EXPECT_EQ(train->GetReservedTracks()->num(), 1);
    ASSERT_TRUE(RunUntil([&] { return pieces[2]->IsOccupiedBy(train) != 0; }, 500));
    // One more step after it reaches the junction, its reservation list is empty and the piece
    // names no reserving train.
    RunUntil([] { return false; }, 1);
    EXPECT_EQ(train->GetReservedTracks()->num(), 0);
    CTrain *holder;
    EXPECT_FALSE(pieces[2]->GetReservingTrain(&holder));
}

}  // namespace
