#pragma once

#include "COMMON/tglist.h"

class CBaseTrack;
class CRailwayGraph;
class CTrackSection;
class CTrain;

// The trains taken off a section while it is split around a piece that is removed or
// edited, and where their fronts stood, to put them back when the change is done.
class CLiftedTrains {
public:
    explicit CLiftedTrains(CRailwayGraph *graph) : m_graph(graph) {}
    CLiftedTrains(const CLiftedTrains &) = delete;
    CLiftedTrains &operator=(const CLiftedTrains &) = delete;

    // Takes every train holding an interval of the section off the track, each once.
    void TakeOff(CTrackSection *section);
    // Places them again where their fronts stood, in the order they were taken off;
    // one that no longer fits is deleted, with a diagnostic.
    void PutBack();

private:
    struct t_lifted_train {
        CTrain *train;
        CBaseTrack *piece;
        float distance;
        int direction;
    };

    CRailwayGraph *m_graph;
    TGList<t_lifted_train> m_trains;
};
