#pragma once

#include "COMMON/tglist.h"

#include <cstdint>

class CBaseTrack;
class CTrackSection;
class CTrain;
struct t_graph_result;
struct t_section_interval;

// How the railway graph walks a train's way along the sections, thousandths at a
// time: testing a stretch before it is taken, then taking or freeing it. Only the
// graph's train operations use it.

// A point on the track and the way a walk goes from it.
struct t_track_point {
    t_section_interval *interval;
    int32_t offset;  // thousandths from the interval's start
    int direction;   // of the walk along the section: +1 towards its end end
};

// One stretch of one section that a walk covered, from where it came in to where it
// left, in thousandths from the section's start.
struct t_walk_stretch {
    CTrackSection *section;
    int32_t from;
    int32_t to;
    int direction;  // of the walk
};

// What a walk may pass.
enum : int {
    kWalkOwnIntervalsFree = 1,  // the train's own intervals count as free
    kWalkStopsAtRedSignal = 2,  // a semaphore showing stop, entered forwards, ends it
};

class CTrainWalk {
public:
    CTrainWalk(CTrain *train, t_graph_result *result, int options = 0);
    CTrainWalk(const CTrainWalk &) = delete;
    CTrainWalk &operator=(const CTrainWalk &) = delete;

    // Walks the distance from the point, asking each section's boundary routine to
    // lead on into the next (which may switch and reserve junctions for the train).
    // 1 when every interval covered is free; 0 at one held by another train (code 2
    // {other train, train}), at track the walk already covered (code 2 {train,
    // train}), at a refusal of a boundary routine, or at a red signal
    // (kRedSignalAhead).
    int Walk(t_track_point start, int32_t distance);

    // The stretches covered, in order, and their length added up.
    TGList<t_walk_stretch> &GetStretches() { return m_stretches; }
    int32_t GetWalked() const { return m_walked; }

private:
    bool Cover(const t_track_point &point, int32_t length);
    bool Enter(t_track_point *point);

    CTrain *m_train;
    t_graph_result *m_result;
    int m_options;
    TGList<t_walk_stretch> m_stretches;
    int32_t m_walked;
};

// The edge of the train's chain at its front (walking on forwards) or its rear
// (walking on backwards). The train must stand on the track.
t_track_point TrainEdge(CTrain *train, bool front);

// The point at the distance (length units) from the piece's end 0, the walk going
// against the direction of travel (+1 towards end 1), along the body of a train
// whose front stands there. The point is kept on the piece.
t_track_point PointBehind(CBaseTrack *piece, float distance, int direction);

// Makes the stretches, free when they were walked, the train's, joining its chain at
// the front (in walk order, outwards) or at the rear. A stretch that continues the
// chain's end interval in its section lengthens it.
void OccupyStretches(CTrain *train, TGList<t_walk_stretch> &stretches, bool atFront);

// Frees the distance of the train's chain from its front or rear end inwards, never
// past the chain's other end; freed track joins the free track beside it.
void ShrinkOccupation(CTrain *train, int32_t distance, bool atFront);
