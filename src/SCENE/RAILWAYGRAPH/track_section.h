#pragma once

#include "COMMON/tglist.h"
#include "SCENE/RAILWAYGRAPH/section_ranges.h"
#include "SCENE/RAILWAYGRAPH/track_interval.h"
#include "SCENE/RAILWAYGRAPH/track_run.h"

#include <cstdint>
#include <vector>

class CBaseTrack;
class CTrain;
struct t_graph_result;
struct t_track_end;

// A chain of connected pieces that a train runs along without choosing a way: a run
// of plain pieces between junctions, or one junction or semaphore alone. It knows its
// two outer ends, its route (a lone junction's switch position), and which stretches
// of it which trains occupy, as intervals in thousandths of a length unit from its
// start end. A piece counts trunc(route length x 1000) thousandths, with the
// section's route. The railway graph owns sections and moves trains through them.
//
// Operations that may refuse answer 0 and leave the section as it was. Codes 11 and
// 101 written into a result are also posted to the game as they happen.
class CTrackSection {
public:
    // No pieces, no intervals, no ends, route 0, a zero box.
    CTrackSection();
    // Deletes every interval, which leaves its train's chain; the pieces stay.
    virtual ~CTrackSection();
    CTrackSection(const CTrackSection &) = delete;
    CTrackSection &operator=(const CTrackSection &) = delete;

    // The pieces from the start end to the end end; the intervals in order.
    TGList<CBaseTrack *> *GetTracks() { return &m_tracks; }
    TGList<t_section_interval *> *GetIntervals() { return &m_intervals; }
    // The first or last piece; none when the section is empty.
    CBaseTrack *GetFirstTrack();
    CBaseTrack *GetLastTrack();
    // The outer end records: of the first piece at the start, of the last at the end.
    t_track_end *GetStartEnd() { return m_startEnd; }
    t_track_end *GetEndEnd() { return m_endEnd; }
    int GetRoute() const { return m_route; }
    void GetBounds(float boxMin[3], float boxMax[3]) const;

    // The piece's place in the chain, -1 when it is not in it.
    int IndexOf(CBaseTrack *piece);

    // Takes the piece in: a junction or semaphore, or any piece of an empty section,
    // alone with one free interval; else at the end it is linked to, growing the free
    // interval there or adding one. A piece linked to neither end is not chained,
    // though it still takes the section as its own. The piece learns its section and
    // direction, then is rebuilt, and the box follows.
    void AddTrack(CBaseTrack *piece);
    // Take the first or last piece out; 0 while any occupied interval overlaps it.
    // The stretch it covered leaves the intervals; an emptied section has none.
    int RemoveFirstTrack();
    int RemoveLastTrack();
    int IsFirstTrack(CBaseTrack *piece);
    int IsLastTrack(CBaseTrack *piece);

    // 0 for a lone junction or semaphore, which never merges with a neighbour; 1 else.
    int IsPlain();
    // The box over the pieces' boxes; answers the piece count.
    int UpdateBounds();
    // Rebuilds every piece's geometry, then the box.
    void Rebuild();
    // The pieces' vertex counts added up.
    int GetVertexCount();
    // Hands the pieces' visible vertices to the caller's array from index `base`, in
    // order, with their runs: consecutive plain straights share one run, and any
    // other piece's run joins the one before it, unless either piece carries a valid
    // marker or is a boundary piece, the two are set by different points
    // (CSectionSetRoads), or the piece is the first. Runs lying below the upper track
    // level go to the front of `runs`, the others to the back. `vertexCount`: vertices
    // written.
    void CopyGeometry(void *vertices, int base, t_track_run_list *runs, int *vertexCount);
    // Whether the piece, first or last, meets across the section's end a junction of
    // another section: a four-end piece, or a three-end piece not at its end 0.
    int IsBoundaryPiece(CBaseTrack *piece);

    // The piece's stretch of the section in thousandths.
    void GetPieceRange(CBaseTrack *piece, int32_t *start, int32_t *end);
    // An interval overlaps a piece when it is occupied and shares at least a point
    // with the piece's range. 1 with the train of the first such interval; else 0, none.
    int GetOccupyingTrain(CBaseTrack *piece, CTrain **train);
    int IsOccupiedBy(CBaseTrack *piece, CTrain *train);
    // 0 only when the whole section is one free interval.
    int IsOccupied();
    int IsCrossingSection();  // one piece, a crossing
    int IsPointSection();     // one piece, a point

    // The first interval by which the intervals' lengths, added up, reach the
    // distance; the last interval when none does.
    t_section_interval *GetIntervalAt(int32_t distance);

    // A train leaves through the end end (forward) or the start end (backward) into
    // the next section: the interval it enters there, its offset in it (0, or the
    // interval's length when entering at the far end) and the direction of travel
    // along the next section. A crossing turns itself for the train, a point only for
    // a train that may set points; a junction entered is reserved for the train
    // unless some train holds it. Refused with code 0 (nothing linked: train, this
    // end) or 1 (the junction leads elsewhere: train), or by the switch (4, 5).
    int EnterForward(CTrain *train, t_section_interval **interval, int32_t *offset, int *direction,
                     t_graph_result *result);
    int EnterBackward(CTrain *train, t_section_interval **interval, int32_t *offset, int *direction,
                      t_graph_result *result);

    // The point (interval start + offset) / 1000 along the section, from the piece
    // that holds it (CBaseTrack::GetPointAt).
    void GetPointAt(t_section_interval *interval, int32_t offset, double point[3]);
    // The piece holding the interval's start (which 1) or end (any other value), the
    // distance into it from its end 0 and the direction of travel along the piece.
    void FindPosition(t_section_interval *interval, int which, CBaseTrack **piece, float *distance, int *direction);

    // Switch of a lone junction by a train (or none, by the simulation) to its next
    // route. Refused with code 5 while another train holds it reserved, 4 while a
    // train stands on it; a train takes the reservation (code 11); code 101 follows.
    int SwitchByTrain(CTrain *train, t_graph_result *result);
    // Switch by the player. Refused with code 4 while a train stands on it; a train
    // holding it reserved loses all its reservations; code 101 follows.
    int SwitchByPlayer(t_graph_result *result);
    // A lone piece takes the route, and the section its ends and length; nothing for
    // other sections.
    void SetRoute(int route);
    // A piece of the section changed its length: the pieces' ranges are measured again.
    void LengthsChanged();

private:
    typedef TGList<CBaseTrack *>::t_node t_track_list_node;

    // Takes the end piece at the node out of the chain, giving its range (first
    // piece: from 0 to its length); 0, nothing changed, while a train stands on it.
    // An emptied section loses its ends and intervals.
    int Unchain(t_track_list_node *node, int32_t *start, int32_t *end);
    // trunc(the piece's length on the section's route x 1000).
    int32_t TrackLength(CBaseTrack *piece);
    t_section_interval *FirstInterval();
    t_section_interval *LastInterval();
    // The ends of the first and last piece that face outwards.
    void ResetEnds();
    void DeleteIntervals();
    // The first occupied interval, of the train or of any train when none is given,
    // that overlaps the piece; none when there is none.
    t_section_interval *FirstOccupying(CBaseTrack *piece, CTrain *train);
    // The piece holding the distance (length units) along the section and where it
    // starts and ends.
    CBaseTrack *TrackAt(double distance, double *trackStart, double *trackEnd);
    // Through the outer end `exit` into the next section.
    int Enter(t_track_end *exit, CTrain *train, t_section_interval **interval, int32_t *offset, int *direction,
              t_graph_result *result);
    // A train entering a lone junction reserves it unless it is held already.
    void ReserveOnEntry(CTrain *train, t_graph_result *result);
    // The lone piece of a section that may be switched; anything else is an
    // assertion failure.
    CBaseTrack *SwitchedTrack();
    void SelectNextRoute(CBaseTrack *junction);

    // The pieces' ranges follow the chain's additions and removals at its ends, and are
    // measured again from the chain after a length changed.
    CSectionRanges &Ranges();
    void AddRange(CBaseTrack *piece, bool atFront);
    void DropRange(bool atFront);
    // Route lengths summed from the first piece, in the order the point search adds
    // them, measured again after any change to the chain.
    void MeasureLengths();
    // The box grows by the piece's box, or is measured again over every piece after a
    // piece left.
    void BoundsAfterAdding(CBaseTrack *piece);

    t_track_end *m_startEnd;
    t_track_end *m_endEnd;
    TGList<CBaseTrack *> m_tracks;
    t_track_list_node *m_lastTrackNode;  // the list reaches its tail only by walking
    CSectionRanges m_ranges;
    bool m_rangesMeasured;
    std::vector<CBaseTrack *> m_lengthPieces;
    std::vector<double> m_lengthEnds;
    bool m_lengthsMeasured;
    bool m_boundsFresh;
    int m_route;
    TGList<t_section_interval *> m_intervals;
    float m_boxMin[3];
    float m_boxMax[3];
};
