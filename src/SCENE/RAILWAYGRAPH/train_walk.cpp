#include "SCENE/RAILWAYGRAPH/train_walk.h"

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/track_interval.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"
#include "SCENE/RAILWAYGRAPH/train.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// The interval next to this one in its section, the way the walk goes.
t_interval_node *Neighbour(const t_section_interval *interval, int direction)
{
    return direction > 0 ? interval->sectionNode->next : interval->sectionNode->prev;
}

// Where the walk, going in `direction`, starts into the section from the offset: in
// the interval that holds the track just beyond it, or at the section's far end.
t_track_point Locate(CTrackSection *section, int32_t offset, int direction)
{
    for (t_interval_node *node = FirstNode(section->GetIntervals()); node; node = node->next) {
        t_section_interval *interval = node->item;
        bool holds = direction > 0 ? interval->start <= offset && offset < interval->end
                                   : interval->start < offset && offset <= interval->end;
        if (holds)
            return {interval, offset - interval->start, direction};
    }
    t_interval_node *end = direction > 0 ? LastNode(section->GetIntervals()) : FirstNode(section->GetIntervals());
    ASSERT(end);
    return {end->item, direction > 0 ? end->item->Length() : 0, direction};
}

// A new free interval of the section, linked right after the node, or at the head
// for none.
t_section_interval *NewFreeAfter(CTrackSection *section, t_interval_node *node, int32_t start, int32_t end)
{
    t_section_interval *interval = new (std::nothrow) t_section_interval(section, start, end);
    ASSERT(interval);
    TGList<t_section_interval *> *intervals = section->GetIntervals();
    interval->sectionNode = node ? intervals->add_after(node, interval) : intervals->add_head(interval);
    return interval;
}

// The free interval of the section that holds the whole stretch [low, high].
t_section_interval *FreeIntervalHolding(CTrackSection *section, int32_t low, int32_t high)
{
    for (t_interval_node *node = FirstNode(section->GetIntervals()); node; node = node->next) {
        t_section_interval *interval = node->item;
        if (interval->isFree && interval->start <= low && high <= interval->end)
            return interval;
    }
    ASSERT(!"a walked stretch lies in one free interval");
    return nullptr;
}

// Cuts [low, high] out of the free interval as an interval of its own, in its place
// in the section; the rest stays free on either side.
t_section_interval *SplitOff(t_section_interval *free, int32_t low, int32_t high)
{
    if (free->start == low && free->end == high)
        return free;
    CTrackSection *section = free->section;
    if (free->start == low) {
        t_section_interval *taken = NewFreeAfter(section, free->sectionNode->prev, low, high);
        free->start = high;
        return taken;
    }
    t_section_interval *taken = NewFreeAfter(section, free->sectionNode, low, high);
    if (high < free->end)
        NewFreeAfter(section, taken->sectionNode, high, free->end);
    free->end = low;
    return taken;
}

// Takes [low, high] away from the edge of the free interval; an interval left with
// nothing goes.
void CutEdge(t_section_interval *free, int32_t low, int32_t high)
{
    if (free->start == low && free->end == high)
        delete free;
    else if (free->start == low)
        free->start = high;
    else
        free->end = low;
}

// The outer `amount` of the occupied interval, on its end side or its start side,
// becomes free track.
void FreeOuterPart(t_section_interval *interval, int32_t amount, bool endSide)
{
    t_interval_node *beside = Neighbour(interval, endSide ? 1 : -1);
    t_section_interval *free = beside && beside->item->isFree ? beside->item : nullptr;
    if (endSide) {
        interval->end -= amount;
        if (free)
            free->start = interval->end;
        else
            NewFreeAfter(interval->section, interval->sectionNode, interval->end, interval->end + amount);
    } else {
        interval->start += amount;
        if (free)
            free->end = interval->start;
        else
            NewFreeAfter(interval->section, interval->sectionNode->prev, interval->start - amount, interval->start);
    }
}

}  // namespace

CTrainWalk::CTrainWalk(CTrain *train, t_graph_result *result, int options)
    : m_train(train), m_result(result), m_options(options), m_walked(0)
{
}

int CTrainWalk::Walk(t_track_point point, int32_t distance)
{
    int32_t remaining = distance;
    for (;;) {
        t_section_interval *interval = point.interval;
        int32_t available = point.direction > 0 ? interval->Length() - point.offset : point.offset;
        int32_t take = std::min(available, remaining);
        if (take > 0) {
            if (!Cover(point, take))
                return 0;
            remaining -= take;
            point.offset += point.direction * take;
        }
        if (remaining <= 0)
            return 1;
        if (t_interval_node *next = Neighbour(interval, point.direction)) {
            point.interval = next->item;
            point.offset = point.direction > 0 ? 0 : next->item->Length();
        } else if (!Enter(&point)) {
            return 0;
        }
    }
}

bool CTrainWalk::Cover(const t_track_point &point, int32_t length)
{
    t_section_interval *interval = point.interval;
    bool own = interval->train == m_train && (m_options & kWalkOwnIntervalsFree);
    if (!interval->isFree && !own) {
        CRailwayGraph::SetResult(m_result, GRAPH_TRAIN_AHEAD, m_train, interval->train);
        return false;
    }
    t_walk_stretch stretch = {interval->section, interval->start + point.offset,
                              interval->start + point.offset + point.direction * length, point.direction};
    int32_t low = std::min(stretch.from, stretch.to);
    int32_t high = std::max(stretch.from, stretch.to);
    // Round a loop shorter than the walk, the walk would meet its own way.
    for (t_list_node<t_walk_stretch> *node = FirstNode(&m_stretches); node; node = node->next) {
        const t_walk_stretch &met = node->item;
        if (met.section == stretch.section && std::min(met.from, met.to) < high && low < std::max(met.from, met.to)) {
            CRailwayGraph::SetResult(m_result, GRAPH_TRAIN_AHEAD, m_train, m_train);
            return false;
        }
    }
    m_stretches.add_tail(stretch);
    m_walked += length;
    return true;
}

bool CTrainWalk::Enter(t_track_point *point)
{
    CTrackSection *section = point->interval->section;
    t_section_interval *next;
    int32_t offset;
    int direction;
    int entered = point->direction > 0 ? section->EnterForward(m_train, &next, &offset, &direction, m_result)
                                       : section->EnterBackward(m_train, &next, &offset, &direction, m_result);
    if (!entered)
        return false;
    if ((m_options & kWalkStopsAtRedSignal) && direction == 1 && next->IsStopSignal()) {
        m_result->code = kRedSignalAhead;
        return false;
    }
    *point = {next, offset, direction};
    return true;
}

t_track_point TrainEdge(CTrain *train, bool front)
{
    t_list_node<t_section_interval *> *node =
        front ? FirstNode(train->GetIntervals()) : LastNode(train->GetIntervals());
    ASSERT(node);
    t_section_interval *interval = node->item;
    // The front lies at the interval's end when the train travels towards it.
    int outwards = front ? interval->direction : -interval->direction;
    return {interval, outwards > 0 ? interval->Length() : 0, outwards};
}

t_track_point PointBehind(CBaseTrack *piece, float distance, int direction)
{
    CTrackSection *section = piece->GetSection();
    ASSERT(section);
    int32_t start;
    int32_t end;
    section->GetPieceRange(piece, &start, &end);
    // Rounded, so that a position read back from the track (CTrackSection::FindPosition)
    // comes back to the same thousandth.
    int32_t along = static_cast<int32_t>(std::lround(static_cast<double>(distance) * 1000.0));
    int32_t offset = piece->GetSectionDir() > 0 ? start + along : end - along;
    offset = std::max(start, std::min(end, offset));
    int travel = direction * piece->GetSectionDir();
    return Locate(section, offset, -travel);
}

void OccupyStretches(CTrain *train, TGList<t_walk_stretch> &stretches, bool atFront)
{
    for (t_list_node<t_walk_stretch> *node = FirstNode(&stretches); node; node = node->next) {
        const t_walk_stretch &stretch = node->item;
        int travel = atFront ? stretch.direction : -stretch.direction;
        int32_t low = std::min(stretch.from, stretch.to);
        int32_t high = std::max(stretch.from, stretch.to);
        t_section_interval *free = FreeIntervalHolding(stretch.section, low, high);
        TGList<t_section_interval *> *chain = train->GetIntervals();
        t_list_node<t_section_interval *> *endNode = atFront ? FirstNode(chain) : LastNode(chain);
        t_section_interval *last = endNode ? endNode->item : nullptr;
        bool continues = last && last->section == stretch.section && last->direction == travel &&
                         (stretch.direction > 0 ? last->end : last->start) == stretch.from;
        if (continues) {
            (stretch.direction > 0 ? last->end : last->start) = stretch.to;
            CutEdge(free, low, high);
        } else {
            SplitOff(free, low, high)->Occupy(train, travel, atFront ? 0 : 2);
        }
    }
}

void ShrinkOccupation(CTrain *train, int32_t distance, bool atFront)
{
    int32_t remaining = distance;
    while (remaining > 0) {
        TGList<t_section_interval *> *chain = train->GetIntervals();
        t_list_node<t_section_interval *> *node = atFront ? FirstNode(chain) : LastNode(chain);
        if (!node)
            return;
        t_section_interval *interval = node->item;
        int32_t length = interval->Length();
        if (remaining >= length) {
            remaining -= length;
            train->LeaveInterval(interval);
            continue;
        }
        // The front edge lies at the interval's end when the train travels towards it.
        FreeOuterPart(interval, remaining, atFront == (interval->direction > 0));
        return;
    }
}
