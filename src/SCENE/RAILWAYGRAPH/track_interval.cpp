/*
 * Keeps each interval linked into two lists at once: its section's list of intervals and, while it
 * is occupied, its train's chain. The constructors and Occupy store the nodes returned by the list
 * inserts, and the destructor and MergeFree rely on those nodes to unlink intervals. GetPoint and
 * IsStopSignal ask the section for its geometry and pieces.
 */
#include "SCENE/RAILWAYGRAPH/track_interval.h"

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"
#include "SCENE/RAILWAYGRAPH/train.h"

t_section_interval::t_section_interval(int isFree, int32_t start, int32_t end, CTrackSection *section, int atFront,
                                       CTrain *train, int direction)
    : isFree(isFree),
      start(start),
      end(end),
      section(section),
      sectionNode(nullptr),
      train(train),
      trainNode(nullptr),
      direction(direction)
{
    ASSERT(section);
    TGList<t_section_interval *> *intervals = section->GetIntervals();
    // The nodes are kept so the destructor can pass them to delete_node.
    sectionNode = atFront ? intervals->add_head(this) : intervals->add_tail(this);
    if (train)
        trainNode = train->GetIntervals()->add_tail(this);
}

t_section_interval::t_section_interval(CTrackSection *section, int32_t start, int32_t end)
    : isFree(1),
      start(start),
      end(end),
      section(section),
      sectionNode(nullptr),
      train(nullptr),
      trainNode(nullptr),
      direction(0)
{
}

t_section_interval::~t_section_interval()
{
    // A null node means nothing to unlink, which covers the second constructor's unlinked record
    // and a free interval's train side.
    if (sectionNode)
        section->GetIntervals()->delete_node(sectionNode);
    if (trainNode)
        train->GetIntervals()->delete_node(trainNode);
}

void t_section_interval::ShrinkStart(int32_t amount)
{
    // For example, start 5 with amount 8 gives 0, and amount 3 gives 2.
    start = amount < start ? start - amount : 0;
}

void t_section_interval::ShrinkEnd(int32_t amount)
{
    end = amount < end ? end - amount : 0;
}

void t_section_interval::Occupy(CTrain *occupant, int travel, int where)
{
    ASSERT(occupant && !trainNode);
    isFree = 0;
    train = occupant;
    TGList<t_section_interval *> *chain = occupant->GetIntervals();
    if (where == 0) {
        trainNode = chain->add_head(this);
        direction = travel;
    } else {
        trainNode = chain->add_tail(this);
        direction = where == 1 ? -travel : travel;
    }
}

void t_section_interval::GetPoint(int32_t offset, double point[3])
{
    section->GetPointAt(this, offset, point);
}

void t_section_interval::MergeFree()
{
    if (!isFree)
        return;
    ASSERT(sectionNode);
    // Deleting a neighbour runs its destructor, which removes it from the section list; so free
    // [0,40), this free [40,70) and free [70,100) become one interval [0,100).
    if (sectionNode->prev && sectionNode->prev->item->isFree) {
        t_section_interval *previous = sectionNode->prev->item;
        start = previous->start;
        delete previous;
    }
    if (sectionNode->next && sectionNode->next->item->isFree) {
        t_section_interval *next = sectionNode->next->item;
        end = next->end;
        delete next;
    }
}

int t_section_interval::IsStopSignal()
{
    // Only a section made of exactly one piece can report a stop.
    if (section->GetTracks()->num() != 1)
        return 0;
    CBaseTrack *piece = section->GetFirstTrack();
    return piece->IsSemaphore() && piece->IsSignalOff();
}
