// The simulation panel: what activation and leaving tell the application and the game
// module, what a click or a button does to a train, and the points it switches.

#include "railway_panel_fixture.h"

#include "GAME/game_events.h"
#include "SCENE/RAILWAYGRAPH/graph_result.h"
#include "SCENE/scene.h"

#include <string>

namespace {

const char *const kHelpStopped = "By left clicking on a stationary train you make it move forward, right click to "
                                 "move it backwards. Left click on a moving train to stop it.";
const char *const kHelpRunning = "Left click on a moving train to stop it, right click to change its direction";

// Fixture that keeps the scene's first train in m_train; every test acts on that train, so SetUp
// aborts the test when TrainAt(0) finds none.
class SimulationPanelTest : public RailwayPanelTest {
protected:
    void SetUp() override
    {
        RailwayPanelTest::SetUp();
        m_train = TrainAt(0);
        ASSERT_TRUE(m_train);
    }
    // Each later expectation assumes the running mode, so a failed press of 6 ends the test here
    // instead of producing confusing follow-on failures.
    void Activate()
    {
        ASSERT_TRUE(Press(6));
        ASSERT_EQ(GetSimulationMode(), SIMULATION_MODE_RUNNING);
    }
    // The point of the loop: piece 1 at the origin, its straight way along +x.
    CBaseTrack *Point()
    {
        // Walks the graph's track list and returns the first track whose IsPoint is true, or null;
        // callers assert on the result before using it.
        for (t_list_node<CBaseTrack *> *node = FirstNode(Graph()->GetTracks()); node; node = node->next)
            if (node->item->IsPoint())
                return node->item;
        return nullptr;
    }
    // Writes the run flag, speed and state word straight onto the train, bypassing the panel, so
    // each case starts from a known train.
    void SetTrain(int running, float speed, int state)
    {
        m_train->SetRunning(running);
        m_train->SetSpeed(speed);
        m_train->SetState(state);
    }

    // Set once in SetUp and never reassigned by the tests.
    CTrain *m_train = nullptr;
};

TEST_F(SimulationPanelTest, ActivationRunsTheRailwayAndLeavingStopsEveryTrain)
{
    SetTrain(1, 2.0f, TRAIN_REVERSING);
    m_train->SetBehaviour(0);
    // Compared as a difference, so the test does not depend on how many restarts happened before
    // activation.
    const int restarts = m_host.simulationRestarts;
    Activate();
    EXPECT_EQ(m_host.simulationRestarts, restarts + 1);
    EXPECT_EQ(m_host.simulationRunning, 1);
    EXPECT_EQ(m_host.gameEvents, std::vector<int32_t>({9}));
    // Activation resets a train that was running in reverse: not running, state 0 and behaviour 6.
    EXPECT_EQ(m_train->IsRunning(), 0);
    EXPECT_EQ(m_train->GetState(), 0);
    EXPECT_EQ(m_train->GetBehaviour(), 6);
    EXPECT_EQ(Message(), kHelpStopped);

    // The train is set moving with a nonzero acceleration, so the close has run flag, speed and
    // acceleration to zero.
    SetTrain(1, 2.0f, TRAIN_RUNNING);
    m_train->SetAcceleration(0.5f);
    EXPECT_TRUE(Command(NOTIFY_CLOSE, 6));
    EXPECT_EQ(GetSimulationMode(), SIMULATION_MODE_INACTIVE);
    EXPECT_EQ(m_host.simulationRunning, 0);
    EXPECT_EQ(m_host.gameEvents, std::vector<int32_t>({9, 10}));
    EXPECT_EQ(m_train->IsRunning(), 0);
    EXPECT_EQ(m_train->GetSpeed(), 0.0f);
    EXPECT_EQ(m_train->GetAcceleration(), 0.0f);
    EXPECT_EQ(Message(), "");

    // Escape leaves the same way; the toolbar's quit that follows stops again.
    Activate();
    SetTrain(1, 2.0f, TRAIN_RUNNING);
    Input(INPUT_KEYDOWN, 1);
    EXPECT_EQ(GetSimulationMode(), SIMULATION_MODE_INACTIVE);
    EXPECT_EQ(m_host.simulationRunning, 0);
    // Only the last entry must be 10. The whole list is not compared because both the escape and
    // the quit that follows stop the trains.
    ASSERT_FALSE(m_host.gameEvents.empty());
    EXPECT_EQ(m_host.gameEvents.back(), 10);
    EXPECT_EQ(m_train->IsRunning(), 0);
    EXPECT_EQ(m_train->GetSpeed(), 0.0f);
}

TEST_F(SimulationPanelTest, AButtonOrAClickSetsTheRunFlagSpeedAndStateWord)
{
    // Speed always starts at 2.0 and acceleration at 0.5. An expected speed of 2.0 therefore means
    // the speed was left alone, and 0.0 means the train was stopped. For example, "right on a
    // running train" starts with running 1 and state 0 and ends with running 1, speed 2.0 and
    // state 3: only the state word changes.
    struct t_case {
        const char *name;
        int button;  // 1 left, 2 right on the train; 130 or 131 the panel's buttons
        int running;
        int state;
        int expectRunning;
        float expectSpeed;
        int expectState;
    } cases[] = {
        {"left on a running train stops it", 1, 1, 0, 1, 2.0f, 1},
        {"left again cancels the stop", 1, 1, 1, 1, 2.0f, 0},
        {"left on a reversing train stops it", 1, 1, 3, 1, 2.0f, 1},
        {"left on a stopped train starts it forward", 1, 0, 1, 1, 2.0f, 0},
        {"right on a running train reverses it", 2, 1, 0, 1, 2.0f, 3},
        {"right on a stopped train starts it backwards", 2, 0, 4, 1, -0.36f, 0},
        {"start all on a stopped train", 130, 0, 1, 1, 2.0f, 0},
        {"start all on a running train", 130, 1, 3, 1, 2.0f, 0},
        {"stop all on a running train", 131, 1, 3, 0, 0.0f, 0},
        {"stop all on a waiting train", 131, 0, 4, 0, 0.0f, 0},
    };
    Activate();
    for (const t_case &c : cases) {
        SCOPED_TRACE(c.name);
        SetTrain(c.running, 2.0f, c.state);
        m_train->SetAcceleration(0.5f);
        // Cleared per case, so each case's events are checked on their own.
        m_host.gameEvents.clear();
        // Buttons above 2 go through Press, which returns false for them. They post one game event
        // each (9 for 130, 10 for 131) and switch the help text. Clicks on the train post no
        // event.
        if (c.button > 2) {
            EXPECT_FALSE(Press(c.button));
            EXPECT_EQ(m_host.gameEvents, std::vector<int32_t>({c.button == 130 ? 9 : 10}));
            EXPECT_EQ(Message(), c.button == 130 ? kHelpRunning : kHelpStopped);
        } else {
            // The pointer has to be over the train for a click to reach it.
            PointAtVehicle(m_train);
            Click(c.button);
            EXPECT_TRUE(m_host.gameEvents.empty());
        }
        EXPECT_EQ(m_train->IsRunning(), c.expectRunning);
        EXPECT_FLOAT_EQ(m_train->GetSpeed(), c.expectSpeed);
        EXPECT_EQ(m_train->GetState(), c.expectState);
    }

    // Nothing reacts over the toolbar, with Ctrl, over the map, or once the panel is left.
    SetTrain(0, 0.0f, 0);
    PointAtVehicle(m_train);
    // Each flag is raised for one click only and then restored, so the next check sees the normal
    // host state.
    for (bool *condition : {&m_host.overToolbar, &m_host.ctrlDown}) {
        *condition = true;
        Click();
        *condition = false;
        EXPECT_EQ(m_train->IsRunning(), 0);
    }
    // With perspective false the click counts as over the map; it is restored straight after so
    // the close below is unaffected.
    m_host.perspective = false;
    Click();
    m_host.perspective = true;
    EXPECT_EQ(m_train->IsRunning(), 0) << "over the map";
    EXPECT_TRUE(Command(NOTIFY_CLOSE, 6));
    t_input_event press = {};
    press.type = INPUT_BUTTONDOWN;
    press.button = 1;
    // The handler is called directly with a raw left press after the close. On an active panel
    // this press would start the stopped train, as the case table shows.
    SimulationInputEvent(&press);
    EXPECT_EQ(m_train->IsRunning(), 0);
}

// A waiting train stopped by "stop all" (131), or by leaving and reactivating, must keep its run
// flag at 0 and its front in place through simulated time.
TEST_F(SimulationPanelTest, AStoppedWaitingTrainStaysUntilClicked)
{
    struct t_case {
        const char *name;
        bool leaveAndComeBack;  // else "Stop all trains"
    } cases[] = {{"stop all", false}, {"leave and activate again", true}};
    for (const t_case &c : cases) {
        SCOPED_TRACE(c.name);
        Activate();
        SetTrain(0, 0.0f, TRAIN_WAITING);
        if (c.leaveAndComeBack) {
            EXPECT_TRUE(Command(NOTIFY_CLOSE, 6));
            // Reapplied because the close itself rewrites the train's run flag and speed; the
            // waiting state must be in place before reactivation.
            SetTrain(0, 0.0f, TRAIN_WAITING);
            Activate();
        } else {
            EXPECT_FALSE(Press(131));
        }
        const t_position before = Front(m_train);
        // Twenty steps of 0.1 at times 0.1 to 2.0: two simulated seconds.
        for (int i = 1; i <= 20; ++i)
            m_host.scene->SimulateStep(0.1f * i, 0.1f);
        EXPECT_EQ(m_train->IsRunning(), 0);
        ExpectSamePosition(Front(m_train), before);
    }
}

TEST_F(SimulationPanelTest, AFreePointSwitchesAndAnOccupiedOneDoesNot)
{
    CBaseTrack *point = Point();
    ASSERT_TRUE(point);
    Activate();
    const int route = point->GetRoute();
    // (40, 0) lies on the point's straight way. Two clicks switch the route and then switch it
    // back.
    PointAt(40.0f, 0.0f);
    Click();
    EXPECT_NE(point->GetRoute(), route);
    Click();
    EXPECT_EQ(point->GetRoute(), route);

    // The train's front on the point, the rest of it behind on the loop.
    m_train->ResetPlacement();
    t_graph_result result;
    // PlaceTrain returns 1 on success; here the front stands 10 units into the point in direction
    // 1, which makes the point's section occupied.
    ASSERT_EQ(Graph()->PlaceTrain(m_train, point, 10.0f, 1, &result), 1);
    ASSERT_TRUE(point->IsSectionOccupied());
    // A refused switch must not add a message either.
    const size_t messages = m_host.messages.size();
    PointAt(70.0f, 0.0f);
    Click();
    EXPECT_EQ(point->GetRoute(), route);
    EXPECT_EQ(m_host.messages.size(), messages);
}

// The point's curved way (30 degrees of radius 261, to (130.5, -35)) leads onto the
// loop. A click on the loop's first piece beyond it, clear of the point's own bed,
// switches the point; one on the loop's next piece, or on the loop just before the
// point, does not.
TEST_F(SimulationPanelTest, AClickOnTheBranchBeyondThePointSwitchesIt)
{
    CBaseTrack *point = Point();
    ASSERT_TRUE(point);
    Activate();
    struct t_case {
        const char *where;
        float x, z;
        bool switches;
    } cases[] = {
        {"the loop where it leaves the point", 184.0f, -76.0f, true},
        {"the loop beyond the reach", 252.0f, -329.0f, false},
        {"the loop before the point", -67.0f, -9.0f, false},
    };
    for (const t_case &c : cases) {
        // Read on each pass, because a switching case changes the route that the next case starts
        // from.
        const int route = point->GetRoute();
        PointAt(c.x, c.z);
        Click();
        EXPECT_EQ(point->GetRoute() != route, c.switches) << c.where;
    }
}

TEST_F(SimulationPanelTest, ASemaphoreTogglesEvenUnderATrain)
{
    // A semaphore along +x from (-400, 200), two straight pieces after it, and a
    // locomotive whose rear stands 10 units onto the semaphore's far end.
    const float matrix[4][4] = {{1, 0, 0, -400}, {0, 1, 0, 10}, {0, 0, 1, 200}, {0, 0, 0, 1}};
    CBaseTrack *semaphore = Graph()->CreateTrackAt("semaphore_100", matrix, -1, 1);
    ASSERT_TRUE(semaphore);
    ASSERT_TRUE(semaphore->IsSemaphore());
    CBaseTrack *last = semaphore;
    for (int i = 0; i < 2; ++i) {
        // Each straight starts at the previous piece's end 1 and copies only its translation, so
        // it runs along +x too.
        const float *end = last->GetEnd(1)->position;
        const float next[4][4] = {{1, 0, 0, end[0]}, {0, 1, 0, end[1]}, {0, 0, 1, end[2]}, {0, 0, 0, 1}};
        last = Graph()->CreateTrackAt("6101", next, -1, 1);
        ASSERT_TRUE(last);
    }
    t_graph_result result;
    CTrain *standing = Graph()->CreateTrainAt("53_1", -1, semaphore->GetLinkedTrack(1), &result);
    ASSERT_TRUE(standing) << result.code;
    standing->ResetPlacement();
    const float semaphoreEnd = semaphore->GetEnd(1)->position[0];
    // The rear stands 10 units back from the semaphore's far end. For example, a locomotive 150
    // long gives a distance of 140 past that end; if the first straight is 100 long, the train is
    // placed 40 along the second.
    const float front = semaphoreEnd - 10.0f + standing->GetLength();
    CBaseTrack *frontPiece = semaphore->GetLinkedTrack(1);
    float distance = front - semaphoreEnd;
    if (distance > frontPiece->GetEnd(1)->position[0] - semaphoreEnd) {
        distance -= frontPiece->GetEnd(1)->position[0] - semaphoreEnd;
        frontPiece = last;
    }
    ASSERT_EQ(Graph()->PlaceTrain(standing, frontPiece, distance, 1, &result), 1) << result.code;
    ASSERT_TRUE(semaphore->IsSectionOccupied());

    Activate();
    const int off = semaphore->IsSignalOff();
    PointAt(-390.0f, 200.0f);
    Frame();
    // Frame refreshes picking. The assert makes sure the click lands on the semaphore and not on
    // the train, which would react instead.
    ASSERT_FALSE(m_host.scene->PickTrainAt(static_cast<float>(m_host.pointerX), static_cast<float>(m_host.pointerY)));
    Click();
    EXPECT_NE(semaphore->IsSignalOff(), off);
    Click();
    EXPECT_EQ(semaphore->IsSignalOff(), off);
    // Toggling the signal does not start the standing train.
    EXPECT_EQ(standing->IsRunning(), 0);
}

}  // namespace
