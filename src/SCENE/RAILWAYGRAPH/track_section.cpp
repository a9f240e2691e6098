/*
 * Keeps a chain of pieces joined end to end, measured in 32-bit thousandths, along with the open
 * ends at its start and end and a list of intervals from 0 that are free or held by a train.
 * AddTrack grows the chain at either open end and shifts or extends intervals to match.
 * RemoveFirstTrack and RemoveLastTrack shrink the chain from one end and refuse while a train is
 * on the piece. Two caches follow the chain: a thousandths range table kept in step while valid,
 * and double cumulative lengths rebuilt lazily; LengthsChanged drops both. The bounds box is
 * likewise grown incrementally or recounted when stale.
 */
#include "SCENE/RAILWAYGRAPH/track_section.h"

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/track_units.h"

#include <algorithm>
#include <new>

namespace {

void NewFreeInterval(CTrackSection *section, int32_t start, int32_t end, int atFront)
{
    t_section_interval *interval = new (std::nothrow) t_section_interval(1, start, end, section, atFront, nullptr, 0);
    // An allocation failure stops at this ASSERT. The pointer is not kept, so the interval is
    // found again through the section's interval list.
    ASSERT(interval);
}

}  // namespace

CTrackSection::CTrackSection()
    : m_startEnd(nullptr), m_endEnd(nullptr), m_lastTrackNode(nullptr), m_rangesMeasured(true), m_lengthsMeasured(false),
      m_boundsFresh(true), m_route(0), m_boxMin{}, m_boxMax{}
{
}

CTrackSection::~CTrackSection()
{
    DeleteIntervals();
}

void CTrackSection::DeleteIntervals()
{
    // Each delete must take its node out of m_intervals, or this loop would never advance.
    while (t_interval_node *node = FirstNode(&m_intervals))
        delete node->item;
}

CBaseTrack *CTrackSection::GetFirstTrack()
{
    t_track_list_node *node = FirstNode(&m_tracks);
    return node ? node->item : nullptr;
}

CBaseTrack *CTrackSection::GetLastTrack()
{
    return m_lastTrackNode ? m_lastTrackNode->item : nullptr;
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
    // Uses the piece's length on the section's route m_route, not on the piece's own current
    // route.
    return DoubleThousandths(piece->GetRouteLength(m_route));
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
    m_lengthsMeasured = false;
    int piecesBefore = m_tracks.num();
    // A junction or signal, or the first piece, is put at the head and sets the section's start
    // and end from its current route, with one free interval over its length.
    if (piece->IsJunctionOrSignal() || m_tracks.num() == 0) {
        t_track_list_node *node = m_tracks.add_head(piece);
        // The first node added is also the tail, and later head insertions leave m_lastTrackNode
        // where it is.
        if (!m_lastTrackNode)
            m_lastTrackNode = node;
        AddRange(piece, true);
        piece->SetSectionDir(1);
        int type;
        float angle;
        float radius;
        piece->GetRouteInfo(piece->GetRoute(), &m_startEnd, &m_endEnd, &type, &angle, &radius);
        NewFreeInterval(this, 0, length, 0);
    } else if (m_startEnd->linkedTrack == piece) {
        m_tracks.add_head(piece);
        AddRange(piece, true);
        t_section_interval *first = FirstInterval();
        if (first->isFree) {
            first->end += length;
        } else {
            NewFreeInterval(this, 0, length, 1);
        }
        // Starts at the second node because the first interval is either the one just extended or
        // the new front interval, and both already begin at 0.
        for (t_interval_node *node = FirstNode(&m_intervals)->next; node; node = node->next) {
            node->item->start += length;
            node->item->end += length;
        }
        // If the piece's end 0 meets the old start, the piece runs against the section, so its end
        // 1 becomes the new start.
        bool reversed = piece->GetEnd(0) == m_startEnd->linkedEnd;
        piece->SetSectionDir(reversed ? -1 : 1);
        m_startEnd = piece->GetEnd(reversed ? 1 : 0);
    } else if (m_endEnd->linkedTrack == piece) {
        m_lastTrackNode = m_tracks.add_tail(piece);
        AddRange(piece, false);
        t_section_interval *last = LastInterval();
        if (last->isFree) {
            last->end += length;
        } else {
            NewFreeInterval(this, last->end, last->end + length, 0);
        }
        // If the piece's end 0 meets the old end, the piece runs with the section, so its end 1
        // becomes the new end.
        bool forward = piece->GetEnd(0) == m_endEnd->linkedEnd;
        piece->SetSectionDir(forward ? 1 : -1);
        m_endEnd = piece->GetEnd(forward ? 1 : 0);
    }
    piece->SetSection(this);
    piece->Rebuild();
    // A piece linked to neither open end leaves the chain unchanged, so the full recount runs
    // instead of growing the box.
    if (m_tracks.num() > piecesBefore)
        BoundsAfterAdding(piece);
    else
        UpdateBounds();
}

void CTrackSection::BoundsAfterAdding(CBaseTrack *piece)
{
    // A lone piece is recounted rather than united, since m_boxMin and m_boxMax still hold the
    // previous contents or the constructor's zeros.
    if (!m_boundsFresh || m_tracks.num() == 1) {
        UpdateBounds();
        return;
    }
    float boxMin[3];
    float boxMax[3];
    piece->GetBounds(boxMin, boxMax);
    for (int k = 0; k < 3; ++k) {
        m_boxMin[k] = boxMin[k] < m_boxMin[k] ? boxMin[k] : m_boxMin[k];
        m_boxMax[k] = boxMax[k] > m_boxMax[k] ? boxMax[k] : m_boxMax[k];
    }
}

void CTrackSection::AddRange(CBaseTrack *piece, bool atFront)
{
    // While the table is stale, skipping is enough, because Ranges rebuilds it from the whole
    // chain.
    if (m_rangesMeasured)
        m_ranges.Add(piece, TrackLength(piece), atFront);
}

void CTrackSection::DropRange(bool atFront)
{
    if (m_rangesMeasured)
        m_ranges.Drop(atFront);
}

CSectionRanges &CTrackSection::Ranges()
{
    // The rebuild appends in chain order, so table index i is the i-th piece.
    if (!m_rangesMeasured) {
        m_ranges.Clear();
        m_rangesMeasured = true;
        for (t_track_list_node *node = FirstNode(&m_tracks); node; node = node->next)
            AddRange(node->item, false);
    }
    return m_ranges;
}

void CTrackSection::MeasureLengths()
{
    if (m_lengthsMeasured)
        return;
    m_lengthPieces.clear();
    m_lengthEnds.clear();
    double end = 0.0;
    // m_lengthEnds holds each piece's cumulative end; lengths 2.5 and 1.0 give 2.5 and 3.5.
    for (t_track_list_node *node = FirstNode(&m_tracks); node; node = node->next) {
        end = end + node->item->GetRouteLength(m_route);
        m_lengthPieces.push_back(node->item);
        m_lengthEnds.push_back(end);
    }
    m_lengthsMeasured = true;
}

void CTrackSection::LengthsChanged()
{
    m_rangesMeasured = false;
    m_lengthsMeasured = false;
}

void CTrackSection::ResetEnds()
{
    // Needs a non-empty chain. A piece with section direction 1 enters at end 0 and leaves at end
    // 1; with −1 the ends swap.
    CBaseTrack *first = FirstNode(&m_tracks)->item;
    CBaseTrack *last = m_lastTrackNode->item;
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
    // Assumes node is the first or last piece, since the range is dropped from the front or the
    // back only.
    DropRange(node == FirstNode(&m_tracks));
    if (node == m_lastTrackNode)
        m_lastTrackNode = node->prev;
    m_tracks.delete_node(node);
    m_lengthsMeasured = false;
    // Bounds are only marked stale here, so the next BoundsAfterAdding does a full recount.
    m_boundsFresh = false;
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
    // The first piece starts at 0, so the end of its range is its length.
    if (!Unchain(FirstNode(&m_tracks), &start, &length))
        return 0;
    if (m_tracks.num() == 0)
        return 1;
    // Intervals lying wholly within the removed piece go, but at least one interval always stays;
    // ShrinkStart and ShrinkEnd then pull the rest back by that length.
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
    if (!Unchain(m_lastTrackNode, &start, &end))
        return 0;
    if (m_tracks.num() == 0)
        return 1;
    // For example, piece [600,900] over [0,500][500,700][700,900] gives a cut of 300. Deleting
    // [700,900] leaves a cut of 100, and [500,700] stops the loop, so ShrinkEnd gets 100.
    int32_t cut = end - start;
    while (m_intervals.num() > 1 && LastInterval()->start >= start) {
        t_section_interval *last = LastInterval();
        cut -= last->Length();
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
    return m_lastTrackNode && m_lastTrackNode->item == piece;
}

// A lone semaphore stays out of runs too: only alone in its section does its
// interval tell a train to stop.
int CTrackSection::IsPlain()
{
    // A chain of 0 or 2 or more pieces counts as plain.
    if (m_tracks.num() != 1)
        return 1;
    CBaseTrack *piece = GetFirstTrack();
    return !(piece->IsPoint() || piece->IsCrossing() || piece->IsSemaphore());
}

int CTrackSection::UpdateBounds()
{
    m_boundsFresh = true;
    // The first piece's box seeds both corners; with no pieces the old box stays and 0 is
    // returned.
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
    // Caches are dropped first because rebuilding the pieces can change their lengths.
    LengthsChanged();
    for (t_track_list_node *node = FirstNode(&m_tracks); node; node = node->next)
        node->item->Rebuild();
    UpdateBounds();
}

int CTrackSection::GetVertexCount()
{
    int count = 0;
    // Sums GetSegmentCount over the chain in order.
    for (t_track_list_node *node = FirstNode(&m_tracks); node; node = node->next)
        count += node->item->GetSegmentCount();
    return count;
}

// A piece not in the chain lies after all of it.
void CTrackSection::GetPieceRange(CBaseTrack *piece, int32_t *start, int32_t *end)
{
    *start = Ranges().StartOf(piece);
    *end = *start + TrackLength(piece);
}

t_section_interval *CTrackSection::FirstOccupying(CBaseTrack *piece, CTrain *train)
{
    // Most sections are free: then no range needs finding.
    bool occupied = false;
    for (t_interval_node *node = FirstNode(&m_intervals); node && !occupied; node = node->next)
        occupied = !node->item->isFree && (!train || node->item->train == train);
    if (!occupied)
        return nullptr;
    int32_t start;
    int32_t end;
    GetPieceRange(piece, &start, &end);
    for (t_interval_node *node = FirstNode(&m_intervals); node; node = node->next) {
        t_section_interval *interval = node->item;
        // Bounds are inclusive, so an interval touching the piece's range counts: with piece
        // [500,800], a held [800,900] is found.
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
    // Anything but a single free interval reports occupied, including an empty interval list.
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
        reached += node->item->Length();
        // A distance on a boundary belongs to the earlier interval. With lengths 500 and 300, 500
        // gives the first, 501 the second, and 2000 the last.
        if (reached >= distance)
            return node->item;
    }
    return LastInterval();
}

CBaseTrack *CTrackSection::TrackAt(double distance, double *trackStart, double *trackEnd)
{
    MeasureLengths();
    ASSERT(!m_lengthPieces.empty());
    // lower_bound finds the first cumulative end at or past distance, so a boundary goes to the
    // earlier piece and a distance past the end goes to the last piece.
    auto reached = std::lower_bound(m_lengthEnds.begin(), m_lengthEnds.end(), distance);
    size_t index = reached == m_lengthEnds.end() ? m_lengthEnds.size() - 1
                                                  : static_cast<size_t>(reached - m_lengthEnds.begin());
    *trackStart = index == 0 ? 0.0 : m_lengthEnds[index - 1];
    *trackEnd = m_lengthEnds[index];
    return m_lengthPieces[index];
}

void CTrackSection::GetPointAt(t_section_interval *interval, int32_t offset, double point[3])
{
    // The interval's start plus offset, both in thousandths, is converted back to length units
    // before the lookup.
    double distance = (static_cast<double>(interval->start) + offset) / kDoubleThousandths;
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
    // which 1 takes the interval's start; any other value takes its end.
    int32_t at = which == 1 ? interval->start : interval->end;
    ASSERT(m_tracks.num() > 0);
    CSectionRanges &ranges = Ranges();
    size_t index = ranges.IndexReaching(at);
    CBaseTrack *found = ranges.Piece(index);
    int32_t start = ranges.Start(index);
    int32_t end = ranges.End(index);
    int sectionDir = found->GetSectionDir();
    *piece = found;
    *distance = static_cast<float>((sectionDir == 1 ? at - start : end - at) / kDoubleThousandths);
    *direction = interval->direction * sectionDir;
}

int CTrackSection::EnterForward(CTrain *train, t_section_interval **interval, int32_t *offset, int *direction,
                                t_graph_result *result)
{
    // A forward entry goes in at the end end.
    return Enter(m_endEnd, train, interval, offset, direction, result);
}

int CTrackSection::EnterBackward(CTrain *train, t_section_interval **interval, int32_t *offset, int *direction,
                                 t_graph_result *result)
{
    // A backward entry goes in at the start end.
    return Enter(m_startEnd, train, interval, offset, direction, result);
}
