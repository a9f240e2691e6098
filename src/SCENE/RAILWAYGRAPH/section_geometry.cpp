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

bool SameSetBy(const t_point_end a[2], const t_point_end b[2])
{
    for (int side = 0; side < 2; ++side)
        if (a[side].point != b[side].point || a[side].end != b[side].end)
            return false;
    return true;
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

// A boundary piece keeps a run of its own: nothing joins it and it joins nothing. A
// piece that the points beyond the section's ends set joins only pieces set by the
// same points, and its run knows them, so that the scene lights it with their setting.
void CTrackSection::CopyGeometry(void *vertices, int base, t_track_run_list *runs, int *vertexCount)
{
    const CSectionSetRoads setRoads(this);
    t_track_run_list gathered;
    int written = 0;
    int previousStraight = 0;
    int previousMarker = 0;
    bool previousBoundary = false;
    t_point_end previousSetBy[2] = {};
    int index = 0;
    for (t_track_list_node *node = FirstNode(&m_tracks); node; node = node->next, ++index) {
        CBaseTrack *piece = node->item;
        bool boundary = (index == 0 || !node->next) && IsBoundaryPiece(piece);
        int marker = piece->IsMarkerTypeValid();
        t_point_end setBy[2];
        setRoads.SetBy(index, setBy);
        bool apart = index == 0 || boundary || previousBoundary || marker || previousMarker ||
                     !SameSetBy(setBy, previousSetBy);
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
        } else if (setBy[0].point || setBy[1].point) {
            t_track_run &run = LastNode(&gathered)->item;  // a plain piece's only run
            run.setBy[0] = setBy[0];
            run.setBy[1] = setBy[1];
        }
        written += count;
        previousStraight = straight;
        previousMarker = marker;
        previousBoundary = boundary;
        previousSetBy[0] = setBy[0];
        previousSetBy[1] = setBy[1];
    }
    for (t_track_run_list::t_node *node = FirstNode(&gathered); node; node = node->next) {
        if (node->item.boxMax[1] < kUpperLevel)
            runs->add_head(node->item);
        else
            runs->add_tail(node->item);
    }
    *vertexCount = written;
}
