#pragma once

#include "COMMON/tglist.h"

#include <cstdint>

class CBaseTrack;
class CCamera;
class CCatalogTrain;
class CRailwayVehicle;
class IRailwayScene;
struct t_draw_entry;
struct t_section_interval;
struct t_train_record;  // the game's record of a train; the railway never looks inside

constexpr int kMaxTrainVehicles = 64;
// The flags the game keeps on a train.
constexpr int kTrainGameFlags = 3;
constexpr int kTrainContactFlags = 2;

// Behaviour flags of a train (0 for a new train; level play and the simulation
// editor set them).
constexpr int32_t kTrainObeysStops = 2;  // stops at an end of track, a junction set against it, a train ahead
constexpr int32_t kTrainSetsPoints = 4;  // sets the points ahead for its way

// What the simulation makes of a train (CRailwaySimulation).
enum : int32_t {
    TRAIN_RUNNING = 0,
    TRAIN_STOPPING = 1,       // once slow it stops for good
    TRAIN_STOPPING_TO_WAIT = 2,  // once slow it stops and waits
    TRAIN_REVERSING = 3,      // once slow it turns its direction of travel
    TRAIN_WAITING = 4,        // waits for the way ahead to clear
};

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
    // A train of one vehicle of the entry, with id `id`, running and at rest, on no
    // track and reserving nothing. An entry that makes no vehicle
    // (CRailwayVehicle::Create) leaves the train without vehicles; the graph does not
    // keep such a train.
    CTrain(IRailwayScene *scene, const CCatalogTrain *entry, int32_t id);
    // Deletes the vehicles, leaves the track (ResetPlacement) and ends every
    // reservation the train holds.
    ~CTrain();
    CTrain(const CTrain &) = delete;
    CTrain &operator=(const CTrain &) = delete;

    int32_t GetId() const { return m_id; }

    // Vehicles, front to back. Coupling answers 0, and changes nothing, when the
    // entry makes no vehicle. The top speed follows every change.
    TGList<CRailwayVehicle *> *GetVehicles() { return &m_vehicles; }
    int AddVehicleFront(const CCatalogTrain *entry);
    int AddVehicleBack(const CCatalogTrain *entry);
    // Unlinks the vehicle (the list's cursor stays) and deletes it.
    void RemoveVehicle(CRailwayVehicle *vehicle);
    // The first vehicle front to back that is a locomotive; none for wagons only.
    CRailwayVehicle *GetFirstLocomotive();

    // The length of the vehicles, which the graph keeps as it couples.
    float GetLength() const { return m_length; }
    void SetLength(float length) { m_length = length; }
    // The first locomotive's top speed; 0 without one.
    float GetMaxSpeed() const { return m_maxSpeed; }

    // The chain of section intervals the train occupies, leading interval first.
    TGList<t_section_interval *> *GetIntervals() { return &m_occupied; }
    // Every occupied interval becomes free and joins its free neighbours; the train
    // stands nowhere.
    void ResetPlacement();
    // The train leaves one interval of its chain, which becomes free and joins its
    // free neighbours.
    void LeaveInterval(t_section_interval *interval);
    // Where the front (rear) end stands: the piece, the distance from its end 0 and
    // the direction of travel along it; piece none on no track.
    void GetFrontPosition(CBaseTrack **piece, float *distance, int *direction);
    void GetRearPosition(CBaseTrack **piece, float *distance, int *direction);
    // The front position with the piece's id, as the railway file keeps it; 0 on no
    // track.
    int GetSaveState(int32_t *pieceId, float *distance, int32_t *direction);

    // Lays every vehicle's axles along the occupied chain, front to back, at the
    // entries' axle offsets; an axle beyond the chain's far end stands at that end.
    // 0 when the train occupies nothing.
    int PlaceVehicles(t_vehicle_placement *placements);
    t_vehicle_placement *GetPlacements() { return m_placements; }

    // Appends the vehicles the planes do not cull to the draw queue, each at the
    // level of detail its distance from the camera gives (the application's detail
    // level); the queue is left with at most kMaxDrawEntries - 1 entries.
    void Render(CCamera *camera, const float (*planes)[4], int planeCount, t_draw_entry *queue, int *queueCount);
    // Appends the animated part (model flag 0x1000) of each vehicle, turning and
    // bouncing with the time, drawn with the scene's vehicle part texture; the list
    // holds at most kMaxDrawEntries entries.
    void BuildRenderList(float time, t_draw_entry *list, int *count);

    // Motion, as the simulation sets it: distance units a second (a negative speed
    // runs towards the rear) and a second squared.
    float GetAcceleration() const { return m_acceleration; }
    void SetAcceleration(float acceleration) { m_acceleration = acceleration; }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    // Keeps (acceleration, speed) aside, and puts it back.
    void SaveSpeeds();
    void RestoreSpeeds();
    int32_t IsRunning() const { return m_running; }
    void SetRunning(int32_t running) { m_running = running; }
    int32_t GetState() const { return m_state; }
    void SetState(int32_t state) { m_state = state; }

    int32_t GetBehaviour() const { return m_behaviour; }
    void SetBehaviour(int32_t flags) { m_behaviour = flags; }

    // What the simulation last reported: the marker piece the leading end stood on,
    // and whether it was on a bridge or in a tunnel.
    int32_t GetMarkerLatch() const { return m_markerLatch; }
    CBaseTrack *GetLastMarkerTrack() const { return m_lastMarkerTrack; }
    void SetMarkerLatch(int32_t latch, CBaseTrack *piece);
    int32_t GetBridgeLatch() const { return m_bridgeLatch; }
    void SetBridgeLatch(int32_t latch) { m_bridgeLatch = latch; }
    int32_t GetTunnelLatch() const { return m_tunnelLatch; }
    void SetTunnelLatch(int32_t latch) { m_tunnelLatch = latch; }

    // The junction pieces the train holds reserved, in the order it reserved them.
    TGList<CBaseTrack *> *GetReservedTracks() { return &m_reservedTracks; }
    // Ends every reservation the train holds and empties its list.
    void ReleaseReservations();
    // Ends the reservation of that one piece, which leaves the list.
    void ReleaseReservation(CBaseTrack *piece);

    // What the game keeps on the train, all cleared at construction: its record (the
    // game's, not owned), three game flags and two contact flags. A flag index out of
    // range is an assertion failure.
    t_train_record *GetGameRecord() const { return m_gameRecord; }
    void SetGameRecord(t_train_record *record) { m_gameRecord = record; }
    int32_t GetGameFlag(int index) const;
    void SetGameFlag(int index, int32_t value);
    int32_t GetContactFlag(int index) const;
    void SetContactFlag(int index, int32_t value);

    // The graph's node of this train in its train list.
    TGList<CTrain *>::t_node *GetTrainNode() const { return m_trainNode; }
    void SetTrainNode(TGList<CTrain *>::t_node *node) { m_trainNode = node; }

private:
    // The vehicle of the entry, or none; the train's top speed follows.
    CRailwayVehicle *NewVehicle(const CCatalogTrain *entry);
    void UpdateMaxSpeed();
    // FindPosition of the interval's edge on the given side of the train.
    void GetEndPosition(t_section_interval *interval, bool front, CBaseTrack **piece, float *distance,
                        int *direction);

    TGList<CRailwayVehicle *> m_vehicles;            // owned
    TGList<t_section_interval *> m_occupied;         // the sections own the intervals
    TGList<CTrain *>::t_node *m_trainNode;           // in the graph's train list
    float m_length;                                  // of all vehicles
    t_vehicle_placement m_placements[kMaxTrainVehicles];
    IRailwayScene *m_scene;                          // makes the vehicles' models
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
    t_train_record *m_gameRecord;
    int32_t m_gameFlags[kTrainGameFlags];
    int32_t m_contactFlags[kTrainContactFlags];
};
