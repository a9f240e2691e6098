/*
 * Drives every train of the graph one step at a time. A step frees reserved pieces, may restart a
 * waiting train, turns or ends reversing and stopping trains at crawl speed, moves the train, then
 * picks the next acceleration from a look-ahead that grows with speed. Changes reach the game as
 * t_graph_result records through PostResult. ControlSpeed's acceleration and state act only from
 * the next step, so the order of move, speed update, then control matters.
 */
#include "SCENE/RAILWAYGRAPH/railway_simulation.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/graph_result.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_application.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/track_units.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// At this speed or slower a stopping train stops and a reversing one turns.
constexpr float kCrawlSpeed = 0.36f;
// The acceleration of a train speeding up or slowing down normally.
constexpr float kNormalAcceleration = 1.5f;
// A train this close to its top speed holds it.
constexpr float kSpeedTolerance = 1.0f;
// A waiting train starts when this many look-ahead minimums are free.
constexpr float kStartLookAheads = 4.0f;

// Zeroes both speed and acceleration; callers set the state and running flag themselves.
void Halt(CTrain *train)
{
    train->SetAcceleration(0.0f);
    train->SetSpeed(0.0f);
}

}  // namespace

CRailwaySimulation::CRailwaySimulation(CRailwayGraph *graph)
    : m_graph(graph),
      m_lookAheadMin(kDefaultLookAheadMin),
      m_lookAheadMax(kDefaultLookAheadMax),
      m_hardBraking(kDefaultHardBraking)
{
}

void CRailwaySimulation::Step(float time, float dt)
{
    for (t_list_node<CTrain *> *node = FirstNode(m_graph->GetTrains()); node; node = node->next)
        StepTrain(node->item, time, dt);
}

// A train that has stopped for good or to wait is done for the step: it neither moves
// nor changes its speed again until it starts.
void CRailwaySimulation::StepTrain(CTrain *train, float time, float dt)
{
    // Runs before the restart check, so pieces are freed even for a stopped train.
    ReleasePieces(train);
    if (!train->IsRunning()) {
        float obstacle;
        t_graph_result result;
        // With the defaults, min(4 * 5, 80) = 20: a waiting train needs 20 units free to start. A
        // TRAIN_STOPPING train never passes this test and stays halted.
        float start = std::min(kStartLookAheads * m_lookAheadMin, m_lookAheadMax);
        if (train->GetState() != TRAIN_WAITING || !m_graph->LookAhead(train, start, &obstacle, &result)) {
            Halt(train);
            return;
        }
        train->SetState(TRAIN_RUNNING);
        train->SetRunning(1);
    }
    // Every vehicle gets the game time, even in a train without a locomotive, which then does not
    // move.
    for (t_list_node<CRailwayVehicle *> *node = FirstNode(train->GetVehicles()); node; node = node->next)
        node->item->SetReferenceValue(time);
    if (!train->GetFirstLocomotive())
        return;
    // A zero-length step halts the train instead of keeping its speed.
    if (dt == 0.0f) {
        Halt(train);
        return;
    }

    // a0 is the acceleration ControlSpeed chose last step, and it drives this step's speed change.
    float a0 = train->GetAcceleration();
    if (std::fabs(train->GetSpeed()) <= kCrawlSpeed) {
        switch (train->GetState()) {
        // At crawl speed a reversing train turns: acceleration and speed change sign, and the
        // reservations made for the old direction are let go.
        case TRAIN_REVERSING:
            train->SetState(TRAIN_RUNNING);
            a0 = -a0;
            train->SetAcceleration(a0);
            train->SetSpeed(-train->GetSpeed());
            train->ReleaseReservations();
            break;
        case TRAIN_STOPPING_TO_WAIT:
        case TRAIN_STOPPING:
            Halt(train);
            // A stop for good stays TRAIN_STOPPING, which the restart check never accepts; a stop
            // to wait becomes TRAIN_WAITING.
            train->SetState(train->GetState() == TRAIN_STOPPING ? TRAIN_STOPPING : TRAIN_WAITING);
            train->SetRunning(0);
            train->ReleaseReservations();
            return;
        default:
            break;
        }
    }

    float speed = train->GetSpeed();
    int direction = speed >= 0.0f ? 1 : -1;
    float distance = dt * std::fabs(speed);
    if (distance > 0.0f) {
        t_graph_result result;
        // The distance is converted to length units. Only a successful move reports arrivals; a
        // failed one posts the graph's own result instead.
        if (m_graph->MoveTrainBy(train, distance * kLengthUnitsPerDistanceUnit, direction, &result))
            ReportArrivals(train);
        else
            PostResult(&result);
        // The game may have turned the train back in answer to the report.
        speed = train->GetSpeed();
        direction = speed >= 0.0f ? 1 : -1;
    }

    // The magnitude of the sum: braking past zero bounces back to a small speed, which
    // the stop states end.
    float reached = std::fabs(speed) + dt * a0;
    // Example: speed -4, dt 0.5, a0 -10 gives reached 4 - 5 = -1, so the new speed is -1, still
    // backwards.
    float newSpeed = direction * std::fabs(reached);
    if (newSpeed != speed)
        PostTrainEvent(GRAPH_SPEED_CHANGED, train, &speed, &newSpeed);
    train->SetSpeed(newSpeed);

    float maxSpeed = train->GetMaxSpeed();
    // share is the fraction of top speed reached; without a top speed the look-ahead is the
    // minimum.
    float share = maxSpeed > 0.0f ? std::fabs(reached / maxSpeed) : 0.0f;
    // Example with the defaults: 10 of a top speed of 20 gives 5 + 75 * 0.5 = 42.5. A share above
    // 1 reaches past the maximum.
    ControlSpeed(train, m_lookAheadMin + (m_lookAheadMax - m_lookAheadMin) * share);

    float acceleration = train->GetAcceleration();
    if (acceleration != a0) {
        t_graph_result result;
        CRailwayGraph::SetResult(&result, GRAPH_ACCELERATION_CHANGED, &a0, &acceleration);
        result.operand[0].pointer = train;
        PostResult(&result);
    }
}

void CRailwaySimulation::ReportArrivals(CTrain *train)
{
    t_graph_result result;
    if (m_graph->HeadOnMarker(train, &result)) {
        CBaseTrack *piece = static_cast<CBaseTrack *>(result.operand[0].pointer);
        // A marker is posted once, on first arrival or when the head reaches a different marker
        // piece; leaving all markers clears the latch.
        if (!train->GetMarkerLatch() || piece != train->GetLastMarkerTrack())
            PostResult(&result);
        train->SetMarkerLatch(1, piece);
    } else {
        train->SetMarkerLatch(0, nullptr);
    }
    int onBridge = m_graph->HeadOnBridge(train);
    // Event 105 is posted only on the step the head enters a bridge or tunnel. Each has its own
    // latch.
    if (onBridge && !train->GetBridgeLatch())
        PostTrainEvent(GRAPH_BRIDGE_OR_TUNNEL, train);
    train->SetBridgeLatch(onBridge);
    int inTunnel = m_graph->HeadInTunnel(train);
    if (inTunnel && !train->GetTunnelLatch())
        PostTrainEvent(GRAPH_BRIDGE_OR_TUNNEL, train);
    train->SetTunnelLatch(inTunnel);
}

void CRailwaySimulation::ControlSpeed(CTrain *train, float lookAhead)
{
    float obstacle;
    t_graph_result result;
    bool free = m_graph->LookAhead(train, lookAhead, &obstacle, &result) != 0;
    // Only these three codes make a train stop; a train without kTrainObeysStops runs on as if
    // free. Other failures, such as a red signal, keep free false.
    if (!free && (result.code == GRAPH_NO_TRACK_AHEAD || result.code == GRAPH_JUNCTION_AGAINST ||
                  result.code == GRAPH_TRAIN_AHEAD)) {
        if (train->GetBehaviour() & kTrainObeysStops)
            train->SetState(result.code == GRAPH_NO_TRACK_AHEAD ? TRAIN_STOPPING : TRAIN_STOPPING_TO_WAIT);
        else
            free = true;
    }

    float speed = train->GetSpeed();
    float previous = train->GetAcceleration();
    float acceleration;
    int32_t state = train->GetState();
    // These states brake hard whatever lies ahead, including a state just set above.
    if (state == TRAIN_STOPPING || state == TRAIN_STOPPING_TO_WAIT || state == TRAIN_REVERSING) {
        acceleration = m_hardBraking;
    } else if (free) {
        // The signed speed: a train running backwards never holds a steady speed.
        float maxSpeed = train->GetMaxSpeed();
        // Example with a top speed of 20: 19.5 holds, 18 speeds up at 1.5 and 22 slows at 1.5.
        if (std::fabs(speed - maxSpeed) < kSpeedTolerance)
            acceleration = 0.0f;
        else
            acceleration = std::fabs(speed) <= maxSpeed ? kNormalAcceleration : -kNormalAcceleration;
    } else if (result.code == kRedSignalAhead && std::fabs(speed) <= kCrawlSpeed) {
        // Braking bounces off zero, so a train would creep on past the signal: it
        // stands until the signal clears.
        acceleration = 0.0f;
        if (speed != 0.0f) {
            float stopped = 0.0f;
            PostTrainEvent(GRAPH_SPEED_CHANGED, train, &speed, &stopped);
            train->SetSpeed(0.0f);
        }
    } else {
        // The stopping distance at normal braking: speed 10 gives 100 / 3 = 33.3. A nearer
        // obstacle calls for hard braking, otherwise normal braking.
        float brakingDistance = speed * speed / (2.0f * kNormalAcceleration);
        acceleration = brakingDistance > obstacle ? m_hardBraking : -kNormalAcceleration;
    }
    train->SetAcceleration(acceleration);
    // Posted only on the change into hard braking, not on each step it lasts.
    if (acceleration == m_hardBraking && previous != m_hardBraking)
        PostTrainEvent(GRAPH_HARD_BRAKING, train);
}

void CRailwaySimulation::ReleasePieces(CTrain *train)
{
    TGList<CBaseTrack *> *reserved = train->GetReservedTracks();
    // next is saved before delete_node, so the walk survives removing the current node. Only
    // pieces the train occupies lose their reservation.
    t_list_node<CBaseTrack *> *node = FirstNode(reserved);
    while (node) {
        t_list_node<CBaseTrack *> *next = node->next;
        if (node->item->IsOccupiedBy(train)) {
            node->item->ClearReservation();
            reserved->delete_node(node);
        }
        node = next;
    }
}

void CRailwaySimulation::PlaceTrains()
{
    for (t_list_node<CTrain *> *node = FirstNode(m_graph->GetTrains()); node; node = node->next) {
        CTrain *train = node->item;
        // Vehicles of a train whose placement fails stay where they were. Placements are read one
        // entry per vehicle, in list order.
        if (!train->PlaceVehicles(train->GetPlacements()))
            continue;
        int index = 0;
        for (t_list_node<CRailwayVehicle *> *vehicle = FirstNode(train->GetVehicles()); vehicle;
             vehicle = vehicle->next)
            vehicle->item->SetPlacement(train->GetPlacements()[index++]);
    }
}

void CRailwaySimulation::PostResult(t_graph_result *result)
{
    g_RailwayApp->PostGraphEvent(result);
}

void CRailwaySimulation::PostTrainEvent(int32_t code, CTrain *train, const float *first, const float *second)
{
    t_graph_result result;
    // Zeroing keeps the unused operands at zero, so events without speeds carry only the train.
    std::memset(&result, 0, sizeof(result));
    result.code = code;
    result.operand[0].pointer = train;
    if (first)
        result.operand[1].value = *first;
    if (second)
        result.operand[2].value = *second;
    PostResult(&result);
}
