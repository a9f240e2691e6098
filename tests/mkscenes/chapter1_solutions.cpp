#include "chapter1_solutions.h"

// Each solution reads like its level's script: a click for every message, the button,
// train or point each step asks for, and the seconds of each watching step. The ids are
// the tutorial's own.

#include "GAME/L_CAMPAIGN/tutorial_ids.h"

#include <gtest/gtest.h>

namespace {

// The first move comes once the level runs; the next one a little after each move.
constexpr double kFirstMove = 1.0;
constexpr double kBetweenMoves = 1.0;
// A step that names a train or a point flies the camera there first (up to about ten
// seconds); the player clicks once the target shows.
constexpr double kTargetFlight = 11.0;

// Writes a solution move by move, each after the one before; a watching step's seconds
// and the flight to a named target pass before the next move.
class CSolutionWriter {
public:
    CSolutionWriter &Click(int messages = 1)
    {
        for (int i = 0; i < messages; ++i)
            Add(PlayerMove::kClickAnywhere, 0);
        return *this;
    }
    CSolutionWriter &Press(int32_t function) { return Add(PlayerMove::kPressFunction, function); }
    CSolutionWriter &Order(int32_t train) { return Watch(kTargetFlight).Add(PlayerMove::kOrderTrain, train); }
    CSolutionWriter &Switch(int32_t point) { return Watch(kTargetFlight).Add(PlayerMove::kSwitchPoint, point); }
    CSolutionWriter &Teleport(int32_t piece) { return Add(PlayerMove::kClickTeleport, piece); }
    CSolutionWriter &Watch(double seconds)
    {
        m_at += seconds;
        return *this;
    }
    t_solution Moves() const { return m_moves; }

private:
    CSolutionWriter &Add(PlayerMove move, int32_t id)
    {
        m_moves.push_back({m_at, move, id});
        m_at += kBetweenMoves;
        return *this;
    }

    t_solution m_moves;
    double m_at = kFirstMove;
};

// Level 1: nine messages on the camera, the train and the gate shown, "Go !", the train.
t_solution Level1()
{
    namespace ids = tutorial_level1;
    return CSolutionWriter().Click(11).Press(kGo).Order(ids::kWagonTrain).Watch(ids::kArrivalSeconds).Moves();
}

// Level 2: the first train goes on the set point; then the point is switched for the
// second.
t_solution Level2()
{
    namespace ids = tutorial_level2;
    return CSolutionWriter()
        .Click(3)
        .Press(kGo)
        .Order(ids::kFirstWagonTrain)
        .Watch(ids::kFirstArrivalSeconds)
        .Watch(ids::kGateWatchSeconds)
        .Switch(ids::kPoint)
        .Order(ids::kSecondWagonTrain)
        .Watch(ids::kSecondArrivalSeconds)
        .Moves();
}

// Level 3: the first train over the bridge of lifetime 1, the other two over the bridge
// of lifetime 2, each after its points.
t_solution Level3()
{
    namespace ids = tutorial_level3;
    return CSolutionWriter()
        .Click(3)
        .Press(kGo)
        .Order(ids::kFirstWagonTrain)
        .Watch(ids::kFirstArrivalSeconds)
        .Watch(ids::kBridgeFadeSeconds)
        .Switch(ids::kFirstPoint)
        .Switch(ids::kSecondPoint)
        .Order(ids::kSecondWagonTrain)
        .Watch(ids::kSecondArrivalSeconds)
        .Click()
        .Switch(ids::kThirdPoint)
        .Order(ids::kThirdWagonTrain)
        .Watch(ids::kThirdArrivalSeconds)
        .Moves();
}

// Level 4: a builder lays the hidden straight, a service train bounces off a point onto
// the stones, another is repulsed by the train to save; three builders lay the bridge,
// the hidden curve and the tunnel, each sent out by the depot's point; then the train.
t_solution Level4()
{
    namespace ids = tutorial_level4;
    return CSolutionWriter()
        .Click(4)
        .Press(kBuild)
        .Order(ids::kFirstServiceTrain)
        .Watch(ids::kTrackBuildSeconds)
        .Press(kGo)
        .Order(ids::kSecondServiceTrain)
        .Watch(ids::kBounceSeconds)
        .Watch(ids::kObstacleSeconds)
        .Order(ids::kThirdServiceTrain)
        .Watch(ids::kRepulseSeconds)
        .Watch(ids::kBangSeconds)
        .Switch(ids::kCyclePoint)
        .Switch(ids::kCyclePoint)
        .Press(kBuild)
        .Order(ids::kBridgeBuilder)
        .Watch(ids::kBridgeBuildSeconds)
        .Switch(ids::kTrackPoint)
        .Order(ids::kTrackBuilder)
        .Watch(ids::kSecondTrackBuildSeconds)
        .Switch(ids::kTunnelPoint)
        .Order(ids::kTunnelBuilder)
        .Watch(ids::kTunnelBuildSeconds)
        .Press(kGo)
        .Switch(ids::kFinalPoint)
        .Order(ids::kWagonTrain)
        .Watch(ids::kArrivalSeconds)
        .Moves();
}

// Level 5: three service trains clear the three barred pieces, the fourth is lost on a
// dead end; four points set for the train to save, then the train.
t_solution Level5()
{
    namespace ids = tutorial_level5;
    return CSolutionWriter()
        .Click(3)
        .Switch(ids::kFirstPoint)
        .Order(ids::kFirstKamikaze)
        .Watch(ids::kFirstWreckSeconds)
        .Switch(ids::kSecondPoint)
        .Order(ids::kSecondKamikaze)
        .Watch(ids::kSecondWreckSeconds)
        .Order(ids::kThirdKamikaze)
        .Watch(ids::kThirdWreckSeconds)
        .Switch(ids::kThirdPoint)
        .Order(ids::kFourthKamikaze)
        .Watch(ids::kMassiveSeconds)
        .Switch(ids::kFourthPoint)
        .Switch(ids::kFifthPoint)
        .Switch(ids::kSixthPoint)
        .Switch(ids::kSeventhPoint)
        .Order(ids::kWagonTrain)
        .Watch(ids::kArrivalSeconds)
        .Moves();
}

// Level 6: a look through the first teleport; three activators, each through its point,
// open the three pairs; the points set back, the train runs through all three.
t_solution Level6()
{
    namespace ids = tutorial_level6;
    return CSolutionWriter()
        .Click()
        .Teleport(ids::kFirstTeleport)
        .Press(kActivate)
        .Switch(ids::kFirstPoint)
        .Order(ids::kFirstActivator)
        .Watch(ids::kActivationSeconds)
        .Click()
        .Switch(ids::kSecondPoint)
        .Order(ids::kSecondActivator)
        .Watch(ids::kActivationSeconds)
        .Click()
        .Switch(ids::kThirdPoint)
        .Order(ids::kThirdActivator)
        .Watch(ids::kActivationSeconds)
        .Click()
        .Switch(ids::kFourthPoint)
        .Switch(ids::kFifthPoint)
        .Switch(ids::kSixthPoint)
        .Order(ids::kWagonTrain)
        .Watch(ids::kArrivalSeconds)
        .Moves();
}

}  // namespace

const t_solution &Chapter1Solution(int level)
{
    static const t_solution kSolutions[] = {Level1(), Level2(), Level3(), Level4(), Level5(), Level6()};
    constexpr int kLevels = static_cast<int>(sizeof kSolutions / sizeof kSolutions[0]);
    if (level < 1 || level > kLevels) {
        ADD_FAILURE() << "no chapter 1 level " << level;
        static const t_solution kNone;
        return kNone;
    }
    return kSolutions[level - 1];
}
