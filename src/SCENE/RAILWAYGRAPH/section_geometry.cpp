// A section hands its pieces' visible vertices to the scene as runs of triangle
// strips.

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/set_road.h"
#include "SCENE/RAILWAYGRAPH/track_math.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"

#include <initializer_list>

namespace {

// Runs at or above this height belong to the upper track level, drawn last.
constexpr float kUpperLevel = 305.0f;

constexpr int kFourEnds = 4;
constexpr int kThreeEnds = 3;

// The last run absorbs the one after it, which is dropped.
void MergeLastRun(t_track_run_list *runs)
{
    t_track_run_list::t_node *last = LastNode(runs);
    t_track_run &previous = last->prev->item;
    previous.vertexCount += last->item.vertexCount;
    UniteBoxes(previous.boxMin, previous.boxMax, last->item.boxMin, last->item.boxMax);
    runs->delete_node(last);
}

}  // namespace

int CTrackSection::IsBoundaryPiece(CBaseTrack *piece)
{
    for (t_track_end *end : {IsFirstTrack(piece) ? m_startEnd : nullptr, IsLastTrack(piece) ? m_endEnd : nullptr}) {
        if (!end || !end->linkedTrack || end->linkedTrack->GetSection() == this)
            continue;
        CBaseTrack *neighbour = end->linkedTrack;
        int ends = neighbour->GetNumEnds();
        if (ends == kFourEnds || (ends == kThreeEnds && end->linkedEnd != neighbour->GetEnd(0)))
            return 1;
    }
    return 0;
}

// A boundary piece keeps a run of its own: nothing joins it and it joins nothing. So
// does every piece on the road a point beyond either end may set, its run knowing
// that point, so that the scene lights it with the point's setting.
void CTrackSection::CopyGeometry(void *vertices, int base, t_track_run_list *runs, int *vertexCount)
{
    t_point_end setBy[2] = {};
    int reach[2] = {0, 0};
    if (IsPlain()) {
        const t_track_end *outerEnds[2] = {m_startEnd, m_endEnd};
        for (int side = 0; side < 2; ++side) {
            setBy[side] = PointAcross(outerEnds[side]);
            reach[side] = setBy[side].point ? SetRoadReach(setBy[side]) : 0;
        }
    }
    const int pieceCount = m_tracks.num();
    t_track_run_list gathered;
    int written = 0;
    int previousStraight = 0;
    int previousMarker = 0;
    bool previousBoundary = false;
    bool previousOnSetRoad = false;
    int index = 0;
    for (t_track_list_node *node = FirstNode(&m_tracks); node; node = node->next, ++index) {
        CBaseTrack *piece = node->item;
        bool boundary = (index == 0 || !node->next) && IsBoundaryPiece(piece);
        int marker = piece->IsMarkerTypeValid();
        const bool onSetRoad[2] = {index < reach[0], index >= pieceCount - reach[1]};
        const bool onAnySetRoad = onSetRoad[0] || onSetRoad[1];
        bool apart = index == 0 || boundary || previousBoundary || marker || previousMarker || onAnySetRoad ||
                     previousOnSetRoad;
        int joinFlag = !apart && previousStraight;
        int runsBefore = gathered.num();
        int count;
        int straight;
        if (!piece->CopyGeometry(vertices, base + written, &gathered, &count, joinFlag, &straight, boundary ? 1 : 0,
                                 marker)) {
            straight = 0;
        } else if (joinFlag && straight) {
            float boxMin[3];
            float boxMax[3];
            piece->GetBounds(boxMin, boxMax);
            t_track_run &extended = LastNode(&gathered)->item;
            UniteBoxes(extended.boxMin, extended.boxMax, boxMin, boxMax);
        } else if (!apart && runsBefore > 0 && gathered.num() == runsBefore + 1) {
            MergeLastRun(&gathered);
        } else if (onAnySetRoad) {
            t_track_run &run = LastNode(&gathered)->item;  // a plain piece's only run
            for (int side = 0; side < 2; ++side)
                if (onSetRoad[side])
                    run.setBy[side] = setBy[side];
        }
        written += count;
        previousStraight = straight;
        previousMarker = marker;
        previousBoundary = boundary;
        previousOnSetRoad = onAnySetRoad;
    }
    for (t_track_run_list::t_node *node = FirstNode(&gathered); node; node = node->next) {
        if (node->item.boxMax[1] < kUpperLevel)
            runs->add_head(node->item);
        else
            runs->add_tail(node->item);
    }
    *vertexCount = written;
}
