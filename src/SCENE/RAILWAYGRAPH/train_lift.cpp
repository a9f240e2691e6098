/*
 * Records each train that holds an interval of a section, with where its front stood, and takes
 * those trains off the track, so the section can be rebuilt; PutBack then asks the graph to place
 * each one again at its recorded front. The list persists between calls, so a TakeOff must be
 * followed by a PutBack before the records are dropped.
 */
#include "SCENE/RAILWAYGRAPH/train_lift.h"

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"
#include "SCENE/RAILWAYGRAPH/train.h"

void CLiftedTrains::TakeOff(CTrackSection *section)
{
    // Noted first, taken off after: leaving the track rewrites the section's intervals.
    for (t_list_node<t_section_interval *> *node = FirstNode(section->GetIntervals()); node; node = node->next) {
        CTrain *train = node->item->train;
        if (!train)
            continue;
        // A train holding several intervals of the section is recorded only once, by a linear
        // search of the list, which includes trains recorded by an earlier TakeOff.
        bool known = false;
        for (t_list_node<t_lifted_train> *lifted = FirstNode(&m_trains); lifted && !known; lifted = lifted->next)
            known = lifted->item.train == train;
        if (known)
            continue;
        t_lifted_train lifted = {train, nullptr, 0.0f, 0};
        // The front position must be read before ResetPlacement below, since it is what PlaceTrain
        // gets back.
        train->GetFrontPosition(&lifted.piece, &lifted.distance, &lifted.direction);
        m_trains.add_tail(lifted);
    }
    // Resets every listed train, including any recorded by an earlier TakeOff that was not yet put
    // back.
    for (t_list_node<t_lifted_train> *lifted = FirstNode(&m_trains); lifted; lifted = lifted->next)
        lifted->item.train->ResetPlacement();
}

void CLiftedTrains::PutBack()
{
    for (t_list_node<t_lifted_train> *node = FirstNode(&m_trains); node; node = node->next) {
        const t_lifted_train &lifted = node->item;
        t_graph_result result;
        if (!m_graph->PlaceTrain(lifted.train, lifted.piece, lifted.distance, lifted.direction, &result)) {
            DebugLog("Train %d no longer fits on the track and was deleted", lifted.train->GetId());
            m_graph->DeleteTrain(lifted.train);
        }
    }
    // Emptied even when trains were deleted, so the next TakeOff starts from nothing.
    m_trains.delete_all();
}
