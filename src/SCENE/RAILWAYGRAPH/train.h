#pragma once

#include "COMMON/tglist.h"

#include <cstdint>

class CBaseTrack;
class CCatalogTrain;
class CRailwayVehicle;
class IRailwayScene;
struct t_section_interval;

constexpr int kMaxTrainVehicles = 64;

// Behaviour flags of a train (0 for a new train; level play and the simulation
// editor set them).
constexpr int32_t kTrainObeysStops = 2;  // stops at an end of track, a junction set against it, a train ahead
constexpr int32_t kTrainSetsPoints = 4;  // sets the points ahead for its way

// Where one vehicle stands, written for every vehicle when the train is placed.
struct t_vehicle_placement {
    double frontAxle[3];
    double backAxle[3];
    float direction[3];  // unit, from the back axle to the front axle
    float spare;
};

// A chain of vehicles (front to back) standing on a chain of occupied track-section
// intervals (leading interval first). The railway graph creates, couples, moves and
// deletes trains; the simulation sets their speeds.
class CTrain {
public:
    // A train of the entry's vehicle type with id `id`: its length and top speed are
    // the entry's, it is running and at rest, and it occupies and reserves nothing.
    CTrain(IRailwayScene *scene, const CCatalogTrain *entry, int32_t id);
    // Clears the reservation of every junction piece the train holds. The train must
    // occupy no interval by then: the sections' intervals point at it.
    ~CTrain();
    CTrain(const CTrain &) = delete;
    CTrain &operator=(const CTrain &) = delete;

    int32_t GetId() const { return m_id; }

    int32_t GetBehaviour() const { return m_behaviour; }
    void SetBehaviour(int32_t flags) { m_behaviour = flags; }

    // The chain of section intervals the train occupies, leading interval first.
    TGList<t_section_interval *> *GetIntervals() { return &m_occupied; }

    // The junction pieces the train holds reserved, in the order it reserved them.
    TGList<CBaseTrack *> *GetReservedTracks() { return &m_reservedTracks; }
    // Ends every reservation the train holds and empties its list.
    void ReleaseReservations();

private:
    TGList<CRailwayVehicle *> m_vehicles;            // owned
    TGList<t_section_interval *> m_occupied;         // the sections own the intervals
    TGList<CTrain *>::t_node *m_trainNode;           // in the graph's train list
    float m_length;                                  // of all vehicles
    t_vehicle_placement m_placements[kMaxTrainVehicles];
    IRailwayScene *m_scene;                          // owns the vehicles' models
    float m_acceleration;
    float m_speed;                                   // negative runs towards the rear
    float m_maxSpeed;
    float m_savedAcceleration;
    float m_savedSpeed;
    int32_t m_running;
    int32_t m_behaviour;
    int32_t m_markerLatch;
    int32_t m_state;
    CBaseTrack *m_lastMarkerTrack;
    int32_t m_bridgeLatch;
    int32_t m_tunnelLatch;
    TGList<CBaseTrack *> m_reservedTracks;
    int32_t m_id;
};
