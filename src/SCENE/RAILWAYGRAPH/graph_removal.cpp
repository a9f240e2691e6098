// Taking pieces out of the railway, in the editor and during level play.

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"

int CRailwayGraph::RefuseOccupied(CBaseTrack *piece, t_graph_result *result)
{
    CTrain *train;
    if (!piece->GetOccupyingTrain(&train))
        return 1;
    SetResult(result, GRAPH_TRACK_OCCUPIED, piece, train);
    return 0;
}

// Trains standing elsewhere in the piece's section must be taken off it before the
// section is split, and put back afterwards; until trains can be placed a section
// with a train on it refuses the split (an assertion failure in RebuildSections).
int CRailwayGraph::TakeOut(CBaseTrack *piece, t_graph_result *result)
{
    if (!RefuseOccupied(piece, result))
        return 0;
    RebuildSections(piece);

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
