#include "SCENE/RAILWAYGRAPH/track_section.h"

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"

#include <new>

namespace {

constexpr double kThousandths = 1000.0;

typedef t_section_interval::t_node t_interval_node;

void NewFreeInterval(CTrackSection *section, int32_t start, int32_t end, int atFront)
{
    t_section_interval *interval = new (std::nothrow) t_section_interval(1, start, end, section, atFront, nullptr, 0);
    ASSERT(interval);
}

}  // namespace

CTrackSection::CTrackSection() : m_startEnd(nullptr), m_endEnd(nullptr), m_route(0), m_boxMin{}, m_boxMax{}
{
}

CTrackSection::~CTrackSection()
{
    DeleteIntervals();
}

void CTrackSection::DeleteIntervals()
{
    while (t_interval_node *node = FirstNode(&m_intervals))
        delete node->item;
}

CBaseTrack *CTrackSection::GetFirstTrack()
{
    t_track_list_node *node = FirstNode(&m_tracks);
    return node ? node->item : nullptr;
}

t_section_interval *CTrackSection::FirstInterval()
{
    t_interval_node *node = FirstNode(&m_intervals);
    return node ? node->item : nullptr;
}

t_section_interval *CTrackSection::LastInterval()
{
    t_interval_node *node = LastNode(&m_intervals);
    return node ? node->item : nullptr;
}

void CTrackSection::GetBounds(float boxMin[3], float boxMax[3]) const
{
    for (int k = 0; k < 3; ++k) {
        boxMin[k] = m_boxMin[k];
        boxMax[k] = m_boxMax[k];
    }
}

int32_t CTrackSection::TrackLength(CBaseTrack *piece)
{
    return static_cast<int32_t>(piece->GetRouteLength(m_route) * kThousandths);
}

int CTrackSection::IndexOf(CBaseTrack *piece)
{
    int index = 0;
    for (t_track_list_node *node = FirstNode(&m_tracks); node; node = node->next, ++index)
        if (node->item == piece)
            return index;
    return -1;
}

void CTrackSection::AddTrack(CBaseTrack *piece)
{
    int32_t length = TrackLength(piece);
    if (piece->IsJunctionOrSignal() || m_tracks.num() == 0) {
        m_tracks.add_head(piece);
        piece->SetSectionDir(1);
        int type;
        float angle;
        float radius;
        piece->GetRouteInfo(piece->GetRoute(), &m_startEnd, &m_endEnd, &type, &angle, &radius);
        NewFreeInterval(this, 0, length, 0);
    } else if (m_startEnd->linkedTrack == piece) {
        m_tracks.add_head(piece);
        t_section_interval *first = FirstInterval();
        if (first->isFree) {
            first->end += length;
        } else {
            NewFreeInterval(this, 0, length, 1);
        }
        for (t_interval_node *node = FirstNode(&m_intervals)->next; node; node = node->next) {
            node->item->start += length;
            node->item->end += length;
        }
        bool reversed = piece->GetEnd(0) == m_startEnd->linkedEnd;
        piece->SetSectionDir(reversed ? -1 : 1);
        m_startEnd = piece->GetEnd(reversed ? 1 : 0);
    } else if (m_endEnd->linkedTrack == piece) {
        m_tracks.add_tail(piece);
        t_section_interval *last = LastInterval();
        if (last->isFree) {
            last->end += length;
        } else {
            NewFreeInterval(this, last->end, last->end + length, 0);
        }
        bool forward = piece->GetEnd(0) == m_endEnd->linkedEnd;
        piece->SetSectionDir(forward ? 1 : -1);
        m_endEnd = piece->GetEnd(forward ? 1 : 0);
    }
    piece->SetSection(this);
    piece->Rebuild();
    UpdateBounds();
}

void CTrackSection::ResetEnds()
{
    CBaseTrack *first = FirstNode(&m_tracks)->item;
    CBaseTrack *last = LastNode(&m_tracks)->item;
    m_startEnd = first->GetEnd(first->GetSectionDir() == 1 ? 0 : 1);
    m_endEnd = last->GetEnd(last->GetSectionDir() == 1 ? 1 : 0);
}

// Refusing whenever an occupied interval overlaps the piece (not only when the end
// interval is occupied) keeps an occupied interval reaching into the piece from
// being clamped away from under its train.
int CTrackSection::Unchain(t_track_list_node *node, int32_t *start, int32_t *end)
{
    ASSERT(node);
    CTrain *occupant;
    if (GetOccupyingTrain(node->item, &occupant))
        return 0;
    GetPieceRange(node->item, start, end);
    m_tracks.delete_node(node);
    if (m_tracks.num() == 0) {
        m_startEnd = m_endEnd = nullptr;
        DeleteIntervals();
    }
    return 1;
}

int CTrackSection::RemoveFirstTrack()
{
    int32_t start;
    int32_t length;
    if (!Unchain(FirstNode(&m_tracks), &start, &length))
        return 0;
    if (m_tracks.num() == 0)
        return 1;
    while (m_intervals.num() > 1 && FirstInterval()->end <= length)
        delete FirstInterval();
    for (t_interval_node *interval = FirstNode(&m_intervals); interval; interval = interval->next) {
        interval->item->ShrinkStart(length);
        interval->item->ShrinkEnd(length);
    }
    ResetEnds();
    return 1;
}

// The new last interval is cut only by what the deleted intervals did not cover, so
// the interval before a deleted one keeps its end.
int CTrackSection::RemoveLastTrack()
{
    int32_t start;
    int32_t end;
    if (!Unchain(LastNode(&m_tracks), &start, &end))
        return 0;
    if (m_tracks.num() == 0)
        return 1;
    int32_t cut = end - start;
    while (m_intervals.num() > 1 && LastInterval()->start >= start) {
        t_section_interval *last = LastInterval();
        cut -= last->end - last->start;
        delete last;
    }
    LastInterval()->ShrinkEnd(cut);
    ResetEnds();
    return 1;
}

int CTrackSection::IsFirstTrack(CBaseTrack *piece)
{
    t_track_list_node *node = FirstNode(&m_tracks);
    return node && node->item == piece;
}

int CTrackSection::IsLastTrack(CBaseTrack *piece)
{
    t_track_list_node *node = LastNode(&m_tracks);
    return node && node->item == piece;
}

// A lone semaphore stays out of runs too: only alone in its section does its
// interval tell a train to stop.
int CTrackSection::IsPlain()
{
    if (m_tracks.num() != 1)
        return 1;
    CBaseTrack *piece = GetFirstTrack();
    return !(piece->IsPoint() || piece->IsCrossing() || piece->IsSemaphore());
}

int CTrackSection::UpdateBounds()
{
    bool first = true;
    for (t_track_list_node *node = FirstNode(&m_tracks); node; node = node->next) {
        float boxMin[3];
        float boxMax[3];
        node->item->GetBounds(boxMin, boxMax);
        for (int k = 0; k < 3; ++k) {
            m_boxMin[k] = first || boxMin[k] < m_boxMin[k] ? boxMin[k] : m_boxMin[k];
            m_boxMax[k] = first || boxMax[k] > m_boxMax[k] ? boxMax[k] : m_boxMax[k];
        }
        first = false;
    }
    return m_tracks.num();
}

void CTrackSection::Rebuild()
{
    for (t_track_list_node *node = FirstNode(&m_tracks); node; node = node->next)
        node->item->Rebuild();
    UpdateBounds();
}

int CTrackSection::GetVertexCount()
{
    int count = 0;
    for (t_track_list_node *node = FirstNode(&m_tracks); node; node = node->next)
        count += node->item->GetSegmentCount();
    return count;
}

void CTrackSection::GetPieceRange(CBaseTrack *piece, int32_t *start, int32_t *end)
{
    int32_t before = 0;
    for (t_track_list_node *node = FirstNode(&m_tracks); node && node->item != piece; node = node->next)
        before += TrackLength(node->item);
    *start = before;
    *end = before + TrackLength(piece);
}

t_section_interval *CTrackSection::FirstOccupying(CBaseTrack *piece, CTrain *train)
{
    int32_t start;
    int32_t end;
    GetPieceRange(piece, &start, &end);
    for (t_interval_node *node = FirstNode(&m_intervals); node; node = node->next) {
        t_section_interval *interval = node->item;
        if (!interval->isFree && (!train || interval->train == train) && interval->start <= end &&
            interval->end >= start)
            return interval;
    }
    return nullptr;
}

int CTrackSection::GetOccupyingTrain(CBaseTrack *piece, CTrain **train)
{
    t_section_interval *interval = FirstOccupying(piece, nullptr);
    *train = interval ? interval->train : nullptr;
    return interval != nullptr;
}

int CTrackSection::IsOccupiedBy(CBaseTrack *piece, CTrain *train)
{
    return FirstOccupying(piece, train) != nullptr;
}

int CTrackSection::IsOccupied()
{
    return !(m_intervals.num() == 1 && FirstInterval()->isFree);
}

int CTrackSection::IsCrossingSection()
{
    return m_tracks.num() == 1 && GetFirstTrack()->IsCrossing();
}

int CTrackSection::IsPointSection()
{
    return m_tracks.num() == 1 && GetFirstTrack()->IsPoint();
}

t_section_interval *CTrackSection::GetIntervalAt(int32_t distance)
{
    int64_t reached = 0;
    for (t_interval_node *node = FirstNode(&m_intervals); node; node = node->next) {
        reached += node->item->end - node->item->start;
        if (reached >= distance)
            return node->item;
    }
    return LastInterval();
}

CBaseTrack *CTrackSection::TrackAt(double distance, double *trackStart, double *trackEnd)
{
    double start = 0.0;
    CBaseTrack *piece = nullptr;
    for (t_track_list_node *node = FirstNode(&m_tracks); node; node = node->next) {
        piece = node->item;
        double end = start + piece->GetRouteLength(m_route);
        if (end >= distance || !node->next) {
            *trackStart = start;
            *trackEnd = end;
            break;
        }
        start = end;
    }
    ASSERT(piece);
    return piece;
}

void CTrackSection::GetPointAt(t_section_interval *interval, int32_t offset, double point[3])
{
    double distance = (static_cast<double>(interval->start) + offset) / kThousandths;
    double start;
    double end;
    CBaseTrack *piece = TrackAt(distance, &start, &end);
    piece->GetPointAt(distance - start, point);
}

// Pieces are found by their ranges in thousandths, the section's own measure, so that
// a train placed back where FindPosition put it (CRailwayGraph::PlaceTrain) stands on
// the same thousandth; summed piece lengths drift from those ranges along a section.
void CTrackSection::FindPosition(t_section_interval *interval, int which, CBaseTrack **piece, float *distance,
                                 int *direction)
{
    int32_t at = which == 1 ? interval->start : interval->end;
    int32_t start = 0;
    CBaseTrack *found = nullptr;
    int32_t end = 0;
    for (t_track_list_node *node = FirstNode(&m_tracks); node; node = node->next) {
        found = node->item;
        end = start + TrackLength(found);
        if (end >= at || !node->next)
            break;
        start = end;
    }
    ASSERT(found);
    int sectionDir = found->GetSectionDir();
    *piece = found;
    *distance = static_cast<float>((sectionDir == 1 ? at - start : end - at) / kThousandths);
    *direction = interval->direction * sectionDir;
}

int CTrackSection::EnterForward(CTrain *train, t_section_interval **interval, int32_t *offset, int *direction,
                                t_graph_result *result)
{
    return Enter(m_endEnd, train, interval, offset, direction, result);
}

int CTrackSection::EnterBackward(CTrain *train, t_section_interval **interval, int32_t *offset, int *direction,
                                 t_graph_result *result)
{
    return Enter(m_startEnd, train, interval, offset, direction, result);
}
