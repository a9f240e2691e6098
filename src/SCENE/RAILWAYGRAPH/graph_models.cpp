// What a piece's kind brings into the railway and the scene: the lengths of the laid
// pieces, the kind lists, the tunnel portals and the semaphore models.

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/bridge_track.h"
#include "SCENE/RAILWAYGRAPH/expandable_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/railway_scene.h"
#include "SCENE/RAILWAYGRAPH/tunnel_track.h"

#include <initializer_list>

namespace {

const char kTunnelPortal[] = "DATA\\MODELS\\TUNNEL_PORTALS\\tunnel_portal.x";
// AddSemaphoreModel loads the stop model for a semaphore whose signal is off, and the go model
// otherwise.
const char kSemaphoreGo[] = "DATA\\MODELS\\SEMAPHORES\\s_go.x";
const char kSemaphoreStop[] = "DATA\\MODELS\\SEMAPHORES\\s_stop.x";

// Model flag of the railway's scene models.
constexpr uint32_t kRailwayModelFlag = 0x400;

// The length a laid piece is created with: the given one, or the default for 0.
double LengthOr(double length, double fallback)
{
    // Only exactly 0.0 takes the default. Nothing is clamped here, so LengthOr(5.0, 20.0) gives
    // 5.0.
    return length == 0.0 ? fallback : length;
}

// Removes the first node holding the piece. A list without it is left unchanged.
void DeleteFrom(TGList<CBaseTrack *> *list, CBaseTrack *piece)
{
    for (t_list_node<CBaseTrack *> *node = FirstNode(list); node; node = node->next) {
        if (node->item == piece) {
            list->delete_node(node);
            return;
        }
    }
}

void PlacePortals(CTunnelTrack *tunnel)
{
    float matrix[4][4];
    tunnel->GetEntryMatrix(matrix);
    tunnel->SetEntryPortalMatrix(matrix);
    tunnel->GetExitMatrix(matrix);
    tunnel->SetExitPortalMatrix(matrix);
}

}  // namespace

// Returns null, after a debug log line, when there is no scene or the scene cannot load the path.
// Otherwise the flags are set on the model before it is returned.
IRailwayModel *CRailwayGraph::AddGameModel(const char *path, uint32_t flags)
{
    IRailwayModel *model = m_scene ? m_scene->AddGameModel(path) : nullptr;
    if (!model) {
        DebugLog("Cannot load model '%s'", path);
        return nullptr;
    }
    model->SetFlagBits(flags);
    return model;
}

// Works like AddGameModel, but loads through the scene's AddModel2, passing 1. DetachKind removes
// such models with RemoveModel2.
IRailwayModel *CRailwayGraph::AddTreeModel(const char *path, uint32_t flags)
{
    IRailwayModel *model = m_scene ? m_scene->AddModel2(path, 1) : nullptr;
    if (!model) {
        DebugLog("Cannot load model '%s'", path);
        return nullptr;
    }
    model->SetFlagBits(flags);
    return model;
}

IRailwayModel *CRailwayGraph::AddSemaphoreModel(CBaseTrack *semaphore)
{
    return AddTreeModel(semaphore->IsSignalOff() ? kSemaphoreStop : kSemaphoreGo, kRailwayModelFlag);
}

// Kinds are tested in the order bridge, tunnel, point, semaphore, expandable, and a piece matching
// none gets nothing. Bridges and tunnels take their kMinLength for a length of 0. Bridges keep no
// list node, which is why DetachKind must search m_bridges.
void CRailwayGraph::AttachKind(CBaseTrack *piece, double length)
{
    if (CBridgeTrack *bridge = dynamic_cast<CBridgeTrack *>(piece)) {
        bridge->SetLength(LengthOr(length, CBridgeTrack::kMinLength));
        m_bridges.add_tail(piece);
    } else if (CTunnelTrack *tunnel = dynamic_cast<CTunnelTrack *>(piece)) {
        tunnel->SetLength(LengthOr(length, CTunnelTrack::kMinLength));
        tunnel->SetTunnelNode(m_tunnels.add_tail(piece));
        // Either portal is null when its model fails to load, and DetachKind skips null portals.
        tunnel->SetPortals(AddGameModel(kTunnelPortal, kRailwayModelFlag),
                           AddGameModel(kTunnelPortal, kRailwayModelFlag));
        PlacePortals(tunnel);
    } else if (piece->IsPoint()) {
        piece->SetMark3(m_points.add_tail(piece));
    } else if (piece->IsSemaphore()) {
        piece->SetMark3(m_semaphores.add_tail(piece));
        piece->SetModel(AddSemaphoreModel(piece));
        PlaceAttachments(piece);
    } else if (CExpandableTrack *expandable = dynamic_cast<CExpandableTrack *>(piece)) {
        // The length is narrowed to float, and SetLength raises anything below 20 to 20.
        expandable->SetLength(static_cast<float>(LengthOr(length, CExpandableTrack::kMinLength)));
    }
}

// Undoes AttachKind. Each list entry, portal and semaphore model the piece holds is removed and
// its pointer cleared, so a second call finds nothing left to remove.
void CRailwayGraph::DetachKind(CBaseTrack *piece)
{
    if (piece->IsBridge())
        DeleteFrom(&m_bridges, piece);
    if (CTunnelTrack *tunnel = dynamic_cast<CTunnelTrack *>(piece)) {
        if (tunnel->GetTunnelNode())
            m_tunnels.delete_node(tunnel->GetTunnelNode());
        tunnel->SetTunnelNode(nullptr);
        for (IRailwayModel *portal : {tunnel->GetEntryPortal(), tunnel->GetExitPortal()})
            if (portal)
                m_scene->RemoveGameModel(portal);
        tunnel->SetPortals(nullptr, nullptr);
    }
    if (piece->IsPoint() && piece->GetMark3()) {
        m_points.delete_node(piece->GetMark3());
        piece->SetMark3(nullptr);
    }
    if (piece->IsSemaphore() && piece->GetMark3()) {
        m_semaphores.delete_node(piece->GetMark3());
        piece->SetMark3(nullptr);
        if (piece->GetModel())
            m_scene->RemoveModel2(piece->GetModel());
        piece->SetModel(nullptr);
    }
}

// Moves the piece's own model, its tunnel portals and its marker object to where the piece now
// lies. Moves, turns, tunnel relays and UpdateTrack call it after the piece has been rebuilt.
void CRailwayGraph::PlaceAttachments(CBaseTrack *piece)
{
    float matrix[4][4];
    if (piece->HasModel()) {
        piece->GetModelMatrix(matrix);
        piece->SetModelState(matrix);
    }
    if (CTunnelTrack *tunnel = dynamic_cast<CTunnelTrack *>(piece))
        PlacePortals(tunnel);
    PlaceMarkerObject(piece);
}
