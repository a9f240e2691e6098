// Trains on the track: placing, turning and moving them, and looking ahead.

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/train_walk.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Look-ahead distances are in distance units of 10 length units.
constexpr double kThousandthsPerDistanceUnit = 10000.0;

}  // namespace

// The stretch is tested with the train's own track counted as free, before the train
// leaves it, so that a refusal leaves the train where it stood; the walk is then made
// again over the track as it is without the train.
int CRailwayGraph::PlaceTrain(CTrain *train, CBaseTrack *piece, float distance, int direction, t_graph_result *result)
{
    int32_t length = static_cast<int32_t>(std::floor(train->GetLength())) * 1000;
    CTrainWalk test(train, result, kWalkOwnIntervalsFree);
    if (!test.Walk(PointBehind(piece, distance, direction), length))
        return 0;
    train->ResetPlacement();
    CTrainWalk walk(train, result);
    ASSERT(walk.Walk(PointBehind(piece, distance, direction), length));
    OccupyStretches(train, walk.GetStretches(), false);
    return 1;
}

int CRailwayGraph::TurnTrain(CTrain *train, t_graph_result *result)
{
    CBaseTrack *piece;
    float distance;
    int direction;
    train->GetRearPosition(&piece, &distance, &direction);
    if (!piece)
        return 1;
    return PlaceTrain(train, piece, distance, -direction, result);
}

int CRailwayGraph::MoveTrainBy(CTrain *train, double distance, int direction, t_graph_result *result)
{
    if (train->GetIntervals()->num() == 0)
        return 1;
    int32_t thousandths = static_cast<int32_t>(distance * 1000.0);
    bool forward = direction > 0;
    CTrainWalk walk(train, result);
    if (!walk.Walk(TrainEdge(train, forward), thousandths))
        return 0;
    OccupyStretches(train, walk.GetStretches(), forward);
    ShrinkOccupation(train, thousandths, !forward);
    return 1;
}

int CRailwayGraph::LookAhead(CTrain *train, float distance, float *obstacle, t_graph_result *result)
{
    std::memset(result, 0, sizeof(*result));
    *obstacle = 0.0f;
    if (train->GetIntervals()->num() == 0)
        return 1;
    double thousandths = std::fmin(distance * kThousandthsPerDistanceUnit, INT32_MAX);
    CTrainWalk walk(train, result, kWalkStopsAtRedSignal);
    int free = walk.Walk(TrainEdge(train, train->GetSpeed() >= 0.0f), static_cast<int32_t>(thousandths));
    *obstacle = static_cast<float>(walk.GetWalked() / kThousandthsPerDistanceUnit);
    return free;
}
