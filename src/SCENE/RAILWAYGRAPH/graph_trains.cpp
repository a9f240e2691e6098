// The trains of the railway: making and deleting them, coupling and uncoupling
// vehicles, and what the simulation asks of all of them.

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/free_id.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/track_units.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/train_walk.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"

#include <algorithm>
#include <climits>
#include <new>
#include <vector>

CTrain *CRailwayGraph::CreateTrain(CCatalogTrain *entry, int32_t id)
{
    // A null catalog entry makes no train and fills no result.
    if (!entry)
        return nullptr;
    CTrain *train = new (std::nothrow) CTrain(m_scene, entry, id);
    ASSERT(train);
    // An entry that yields no vehicles makes no train, and the empty train never reaches m_trains.
    if (train->GetVehicles()->num() == 0) {
        delete train;
        return nullptr;
    }
    // The train keeps its list node, so DeleteTrain removes it without a search.
    train->SetTrainNode(m_trains.add_tail(train));
    return train;
}

// Past the largest id, which a file may hold, counting on would wrap into negative ids.
int32_t CRailwayGraph::NextTrainId()
{
    // Only positive ids count. With held ids 3 and 7 the next is 8, and with none it is 1; only
    // when INT32_MAX is held does the search fall to LowestFreeId from 1.
    std::vector<int32_t> held;
    for (t_list_node<CTrain *> *node = FirstNode(&m_trains); node; node = node->next)
        if (node->item->GetId() > 0)
            held.push_back(node->item->GetId());
    if (held.empty())
        return 1;
    int32_t largest = *std::max_element(held.begin(), held.end());
    return largest < INT32_MAX ? largest + 1 : LowestFreeId(held, 1);
}

CTrain *CRailwayGraph::CreateTrainAt(const char *name, int32_t id, CBaseTrack *piece, t_graph_result *result)
{
    // An id of -1 asks for a fresh one. An id that is still -1 afterwards makes no train and
    // reports GRAPH_NO_TRAIN with the piece.
    if (id == -1)
        id = NextTrainId();
    CTrain *train = id == -1 ? nullptr : CreateTrain(FindCatalogTrain(name), id);
    if (!train) {
        SetResult(result, GRAPH_NO_TRAIN, piece, nullptr);
        return nullptr;
    }
    // The train's rear is put at distance 0 in direction -1. On a refusal the walk has already
    // filled the result, and the train is deleted so that no unplaced train stays in m_trains.
    if (!PlaceTrain(train, piece, 0.0f, -1, result)) {
        DeleteTrain(train);
        return nullptr;
    }
    return train;
}

void CRailwayGraph::DeleteTrain(CTrain *train)
{
    // The train must have come from CreateTrain, which stored this node.
    m_trains.delete_node(train->GetTrainNode());
    delete train;
}

CTrain *CRailwayGraph::FindTrain(int32_t id)
{
    for (t_list_node<CTrain *> *node = FirstNode(&m_trains); node; node = node->next)
        if (node->item->GetId() == id)
            return node->item;
    return nullptr;
}

// The stretch beyond the train's end is tested before the vehicle is made, so that a
// refused coupling makes no models or sounds.
int CRailwayGraph::AddVehicle(CTrain *train, CCatalogTrain *entry, int atBack, t_graph_result *result)
{
    // A missing entry and a full train (kMaxTrainVehicles) are both reported as GRAPH_NO_TRAIN.
    if (!entry || train->GetVehicles()->num() >= kMaxTrainVehicles) {
        SetResult(result, GRAPH_NO_TRAIN, train, nullptr);
        return 0;
    }
    // A train without intervals is off the track, so it couples without a walk and occupies
    // nothing.
    bool onTrack = train->GetIntervals()->num() > 0;
    CTrainWalk walk(train, result);
    // Coupling at the back walks from the rear edge by the new vehicle's length in thousandths.
    if (onTrack && !walk.Walk(TrainEdge(train, !atBack), FloatThousandths(entry->GetLength())))
        return 0;
    if (!(atBack ? train->AddVehicleBack(entry) : train->AddVehicleFront(entry))) {
        SetResult(result, GRAPH_NO_TRAIN, train, nullptr);
        return 0;
    }
    if (onTrack)
        OccupyStretches(train, walk.GetStretches(), !atBack);
    // The length grows only after the coupling succeeded.
    train->SetLength(train->GetLength() + entry->GetLength());
    return 1;
}

int CRailwayGraph::AddVehicleByName(CTrain *train, const char *name, t_graph_result *result)
{
    CCatalogTrain *entry = FindCatalogTrain(name);
    // Locomotives couple at the front and all other kinds at the back; a null entry passes 0 here,
    // but AddVehicle refuses it.
    return AddVehicle(train, entry, entry && entry->GetKind() != VEHICLE_LOCOMOTIVE, result);
}

int CRailwayGraph::RemoveVehicle(CRailwayVehicle *vehicle, t_graph_result *)
{
    CTrain *train = vehicle->GetTrain();
    // Whether the vehicle leads must be read before removal, because afterwards the first node
    // changes. A leading vehicle frees track at the front, any other at the rear.
    bool leading = FirstNode(train->GetVehicles())->item == vehicle;
    float length = vehicle->GetCatalogTrain()->GetLength();
    train->RemoveVehicle(vehicle);
    train->SetLength(train->GetLength() - length);
    ShrinkOccupation(train, FloatThousandths(length), leading);
    // Removing the last vehicle also deletes the train; the result is never used.
    if (train->GetVehicles()->num() == 0)
        DeleteTrain(train);
    return 1;
}

void CRailwayGraph::StopAllTrains()
{
    for (t_list_node<CTrain *> *node = FirstNode(&m_trains); node; node = node->next) {
        node->item->SetAcceleration(0.0f);
        node->item->SetSpeed(0.0f);
    }
}

void CRailwayGraph::SaveTrainSpeeds()
{
    for (t_list_node<CTrain *> *node = FirstNode(&m_trains); node; node = node->next)
        node->item->SaveSpeeds();
}

void CRailwayGraph::RestoreTrainSpeeds()
{
    for (t_list_node<CTrain *> *node = FirstNode(&m_trains); node; node = node->next)
        node->item->RestoreSpeeds();
}

CBaseTrack *CRailwayGraph::LeadingTrack(CTrain *train)
{
    CBaseTrack *piece;
    float distance;
    int direction;
    // A speed of zero counts as forward, so a standing train leads with its front.
    if (train->GetSpeed() >= 0.0f)
        train->GetFrontPosition(&piece, &distance, &direction);
    else
        train->GetRearPosition(&piece, &distance, &direction);
    return piece;
}

int CRailwayGraph::HeadOnMarker(CTrain *train, t_graph_result *result)
{
    CBaseTrack *piece = LeadingTrack(train);
    // Without a marker ahead the result is left untouched and 0 is returned.
    if (!piece || !piece->HasMarker())
        return 0;
    SetResult(result, GRAPH_MARKER_AHEAD, piece, train);
    return 1;
}

int CRailwayGraph::HeadOnBridge(CTrain *train)
{
    CBaseTrack *piece = LeadingTrack(train);
    return piece && piece->IsBridge();
}

int CRailwayGraph::HeadInTunnel(CTrain *train)
{
    CBaseTrack *piece = LeadingTrack(train);
    return piece && piece->IsTunnel();
}
