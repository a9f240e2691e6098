// Moving a network of placed track: every piece marked while the move is under way,
// the network collected from the picked piece, and at the end the plain pieces turned,
// moved and reconnected and the segments among them transformed.

#include "EDITOR/ext_track_editor.h"

#include "EDITOR/editor_picking.h"
#include "EDITOR/ext_track_segment.h"

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/scene.h"

#include <cmath>
#include <deque>

namespace {

// While a move is set up, each piece's owner is its marker, so this cast holds only between
// BuildMRList and RemoveMarkers or DoneMRList. The assert checks that the marker points back at
// its piece.
CMoveTrack *MarkerOf(CBaseTrack *piece)
{
    auto *marker = static_cast<CMoveTrack *>(piece->GetOwner());
    ASSERT(marker && marker->piece == piece);
    return marker;
}

}  // namespace

// Wraps every placed piece's owner in a marker that keeps the old owner. It then walks linked
// pieces breadth-first from the picked one and marks each as moved. As soon as a reached piece is
// occupied, it removes every marker and returns 0.
int CExtTrackEditor::BuildMRList(CBaseTrack *picked)
{
    for (t_list_node<CBaseTrack *> *node = FirstNode(m_graph->GetTracks()); node; node = node->next) {
        // Both flags start clear.
        auto *marker = new CMoveTrack{node->item->GetOwner(), node->item, 0, 0};
        node->item->SetOwner(marker);
        m_markers.push_back(marker);
    }
    std::deque<CBaseTrack *> open = {picked};
    // A piece is flagged when it is queued, not when it is taken, so a piece linked from several
    // others enters the queue once.
    MarkerOf(picked)->listed = 1;
    while (!open.empty()) {
        CBaseTrack *piece = open.front();
        open.pop_front();
        if (IsTrackOccupied(piece)) {
            RemoveMarkers();
            return 0;
        }
        CMoveTrack *marker = MarkerOf(piece);
        marker->moved = 1;
        m_moveList.push_back(marker);
        // An end with no linked piece stops the walk there. The network is everything reachable
        // through links, segment pieces included.
        for (int i = 0; i < piece->GetNumEnds(); ++i) {
            CBaseTrack *next = piece->GetLinkedTrack(i);
            if (next && !MarkerOf(next)->listed) {
                MarkerOf(next)->listed = 1;
                open.push_back(next);
            }
        }
    }
    return 1;
}

// Gives each piece back its previous owner before deleting its marker. After this, MarkerOf no
// longer applies.
void CExtTrackEditor::RemoveMarkers()
{
    for (CMoveTrack *marker : m_markers) {
        marker->piece->SetOwner(marker->previousOwner);
        delete marker;
    }
    m_markers.clear();
    m_moveList.clear();
}

// For example, pick (10,0,0), move (10,0,5) and angle π/2 give c 0 and s 1. The pick point turns
// to (0,0,10), so the translation is (10,0,-5).
void CExtTrackEditor::MoveMatrix(float matrix[4][4]) const
{
    // Turn about the vertical through the pick point (x towards z), then carry the pick
    // point onto the move point: p' = R (p - pick) + move, in row vectors.
    const float c = std::cos(m_moveAngle), s = std::sin(m_moveAngle);
    const float rotation[4][4] = {{c, 0, s, 0}, {0, 1, 0, 0}, {-s, 0, c, 0}, {0, 0, 0, 1}};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            matrix[r][k] = rotation[r][k];
    const float *p = m_pickPoint;
    const float turned[3] = {p[0] * c - p[2] * s, p[1], p[0] * s + p[2] * c};
    for (int k = 0; k < 3; ++k)
        matrix[3][k] = m_movePoint[k] - turned[k];
}

// Ends a network move inside one scene change. It restores owners, splits the moved pieces into
// plain ones and segment pieces, turns, shifts and reconnects the plain ones in the graph, applies
// the same motion to the chosen segments as a matrix, and rebuilds track geometry.
void CExtTrackEditor::DoneMRList()
{
    m_scene->BeginChange();
    m_moveList.clear();
    // Every selection is cleared first, and Transform acts only on selected segments. So only
    // segments with at least one moved piece are transformed.
    for (CExtTrackSegment *segment : m_segments)
        segment->SelectTransform(0);
    std::vector<CBaseTrack *> collected;
    for (CMoveTrack *marker : m_markers) {
        // Owners are restored before the cast below reads them, so it sees the segment rather than
        // the marker.
        marker->piece->SetOwner(marker->previousOwner);
        if (!marker->moved)
            continue;
        // A piece with an owner counts as a segment's piece, and its whole segment moves by the
        // matrix.
        if (marker->previousOwner)
            static_cast<CExtTrackSegment *>(marker->previousOwner)->SelectTransform(1);
        else
            collected.push_back(marker->piece);
    }
    for (CMoveTrack *marker : m_markers)
        delete marker;
    m_markers.clear();
    // Plain pieces shift in x and z only.
    const float shift[3] = {m_movePoint[0] - m_pickPoint[0], 0.0f, m_movePoint[2] - m_pickPoint[2]};
    for (CBaseTrack *piece : collected) {
        // Each piece turns about the pick point before it is shifted, the same order the matrix
        // applies to segments.
        m_graph->RotateTrack(piece, m_pickPoint, m_moveAngle);
        m_graph->MoveTrack(piece, shift[0], shift[2]);
    }
    // Reconnection runs only after every plain piece is in its new place.
    for (CBaseTrack *piece : collected)
        m_graph->AutoConnect(piece);
    float matrix[4][4];
    MoveMatrix(matrix);
    for (CExtTrackSegment *segment : m_segments)
        segment->Transform(matrix);
    m_scene->BuildTrackGeometry(1);
    m_scene->EndChange();
}
