#include "SCENE/RAILWAYGRAPH/railway_graph.h"

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/bridge_track.h"
#include "SCENE/RAILWAYGRAPH/expandable_track.h"
#include "SCENE/RAILWAYGRAPH/free_id.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/tunnel_track.h"

#include <climits>
#include <cstring>
#include <initializer_list>
#include <new>
#include <vector>

namespace {

// New pieces are built where their catalogue entry puts them, then placed.
const float kOrigin[3] = {0.0f, 0.0f, 0.0f};

// The entry of the list named exactly so, or none.
template <typename TEntry>
TEntry *FindByName(TGList<TEntry *> &list, const char *name)
{
    TEntry *found = nullptr;
    list.push_state();
    list.to_head();
    for (int i = list.num(); i > 0 && !found; --i) {
        TEntry *entry = list.copy_item();
        list.succ();
        if (std::strcmp(entry->GetName(), name) == 0)
            found = entry;
    }
    list.pop_state();
    return found;
}

template <typename TEntry>
void DeleteEntries(TGList<TEntry *> &list)
{
    list.to_head();
    for (int i = list.num(); i > 0; --i) {
        delete list.copy_item();
        list.succ();
    }
    list.delete_all();
}

}  // namespace

CRailwayGraph::CRailwayGraph(IRailwayScene *scene) : m_scene(scene), m_highestId(0)
{
}

CRailwayGraph::~CRailwayGraph()
{
    Clear();
    for (TGList<CCatalogTrack *> &list : m_trackCatalog)
        DeleteEntries(list);
    DeleteEntries(m_locomotives);
    DeleteEntries(m_wagons);
}

TGList<CCatalogTrack *> *CRailwayGraph::GetCatalogList(int kind)
{
    if (kind < 0 || kind >= TRACK_KIND_COUNT)
        return nullptr;
    return &m_trackCatalog[kind];
}

CCatalogTrack *CRailwayGraph::FindCatalogTrack(const char *name)
{
    for (TGList<CCatalogTrack *> &list : m_trackCatalog) {
        if (CCatalogTrack *entry = FindByName(list, name))
            return entry;
    }
    return nullptr;
}

CCatalogTrain *CRailwayGraph::FindCatalogTrain(const char *name)
{
    if (CCatalogTrain *entry = FindByName(m_locomotives, name))
        return entry;
    return FindByName(m_wagons, name);
}

t_graph_result *CRailwayGraph::SetResult(t_graph_result *result, int32_t code, void *a, void *b)
{
    std::memset(result, 0, sizeof(*result));
    t_graph_operand *operand = result->operand;
    switch (code) {
    case GRAPH_NO_TRACK_AHEAD:
    case GRAPH_TRACK_OCCUPIED:
    case GRAPH_JUNCTION_RESERVED:
    case GRAPH_TRACK_OVERLAP:
    case GRAPH_JUNCTION_RESERVED_FOR_TRAIN:
    case GRAPH_JUNCTION_SWITCHED:
    case GRAPH_MARKER_AHEAD:
        operand[0].pointer = a;
        operand[1].pointer = b;
        break;
    case GRAPH_JUNCTION_AGAINST:
    case GRAPH_GROUND_CLEARANCE:
    case GRAPH_NO_TRAIN:
        operand[0].pointer = a;
        break;
    case GRAPH_TRAIN_AHEAD:
    case GRAPH_TRAIN_AHEAD_EXTENDING:
        operand[0].pointer = b;
        operand[1].pointer = a;
        break;
    case GRAPH_UNUSED_6:
    case GRAPH_UNUSED_10:
        break;
    case GRAPH_ACCELERATION_CHANGED:
        operand[1].value = a ? *static_cast<const float *>(a) : 0.0f;
        operand[2].value = b ? *static_cast<const float *>(b) : 0.0f;
        break;
    default:
        ASSERT(!"a result code of the table");
    }
    result->code = code;
    return result;
}

// Trains go first: a piece under a train refuses to be removed.
void CRailwayGraph::Clear()
{
    m_highestId = 0;
    while (t_list_node<CTrain *> *node = FirstNode(&m_trains))
        DeleteTrain(node->item);
    // One pass: every section goes, so none is split on the way. The pieces give their
    // models and markers back in the order piece-by-piece removal did; the bridge list
    // goes first, so that no piece searches it.
    m_bridges.delete_all();
    while (t_list_node<CBaseTrack *> *node = FirstNode(&m_tracks)) {
        CBaseTrack *piece = node->item;
        DetachKind(piece);
        DetachMarker(piece);
        m_tracks.delete_node(node);
        delete piece;
    }
    DeleteEntries(m_sections);
    DeleteEntries(m_removed);
    for (TGList<CBaseTrack *> *list : {&m_points, &m_semaphores, &m_bridges, &m_tunnels, &m_openTracks, &m_markers})
        list->delete_all();
}

CBaseTrack *CRailwayGraph::FindTrack(int32_t id)
{
    CBaseTrack *found = nullptr;
    m_tracks.push_state();
    m_tracks.to_head();
    for (int i = m_tracks.num(); i > 0 && !found; --i) {
        CBaseTrack *piece = m_tracks.copy_item();
        m_tracks.succ();
        if (piece->GetId() == id)
            found = piece;
    }
    m_tracks.pop_state();
    return found;
}

// The counter is compared unsigned, so an id below -1 would push it towards 2^32
// and make later automatic ids negative.
int32_t CRailwayGraph::TakeTrackId(int32_t id)
{
    ASSERT(id >= -1);
    if (id == -1 && m_highestId >= static_cast<uint32_t>(INT32_MAX))
        return LowestFreeTrackId();
    if (id == -1)
        return static_cast<int32_t>(++m_highestId);
    uint32_t next = static_cast<uint32_t>(id) + 1u;
    if (next > m_highestId)
        m_highestId = next;
    return id;
}

// Once the counter has reached the largest id (a file may hold any ids), counting on
// would wrap into negative ids that no file takes back.
int32_t CRailwayGraph::LowestFreeTrackId()
{
    std::vector<int32_t> held;
    for (t_list_node<CBaseTrack *> *node = FirstNode(&m_tracks); node; node = node->next)
        if (node->item->GetId() >= 0)
            held.push_back(node->item->GetId());
    return LowestFreeId(held, 0);
}

CBaseTrack *CRailwayGraph::NewTrack(CCatalogTrack *entry, int32_t id)
{
    CBaseTrack *piece;
    switch (entry->GetKind()) {
    case TRACK_BRIDGE_STRAIGHT:
        piece = new (std::nothrow) CBridgeTrack(entry, id, kOrigin);
        break;
    case TRACK_TUNNEL_STRAIGHT:
        piece = new (std::nothrow) CTunnelTrack(entry, id, kOrigin);
        break;
    case TRACK_EXPANDABLE:
        piece = new (std::nothrow) CExpandableTrack(entry, id, kOrigin);
        break;
    default:
        piece = new (std::nothrow) CBaseTrack(entry, id, kOrigin);
    }
    ASSERT(piece);
    return piece;
}

CTrackSection *CRailwayGraph::NewSection()
{
    CTrackSection *section = new (std::nothrow) CTrackSection;
    ASSERT(section);
    m_sections.add_tail(section);
    return section;
}

// Sections do not keep their node in the list: the list is searched.
void CRailwayGraph::DeleteSection(CTrackSection *section)
{
    for (t_list_node<CTrackSection *> *node = FirstNode(&m_sections); node; node = node->next) {
        if (node->item == section) {
            m_sections.delete_node(node);
            break;
        }
    }
    delete section;
}

// Laying a piece onto its neighbour moves it after it was built, so it is rebuilt
// where it ended up.
CBaseTrack *CRailwayGraph::CreateTrack(CCatalogTrack *entry, int32_t id, const float position[3],
                                       const float direction[3], const float side[3], int32_t markerType,
                                       int connect, double length)
{
    if (!entry)
        return nullptr;
    int32_t taken = TakeTrackId(id);
    if (taken == -1)
        return nullptr;
    CBaseTrack *piece = NewTrack(entry, taken);
    piece->SetMark1(m_tracks.add_tail(piece));
    piece->SetMark2(m_openTracks.add_tail(piece));
    piece->PlaceEndZero(position, direction, side);
    CTrackSection *section = NewSection();
    AttachKind(piece, length);
    UpdateTrackMarker(piece, markerType);
    section->AddTrack(piece);
    if (connect) {
        ConnectNearestEnd(piece, 0);
        RebuildSections(piece);
        Refresh(piece);
    }
    AutoConnect(piece);
    return piece;
}

CBaseTrack *CRailwayGraph::CreateTrackAt(const char *name, const float matrix[4][4], int32_t markerType, int connect)
{
    const float position[3] = {matrix[0][3], matrix[1][3], matrix[2][3]};
    const float direction[3] = {matrix[0][0], matrix[1][0], matrix[2][0]};
    const float side[3] = {-matrix[0][2], -matrix[1][2], -matrix[2][2]};
    return CreateTrack(FindCatalogTrack(name), -1, position, direction, side, markerType, connect, 0.0);
}
