// Laying a train's vehicles along the intervals it occupies.

#include "COMMON/reporters.h"
#include "COMMON/vector3.h"
#include "SCENE/RAILWAYGRAPH/catalog_train.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/track_interval.h"
#include "SCENE/RAILWAYGRAPH/track_units.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"

namespace {

typedef t_list_node<t_section_interval *> t_chain_node;

// The walk down the chain, front to back. `room` is what is left of the current
// interval before the part the vehicles so far have taken; `base` is how much of it
// they took, measured from the interval's start when the train runs against it.
struct t_chain_walk {
    t_chain_node *node;
    int32_t room;
    int32_t base;
    int32_t carry;  // how far the last vehicle reached into the next interval

    // Moves on while `offset` lies past the room, shifting the offsets by what was
    // passed; at the chain's far end the offsets stop at its end.
    void Reach(int32_t *offset, int32_t *other, int32_t *length, bool addCarry)
    {
        while (*offset > room) {
            if (!node->next) {
                *offset = room;
                return;
            }
            int32_t shift = (addCarry ? carry : 0) - room;
            *offset += shift;
            *other += shift;
            *length += shift;
            carry = 0;
            base = 0;
            node = node->next;
            room = node->item->Length();
        }
    }

    void Point(int32_t offset, double point[3]) const
    {
        t_section_interval *interval = node->item;
        interval->GetPoint(interval->direction == 1 ? room - offset : base + offset, point);
    }
};

}  // namespace

int CTrain::PlaceVehicles(t_vehicle_placement *placements)
{
    ASSERT(placements);
    t_chain_node *head = FirstNode(&m_occupied);
    if (!head)
        return 0;
    t_chain_walk walk = {head, head->item->Length(), 0, 0};
    int index = 0;
    for (t_list_node<CRailwayVehicle *> *node = FirstNode(&m_vehicles); node; node = node->next, ++index) {
        ASSERT(index < kMaxTrainVehicles);
        const CCatalogTrain *entry = node->item->GetCatalogTrain();
        int32_t front = FloatThousandths(entry->GetFrontAxle());
        int32_t back = FloatThousandths(entry->GetBackAxle());
        int32_t length = FloatThousandths(entry->GetLength());
        t_vehicle_placement &placement = placements[index];

        walk.Reach(&front, &back, &length, true);
        walk.Point(front, placement.frontAxle);
        int32_t unused = 0;
        walk.Reach(&back, &unused, &length, false);
        walk.Point(back, placement.backAxle);
        if (length >= walk.room) {
            walk.carry = length - walk.room;
            walk.room = 0;
        } else {
            walk.carry = 0;
            walk.room -= length;
        }
        walk.base += length;

        for (int k = 0; k < 3; ++k)
            placement.direction[k] = static_cast<float>(placement.frontAxle[k] - placement.backAxle[k]);
        NormaliseIfLongEnough(placement.direction);
        placement.spare = 0.0f;
    }
    return 1;
}
