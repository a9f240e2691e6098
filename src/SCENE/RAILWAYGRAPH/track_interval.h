#pragma once

#include "COMMON/tglist.h"

#include <cstdint>

class CTrackSection;
class CTrain;

// One stretch of a track section, free or occupied by one train. A section's
// intervals cover it from 0 to its length without gaps, in thousandths of a length
// unit counted from the section's start end; an occupied interval is also a link of
// its train's chain. The section owns its intervals; the train owns only its nodes.
struct t_section_interval {
    typedef TGList<t_section_interval *>::t_node t_node;

    // Links the new interval into the section's list, at the front when atFront is
    // non-zero, else at the back; with a train, also at the back of the train's chain.
    // `direction` (+1 or -1) is the train's direction of travel along the section.
    t_section_interval(int isFree, int32_t start, int32_t end, CTrackSection *section, int atFront, CTrain *train,
                       int direction);
    // A free interval of the section that joins no list, for the caller's own use.
    t_section_interval(CTrackSection *section, int32_t start, int32_t end);
    // Leaves the section's list and, when it is in one, its train's chain.
    ~t_section_interval();
    t_section_interval(const t_section_interval &) = delete;
    t_section_interval &operator=(const t_section_interval &) = delete;

    // start - amount, or 0 when the amount is not below the start.
    void ShrinkStart(int32_t amount);
    // end - amount, or 0 when the amount is not below the end.
    void ShrinkEnd(int32_t amount);

    // The interval becomes the train's. where 0: at the front of the train's chain,
    // travelling in `direction`; 1: at the back, travelling against it; any other
    // value: at the back, travelling in it. It must be in no chain yet.
    void Occupy(CTrain *train, int direction, int where);

    // The point `offset` thousandths past the interval's start (CTrackSection::GetPointAt).
    void GetPoint(int32_t offset, double point[3]);

    // A free interval takes in the free intervals just before and after it, which are
    // deleted. Nothing for an occupied one.
    void MergeFree();

    // 1 when the interval's section is a lone semaphore set to stop.
    int IsStopSignal();

    int32_t Length() const { return end - start; }

    int32_t isFree;
    int32_t start;
    int32_t end;
    CTrackSection *section;
    t_node *sectionNode;  // none for a record of the caller's own
    CTrain *train;        // none while free
    t_node *trainNode;    // in the train's chain; none while free
    int32_t direction;
};

typedef t_section_interval::t_node t_interval_node;
