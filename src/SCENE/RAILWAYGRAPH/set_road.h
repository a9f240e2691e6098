#pragma once

#include <cstdint>

class CBaseTrack;
struct t_track_end;

// The road a point is set to, as a player reads it: beyond each end that the point's
// setting chooses (one that not every route leads through), the plain track that
// follows belongs to the set road while the current route leads through that end.
// The lit stretch reaches from the point up to where the road lies clearly apart from
// the point's other branches, so that the two settings are told apart at a glance
// from far off, and the road's rails run on top of the other branch's bed.

// A point and one of its ends; no point where nothing is set.
struct t_point_end {
    CBaseTrack *point;
    int32_t end;
};

// The point whose choosing end meets the section's outer end record, or none.
t_point_end PointAcross(const t_track_end *sectionEnd);

// Whether the point's current route leads through the end.
bool LeadsThrough(CBaseTrack *point, int end);

// How many plain pieces beyond the point's end, counted from the point, belong to
// the set road: those whose near end still lies close to the point's other branches,
// never past the section they start or the longest stretch lit.
int SetRoadReach(const t_point_end &from);

// A point's fork: the plain pieces of each branch within the set road's reach from
// each choosing end, lit or not. A click there is a click on the point.
struct t_fork_place {
    CBaseTrack *point;
    double along;  // from the point to the piece's near end, along the track
};

// The point whose fork holds the plain piece, the nearer along the track where two
// do; no point when none does.
t_fork_place ForkHolding(CBaseTrack *piece);
