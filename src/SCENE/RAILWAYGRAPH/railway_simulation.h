#pragma once

#include <cstdint>

class CRailwayGraph;
class CTrain;
struct t_graph_result;

// The game events the simulation fills itself, besides the railway's result codes
// (graph_result.h). Operands in order.
enum : int32_t {
    GRAPH_SPEED_CHANGED = 103,     // train, old speed, new speed (floats)
    GRAPH_HARD_BRAKING = 104,      // train
    GRAPH_BRIDGE_OR_TUNNEL = 105,  // train
};

// Runs the trains of one railway graph in fixed steps: starts waiting trains, chooses
// each train's acceleration from what lies ahead, moves them, lets go of junctions
// they have reached, and tells the game what happened (game event 200, through the
// application's PostGraphEvent). Speeds are in distance units of 10 length units a
// second; the look-ahead distances in distance units.
class CRailwaySimulation {
public:
    static constexpr float kDefaultLookAheadMin = 5.0f;
    static constexpr float kDefaultLookAheadMax = 80.0f;
    static constexpr float kDefaultHardBraking = -10.0f;

    // The graph is not owned.
    explicit CRailwaySimulation(CRailwayGraph *graph);
    virtual ~CRailwaySimulation() = default;
    CRailwaySimulation(const CRailwaySimulation &) = delete;
    CRailwaySimulation &operator=(const CRailwaySimulation &) = delete;

    // One step of dt seconds at the game time for every train, in train-list order.
    virtual void Step(float time, float dt);
    // Lays every train's vehicles along its track and puts each vehicle's model there.
    virtual void PlaceTrains();

    virtual void SetLookAheadMin(float distance) { m_lookAheadMin = distance; }
    virtual float GetLookAheadMin() { return m_lookAheadMin; }
    virtual void SetLookAheadMax(float distance) { m_lookAheadMax = distance; }
    virtual float GetLookAheadMax() { return m_lookAheadMax; }
    virtual void SetHardBraking(float acceleration) { m_hardBraking = acceleration; }
    virtual float GetHardBraking() { return m_hardBraking; }

    // Sends the record to the running game module, if any.
    virtual void PostResult(t_graph_result *result);
    // Sets the train's acceleration, and its state when a train that obeys stops
    // (kTrainObeysStops) finds one within the look-ahead: an open end, stopping for
    // good (1); a junction set against it or another train, stopping to wait (2). A
    // train without the flag runs on. Braking hard posts event 104.
    virtual void ControlSpeed(CTrain *train, float lookAhead);
    // Lets go of every junction the train reserved and now stands on.
    virtual void ReleasePieces(CTrain *train);

private:
    // Step for one train.
    void StepTrain(CTrain *train, float time, float dt);
    // The reports after a move: markers, bridges and tunnels the leading end reached.
    void ReportArrivals(CTrain *train);
    // Posts the event {code, train} with the two floats (103) or none.
    void PostTrainEvent(int32_t code, CTrain *train, const float *first = nullptr, const float *second = nullptr);

    CRailwayGraph *m_graph;
    float m_lookAheadMin;
    float m_lookAheadMax;
    float m_hardBraking;
};
