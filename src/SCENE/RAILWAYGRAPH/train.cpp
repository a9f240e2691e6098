/*
 * Keeps a train's owned vehicles front to back and its chain of occupied section intervals,
 * leading interval first, with the top speed re-derived from the first locomotive on each coupling
 * change. Leaving an interval hands it back to its section as a free interval that merges with its
 * free neighbours. End positions are asked of the interval's section, with the train's direction
 * choosing which edge is the front. Reserved junction pieces are held in a list; releasing clears
 * each piece's mark before the list is emptied. Destruction deletes the vehicles, then frees every
 * interval, then ends the reservations.
 */
#include "SCENE/RAILWAYGRAPH/train.h"

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/catalog_train.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/track_interval.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"

CTrain::CTrain(IRailwayScene *scene, const CCatalogTrain *entry, int32_t id)
    : m_trainNode(nullptr),
      m_length(0.0f),
      m_placements{},
      m_scene(scene),
      m_acceleration(0.0f),
      m_speed(0.0f),
      m_maxSpeed(0.0f),
      m_savedAcceleration(0.0f),
      m_savedSpeed(0.0f),
      m_running(1),
      m_behaviour(0),
      m_markerLatch(0),
      m_state(TRAIN_RUNNING),
      m_lastMarkerTrack(nullptr),
      m_bridgeLatch(0),
      m_tunnelLatch(0),
      m_id(id),
      m_gameRecord(nullptr),
      m_gameFlags{},
      m_contactFlags{}
{
    ASSERT(entry);
    // The length comes from the entry even when it makes no vehicle.
    m_length = entry->GetLength();
    AddVehicleFront(entry);
}

CTrain::~CTrain()
{
    // Each vehicle is unlinked before it is deleted, so the list never holds a deleted pointer.
    while (t_vehicle_node *node = FirstNode(&m_vehicles)) {
        CRailwayVehicle *vehicle = node->item;
        m_vehicles.delete_node(node);
        delete vehicle;
    }
    ResetPlacement();
    ReleaseReservations();
}

CRailwayVehicle *CTrain::NewVehicle(const CCatalogTrain *entry)
{
    return CRailwayVehicle::Create(m_scene, this, entry);
}

int CTrain::AddVehicleFront(const CCatalogTrain *entry)
{
    CRailwayVehicle *vehicle = NewVehicle(entry);
    if (!vehicle)
        return 0;
    // The vehicle keeps its list node, which RemoveVehicle unlinks without a search.
    vehicle->SetNode(m_vehicles.add_head(vehicle));
    UpdateMaxSpeed();
    return 1;
}

int CTrain::AddVehicleBack(const CCatalogTrain *entry)
{
    CRailwayVehicle *vehicle = NewVehicle(entry);
    if (!vehicle)
        return 0;
    vehicle->SetNode(m_vehicles.add_tail(vehicle));
    UpdateMaxSpeed();
    return 1;
}

void CTrain::RemoveVehicle(CRailwayVehicle *vehicle)
{
    ASSERT(vehicle && vehicle->GetTrain() == this);
    m_vehicles.delete_node(vehicle->GetNode());
    delete vehicle;
    UpdateMaxSpeed();
}

CRailwayVehicle *CTrain::GetFirstLocomotive()
{
    for (t_vehicle_node *node = FirstNode(&m_vehicles); node; node = node->next)
        if (node->item->IsLocomotive())
            return node->item;
    return nullptr;
}

// The first locomotive leads the train's speed even when wagons are coupled in
// front of it.
void CTrain::UpdateMaxSpeed()
{
    CRailwayVehicle *locomotive = GetFirstLocomotive();
    // The speed is the locomotive's catalogue top speed; a train of wagons only gets 0.
    m_maxSpeed = locomotive ? locomotive->GetCatalogTrain()->GetTopSpeed() : 0.0f;
}

void CTrain::ResetPlacement()
{
    // LeaveInterval removes the head node each round, so the loop ends once the chain is empty.
    while (t_list_node<t_section_interval *> *node = FirstNode(&m_occupied))
        LeaveInterval(node->item);
}

void CTrain::LeaveInterval(t_section_interval *interval)
{
    ASSERT(interval->train == this);
    m_occupied.delete_node(interval->trainNode);
    interval->trainNode = nullptr;
    interval->train = nullptr;
    // The interval is marked free before MergeFree so that it can join the free intervals beside
    // it.
    interval->isFree = 1;
    interval->MergeFree();
}

void CTrain::GetEndPosition(t_section_interval *interval, bool front, CBaseTrack **piece, float *distance,
                            int *direction)
{
    // An interval's direction is the train's direction of travel: its front lies at
    // the interval's end when that is +1.
    bool atEnd = (interval->direction == 1) == front;
    // FindPosition reads 1 as the start and anything else as the end. Example: the front of a +1
    // interval gives atEnd true, so 0, the end; the rear of the same interval gives 1, the start;
    // with -1 the two swap.
    interval->section->FindPosition(interval, atEnd ? 0 : 1, piece, distance, direction);
}

void CTrain::GetFrontPosition(CBaseTrack **piece, float *distance, int *direction)
{
    *piece = nullptr;
    // The front is taken from the head of the chain and the rear from its tail.
    if (t_list_node<t_section_interval *> *node = FirstNode(&m_occupied))
        GetEndPosition(node->item, true, piece, distance, direction);
}

void CTrain::GetRearPosition(CBaseTrack **piece, float *distance, int *direction)
{
    *piece = nullptr;
    if (t_list_node<t_section_interval *> *node = LastNode(&m_occupied))
        GetEndPosition(node->item, false, piece, distance, direction);
}

int CTrain::GetSaveState(int32_t *pieceId, float *distance, int32_t *direction)
{
    CBaseTrack *piece;
    int travel;
    GetFrontPosition(&piece, distance, &travel);
    if (!piece)
        return 0;
    *pieceId = piece->GetId();
    *direction = travel;
    return 1;
}

void CTrain::SaveSpeeds()
{
    m_savedAcceleration = m_acceleration;
    m_savedSpeed = m_speed;
}

void CTrain::RestoreSpeeds()
{
    m_acceleration = m_savedAcceleration;
    m_speed = m_savedSpeed;
}

void CTrain::SetMarkerLatch(int32_t latch, CBaseTrack *piece)
{
    m_markerLatch = latch;
    m_lastMarkerTrack = piece;
}

int32_t CTrain::GetGameFlag(int index) const
{
    // Both flag arrays are fixed-size; an index outside them is an assertion failure.
    ASSERT(index >= 0 && index < kTrainGameFlags);
    return m_gameFlags[index];
}

void CTrain::SetGameFlag(int index, int32_t value)
{
    ASSERT(index >= 0 && index < kTrainGameFlags);
    m_gameFlags[index] = value;
}

int32_t CTrain::GetContactFlag(int index) const
{
    ASSERT(index >= 0 && index < kTrainContactFlags);
    return m_contactFlags[index];
}

void CTrain::SetContactFlag(int index, int32_t value)
{
    ASSERT(index >= 0 && index < kTrainContactFlags);
    m_contactFlags[index] = value;
}

void CTrain::ReleaseReservations()
{
    m_reservedTracks.to_head();
    // The walk uses the list's cursor and is bounded by the count taken at the start; each piece's
    // mark is cleared before delete_all empties the list.
    for (int i = m_reservedTracks.num(); i > 0; --i) {
        m_reservedTracks.copy_item()->ClearReservation();
        m_reservedTracks.succ();
    }
    m_reservedTracks.delete_all();
}

void CTrain::ReleaseReservation(CBaseTrack *piece)
{
    for (t_list_node<CBaseTrack *> *node = FirstNode(&m_reservedTracks); node; node = node->next) {
        // Only the first matching node goes; a piece not in the list changes nothing.
        if (node->item == piece) {
            piece->ClearReservation();
            m_reservedTracks.delete_node(node);
            return;
        }
    }
}
