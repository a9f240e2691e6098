// The junction side of track sections: trains entering the next section, switching
// lone junctions and reserving them.

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/graph_result.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"
#include "SCENE/RAILWAYGRAPH/train.h"

namespace {

// The game hears of reservations and switches as they happen.
void Post(t_graph_result *result, int32_t code, void *a, void *b)
{
    CRailwayGraph::SetResult(result, code, a, b);
    g_RailwayApp->PostGraphEvent(result);
}

}  // namespace

// Enter fails with GRAPH_NO_TRACK_AHEAD when no piece is linked at this outer end; the train and
// the exit end go into the result, and nothing changes.
int CTrackSection::Enter(t_track_end *exit, CTrain *train, t_section_interval **interval, int32_t *offset,
                         int *direction, t_graph_result *result)
{
    if (!exit->linkedTrack) {
        CRailwayGraph::SetResult(result, GRAPH_NO_TRACK_AHEAD, train, exit);
        return 0;
    }
    // The next section belongs to the piece linked across the exit, and the entry end is that
    // piece's own end record, compared below by identity with the next section's outer ends.
    CTrackSection *next = exit->linkedTrack->GetSection();
    const t_track_end *entry = exit->linkedEnd;
    // Each round either matches the entry to an outer end of the next section or switches its lone
    // junction one route on and tries again. Example: a three-route point set to route 0, entered
    // on route 2, switches 0→1→2 and matches on the third check.
    for (int switches = 0;; ++switches) {
        // Entering at the start end puts the train at offset 0 of the first interval, running +1
        // along the section.
        if (entry == next->m_startEnd) {
            *interval = next->FirstInterval();
            *offset = 0;
            *direction = 1;
            break;
        }
        // Entering at the end end puts it at the far edge of the last interval, offset equal to
        // that interval's length, running -1.
        if (entry == next->m_endEnd) {
            *interval = next->LastInterval();
            *offset = (*interval)->Length();
            *direction = -1;
            break;
        }
        // A crossing always turns for the train; a point turns only when the train's behaviour has
        // kTrainSetsPoints. Anything else is refused with GRAPH_JUNCTION_AGAINST.
        bool turns = next->IsCrossingSection() ||
                     (next->IsPointSection() && (train->GetBehaviour() & kTrainSetsPoints));
        if (!turns) {
            CRailwayGraph::SetResult(result, GRAPH_JUNCTION_AGAINST, train, nullptr);
            return 0;
        }
        // Every end of a junction lies on one of its routes, so one round finds it.
        ASSERT(switches < next->GetFirstTrack()->GetNumRoutes());
        // A refusal from the switch (reserved or occupied) leaves its code in the result and
        // refuses the entry.
        if (!next->SwitchByTrain(train, result))
            return 0;
    }
    // Reached only after a matching end, so the reservation is made for the route actually taken.
    next->ReserveOnEntry(train, result);
    return 1;
}

void CTrackSection::ReserveOnEntry(CTrain *train, t_graph_result *result)
{
    if (!IsPointSection() && !IsCrossingSection())
        return;
    CBaseTrack *junction = GetFirstTrack();
    CTrain *holder;
    // Any holder, including this same train, means no new reservation and no event.
    if (junction->GetReservingTrain(&holder))
        return;
    junction->Reserve(train);
    Post(result, GRAPH_JUNCTION_RESERVED_FOR_TRAIN, junction, train);
}

CBaseTrack *CTrackSection::SwitchedTrack()
{
    ASSERT(m_tracks.num() == 1);
    CBaseTrack *junction = GetFirstTrack();
    ASSERT(junction->GetNumRoutes() > 1);
    return junction;
}

// Routes cycle: route 2 of 3 becomes (2 + 1) % 3 = 0.
void CTrackSection::SelectNextRoute(CBaseTrack *junction)
{
    SetRoute((junction->GetRoute() + 1) % junction->GetNumRoutes());
}

int CTrackSection::SwitchByTrain(CTrain *train, t_graph_result *result)
{
    CBaseTrack *junction = SwitchedTrack();
    CTrain *holder;
    // The reservation is checked before occupancy, so code 5 wins over code 4. With no train, any
    // holder refuses the switch.
    int reserved = junction->GetReservingTrain(&holder);
    if (reserved && holder != train) {
        CRailwayGraph::SetResult(result, GRAPH_JUNCTION_RESERVED, junction, holder);
        return 0;
    }
    CTrain *occupant;
    if (GetOccupyingTrain(junction, &occupant)) {
        CRailwayGraph::SetResult(result, GRAPH_TRACK_OCCUPIED, junction, occupant);
        return 0;
    }
    // The train reserves only a free junction; a train already holding it does not reserve it
    // twice.
    if (train && !reserved) {
        junction->Reserve(train);
        Post(result, GRAPH_JUNCTION_RESERVED_FOR_TRAIN, junction, train);
    }
    SelectNextRoute(junction);
    Post(result, GRAPH_JUNCTION_SWITCHED, junction, train);
    return 1;
}

int CTrackSection::SwitchByPlayer(t_graph_result *result)
{
    CBaseTrack *junction = SwitchedTrack();
    CTrain *occupant;
    if (GetOccupyingTrain(junction, &occupant)) {
        CRailwayGraph::SetResult(result, GRAPH_TRACK_OCCUPIED, junction, occupant);
        return 0;
    }
    CTrain *holder;
    // The player's switch overrides the holder, which loses every reservation it holds, not only
    // this one.
    if (junction->GetReservingTrain(&holder))
        holder->ReleaseReservations();
    SelectNextRoute(junction);
    Post(result, GRAPH_JUNCTION_SWITCHED, junction, nullptr);
    return 1;
}

void CTrackSection::SetRoute(int route)
{
    if (m_tracks.num() != 1)
        return;
    CBaseTrack *piece = GetFirstTrack();
    int type;
    float angle;
    float radius;
    // The route writes the section's start and end records directly, so Enter's end matching
    // follows the new route.
    piece->GetRouteInfo(route, &m_startEnd, &m_endEnd, &type, &angle, &radius);
    // m_route is set before LengthsChanged and TrackLength, which both measure on the section's
    // route.
    m_route = route;
    LengthsChanged();
    // The lone interval takes the new route's length in thousandths: a route of 2.5 units gives
    // 2500.
    FirstInterval()->end = TrackLength(piece);
    piece->SetRoute(route);
}
