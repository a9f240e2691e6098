#include "SCENE/RAILWAYGRAPH/train.h"

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/catalog_train.h"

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
      m_state(0),
      m_lastMarkerTrack(nullptr),
      m_bridgeLatch(0),
      m_tunnelLatch(0),
      m_id(id)
{
    ASSERT(entry);
    m_length = entry->GetLength();
    m_maxSpeed = entry->GetTopSpeed();
}

CTrain::~CTrain()
{
    ReleaseReservations();
}

void CTrain::ReleaseReservations()
{
    m_reservedTracks.to_head();
    for (int i = m_reservedTracks.num(); i > 0; --i) {
        m_reservedTracks.copy_item()->ClearReservation();
        m_reservedTracks.succ();
    }
    m_reservedTracks.delete_all();
}
