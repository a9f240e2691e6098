// Taking pieces out of the railway, in the editor and during level play.

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/train_lift.h"

int CRailwayGraph::RefuseOccupied(CBaseTrack *piece, t_graph_result *result)
{
    CTrain *train;
    if (!piece->GetOccupyingTrain(&train))
        return 1;
    SetResult(result, GRAPH_TRACK_OCCUPIED, piece, train);
    return 0;
}

// The other trains of the piece's section are taken off before the section is split
// and put back once the piece is out. A reservation of the piece leaves its train's
// list, which must never hold a piece that is gone.
int CRailwayGraph::TakeOut(CBaseTrack *piece, t_graph_result *result)
{
    if (!RefuseOccupied(piece, result))
        return 0;
    CLiftedTrains lifted(this);
    lifted.TakeOff(piece->GetSection());
    RebuildSections(piece);
    CTrain *holder;
    if (piece->GetReservingTrain(&holder))
        holder->ReleaseReservation(piece);

    CTrackSection *section = piece->GetSection();
    ASSERT(section->RemoveFirstTrack());
    DeleteSection(section);
    piece->SetSection(nullptr);

    m_openTracks.delete_node(piece->GetMark2());
    piece->SetMark2(nullptr);
    DetachKind(piece);
    DetachMarker(piece);
    if (piece->GetMark4()) {
        m_markers.delete_node(piece->GetMark4());
        piece->SetMark4(nullptr);
    }
    m_tracks.delete_node(piece->GetMark1());
    piece->SetMark1(nullptr);
    lifted.PutBack();
    return 1;
}

int CRailwayGraph::RemoveTrack(CBaseTrack *piece, t_graph_result *result)
{
    if (!TakeOut(piece, result))
        return 0;
    delete piece;
    return 1;
}

int CRailwayGraph::RemoveTrackInGame(CBaseTrack *piece, t_graph_result *result)
{
    if (!TakeOut(piece, result))
        return 0;
    m_removed.add_tail(piece);
    return 1;
}

// Level play puts a removed piece back with its old id before it deletes the removed
// one, so only the removed list is searched: the piece back in place stays.
void CRailwayGraph::DeleteById(int32_t id)
{
    for (t_list_node<CBaseTrack *> *node = FirstNode(&m_removed); node; node = node->next) {
        if (node->item->GetId() == id) {
            delete node->item;
            m_removed.delete_node(node);
            return;
        }
    }
}
