// Joining placed pieces to each other and keeping their sections whole: linking
// ends, merging sections, and cutting a piece loose.

#include "COMMON/reporters.h"
#include "COMMON/vector3.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/bridge_track.h"
#include "SCENE/RAILWAYGRAPH/expandable_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"
#include "SCENE/RAILWAYGRAPH/tunnel_track.h"

#include <cmath>

namespace {

// Squared distances below which free ends link: plain pieces, and the laid pieces
// that stretch to meet an end.
constexpr float kLinkDistance2 = 1.0f;
constexpr float kStretchDistance2 = 100.0f;
// The largest turn between two plain ends that still link.
constexpr float kLinkAngle = 0.349f;
// A laid piece whose end lies this close to the other end already is linked as it
// lies: stretching it would only move it by the rounding of a saved railway file,
// and a file loaded and saved again must come out the same.
constexpr float kMeetDistance2 = 0.01f * 0.01f;
// Squared distance within which an end is laid onto the nearest free end.
constexpr float kNearestDistance2 = 900.0f;

bool IsLaidPiece(CBaseTrack *piece)
{
    return piece->IsTunnel() || piece->IsBridge() || piece->IsExpandable();
}

float Distance2(const float a[3], const float b[3])
{
    float d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return Dot3(d, d);
}

// The angle between one end's direction, reversed, and the other's.
float TurnBetween(const t_track_end &end, const t_track_end &other)
{
    float c = -Dot3(end.direction, other.direction);
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, c)));
}

}  // namespace

void CRailwayGraph::Reopen(CBaseTrack *piece)
{
    if (!piece->GetMark2())
        piece->SetMark2(m_openTracks.add_tail(piece));
}

void CRailwayGraph::Link(CBaseTrack *piece, int end, CBaseTrack *other, int otherEnd)
{
    piece->Connect(end, other, otherEnd, this);
    MergeSections(piece->GetSection(), other->GetSection());
}

void CRailwayGraph::StretchEndTo(CBaseTrack *piece, int end, const float point[3])
{
    // End 0 stays where it is when end 1 moves, and the other way round.
    float from[3];
    float to[3];
    for (int k = 0; k < 3; ++k) {
        from[k] = end == 0 ? point[k] : piece->GetEnd(0)->position[k];
        to[k] = end == 0 ? piece->GetEnd(1)->position[k] : point[k];
    }
    if (CTunnelTrack *tunnel = dynamic_cast<CTunnelTrack *>(piece))
        tunnel->Place(from, to);
    else if (CExpandableTrack *expandable = dynamic_cast<CExpandableTrack *>(piece))
        expandable->Place(from, to);
    else if (CBridgeTrack *bridge = dynamic_cast<CBridgeTrack *>(piece))
        bridge->PlaceBetween(from, to);
    Refresh(piece);
}

void CRailwayGraph::Refresh(CBaseTrack *piece)
{
    piece->Rebuild();
    if (CTrackSection *section = piece->GetSection())
        section->UpdateBounds();
}

bool CRailwayGraph::LinkFreeEnds(CBaseTrack *piece, CBaseTrack *other)
{
    bool laid = IsLaidPiece(piece);
    float limit = laid ? kStretchDistance2 : kLinkDistance2;
    for (int i = 0; i < piece->GetNumEnds(); ++i) {
        const t_track_end &end = *piece->GetEnd(i);
        if (end.linkedTrack)
            continue;
        for (int j = 0; j < other->GetNumEnds(); ++j) {
            const t_track_end &otherEnd = *other->GetEnd(j);
            if (otherEnd.linkedTrack || Distance2(end.position, otherEnd.position) >= limit)
                continue;
            if (!laid && TurnBetween(end, otherEnd) >= kLinkAngle)
                continue;
            if (laid && Distance2(end.position, otherEnd.position) >= kMeetDistance2)
                StretchEndTo(piece, i, otherEnd.position);
            Link(piece, i, other, j);
            return true;
        }
    }
    return false;
}

// Every link changes the open list, so the scan starts again from its head.
void CRailwayGraph::AutoConnect(CBaseTrack *piece)
{
    bool linked = true;
    while (linked) {
        linked = false;
        for (t_list_node<CBaseTrack *> *node = FirstNode(&m_openTracks); node; node = node->next) {
            if (node->item != piece && LinkFreeEnds(piece, node->item)) {
                linked = true;
                break;
            }
        }
    }
}

int CRailwayGraph::ReconnectTrack(CBaseTrack *piece, int end, int nearest)
{
    if (nearest)
        ConnectNearestEnd(piece, end);
    AutoConnect(piece);
    return 1;
}

int CRailwayGraph::ConnectNearestEnd(CBaseTrack *piece, int end)
{
    for (int i = 0; i < piece->GetNumEnds(); ++i)
        if (piece->GetLinkedTrack(i))
            return -1;
    int first = end == -1 ? 0 : end;
    int last = end == -1 ? piece->GetNumEnds() - 1 : end;
    float best = kNearestDistance2;
    int bestEnd = -1;
    CBaseTrack *target = nullptr;
    int targetEnd = -1;
    for (t_list_node<CBaseTrack *> *node = FirstNode(&m_openTracks); node; node = node->next) {
        CBaseTrack *other = node->item;
        if (other == piece)
            continue;
        for (int i = first; i <= last; ++i) {
            for (int j = 0; j < other->GetNumEnds(); ++j) {
                if (other->GetLinkedTrack(j))
                    continue;
                float d2 = Distance2(piece->GetEnd(i)->position, other->GetEnd(j)->position);
                if (d2 < best) {
                    best = d2;
                    bestEnd = i;
                    target = other;
                    targetEnd = j;
                }
            }
        }
    }
    if (!target)
        return -1;
    piece->AlignEndTo(bestEnd, target->GetEnd(targetEnd));
    Link(piece, bestEnd, target, targetEnd);
    return bestEnd;
}

void CRailwayGraph::MergeSections(CTrackSection *a, CTrackSection *b)
{
    if (a == b || a->IsOccupied() || b->IsOccupied() || !a->IsPlain() || !b->IsPlain())
        return;
    int countA = a->GetTracks()->num();
    int countB = b->GetTracks()->num();
    CTrackSection *giver = countA <= countB ? a : b;
    CTrackSection *receiver = giver == a ? b : a;
    t_track_end *giverEnd = giver->GetEndEnd();
    bool fromTail = giverEnd->linkedTrack && giverEnd->linkedTrack->GetSection() == receiver;
    while (giver->GetTracks()->num() > 0 && receiver->GetTracks()->num() > 0) {
        CBaseTrack *piece = fromTail ? giver->GetLastTrack() : giver->GetFirstTrack();
        ASSERT(fromTail ? giver->RemoveLastTrack() : giver->RemoveFirstTrack());
        receiver->AddTrack(piece);
        // A piece that met neither end of the receiver would drop out of every section.
        ASSERT(receiver->IsFirstTrack(piece) || receiver->IsLastTrack(piece));
    }
    DeleteSection(giver);
}

void CRailwayGraph::RebuildSections(CBaseTrack *piece)
{
    for (int i = 0; i < piece->GetNumEnds(); ++i) {
        t_track_end *end = piece->GetEnd(i);
        if (!end->linkedTrack)
            continue;
        CBaseTrack *other = end->linkedTrack;
        end->linkedEnd->linkedTrack = nullptr;
        end->linkedEnd->linkedEnd = nullptr;
        end->linkedTrack = nullptr;
        end->linkedEnd = nullptr;
        Reopen(other);
    }
    Reopen(piece);

    CTrackSection *section = piece->GetSection();
    if (section->GetTracks()->num() <= 1)
        return;
    CTrackSection *before = nullptr;
    while (section->GetFirstTrack() != piece) {
        CBaseTrack *moved = section->GetFirstTrack();
        ASSERT(section->RemoveFirstTrack());
        if (!before)
            before = NewSection();
        before->AddTrack(moved);
    }
    CTrackSection *after = nullptr;
    while (!section->IsLastTrack(piece)) {
        CBaseTrack *moved = section->GetLastTrack();
        ASSERT(section->RemoveLastTrack());
        if (!after)
            after = NewSection();
        after->AddTrack(moved);
    }
    section->UpdateBounds();
}
