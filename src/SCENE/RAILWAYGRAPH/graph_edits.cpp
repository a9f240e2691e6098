// The editors' changes to a placed piece: moving, turning, laying the special
// pieces anew, and reconnecting it afterwards.

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/bridge_track.h"
#include "SCENE/RAILWAYGRAPH/expandable_track.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"
#include "SCENE/RAILWAYGRAPH/train_lift.h"
#include "SCENE/RAILWAYGRAPH/tunnel_track.h"

namespace {

// Turns are made only about the world's y axis.
const float kVertical[3] = {0.0f, 1.0f, 0.0f};

}  // namespace

// Every edit starts here. It returns 0 and changes nothing when RefuseOccupied refuses, and its
// scratch detail is dropped. Otherwise the section's trains are lifted while the section is still
// whole, and only then does RebuildSections unlink the piece and split the section around it,
// leaving the piece alone in its own section.
int CRailwayGraph::BeginEdit(CBaseTrack *piece, CLiftedTrains *lifted)
{
    t_graph_result scratch;
    if (!RefuseOccupied(piece, &scratch))
        return 0;
    lifted->TakeOff(piece->GetSection());
    RebuildSections(piece);
    return 1;
}

// Puts the relaid piece's section back on route 0, then rebuilds the piece and its section's
// bounds.
void CRailwayGraph::EndSpecialEdit(CBaseTrack *piece)
{
    piece->GetSection()->SetRoute(0);
    Refresh(piece);
}

// The parameters arrive as x, z, y and are reordered into the offset. Linking the moved piece to
// others is left to UpdateTrack.
int CRailwayGraph::MoveTrack(CBaseTrack *piece, float dx, float dz, float dy)
{
    CLiftedTrains lifted(this);
    if (!BeginEdit(piece, &lifted))
        return 0;
    const float offset[3] = {dx, dy, dz};
    piece->Move(offset);
    Refresh(piece);
    PlaceAttachments(piece);
    // The trains go back only after the piece and its model, portals and marker are in their new
    // place.
    lifted.PutBack();
    return 1;
}

int CRailwayGraph::RotateTrack(CBaseTrack *piece, const float centre[3], float angle)
{
    CLiftedTrains lifted(this);
    if (!BeginEdit(piece, &lifted))
        return 0;
    piece->Rotate(centre, kVertical, angle);
    Refresh(piece);
    PlaceAttachments(piece);
    lifted.PutBack();
    return 1;
}

int CRailwayGraph::EditSpecialTrack1(CBaseTrack *piece, const float from[3], const float to[3])
{
    CBridgeTrack *bridge = dynamic_cast<CBridgeTrack *>(piece);
    ASSERT(bridge);
    CLiftedTrains lifted(this);
    if (!BeginEdit(piece, &lifted))
        return 0;
    bridge->PlaceBetween(from, to);
    EndSpecialEdit(piece);
    lifted.PutBack();
    return 1;
}

// Unlike the other two relays, a tunnel has its attachments placed again, which moves its portals
// to the new ends.
int CRailwayGraph::EditSpecialTrack2(CBaseTrack *piece, const float from[3], const float to[3])
{
    CTunnelTrack *tunnel = dynamic_cast<CTunnelTrack *>(piece);
    ASSERT(tunnel);
    CLiftedTrains lifted(this);
    if (!BeginEdit(piece, &lifted))
        return 0;
    tunnel->Place(from, to);
    EndSpecialEdit(piece);
    PlaceAttachments(piece);
    lifted.PutBack();
    return 1;
}

int CRailwayGraph::EditSpecialTrack3(CBaseTrack *piece, const float from[3], const float to[3])
{
    CExpandableTrack *expandable = dynamic_cast<CExpandableTrack *>(piece);
    ASSERT(expandable);
    CLiftedTrains lifted(this);
    if (!BeginEdit(piece, &lifted))
        return 0;
    expandable->Place(from, to);
    EndSpecialEdit(piece);
    lifted.PutBack();
    return 1;
}

// Passing -1 lets any end be laid onto the nearest free end when nearest is set. After that every
// free end is auto-linked, and the piece is rebuilt with its attachments.
void CRailwayGraph::UpdateTrack(CBaseTrack *piece, int nearest)
{
    ReconnectTrack(piece, -1, nearest);
    Refresh(piece);
    PlaceAttachments(piece);
}
