#pragma once

#include <cstdint>
#include <vector>

class CBaseTrack;
class CTrackSection;
struct t_track_end;

// The road a point is set to, as a player reads it: beyond each end that the point's
// setting chooses (one that not every route leads through), the plain track that
// follows belongs to the set road while the current route leads through that end.
// The lit stretch reaches from the point up to where the road lies clearly apart from
// the point's other branches, so that the two settings are told apart at a glance
// from far off, and the road's rails run on top of the other branch's bed. Where the
// roads of two points facing each other meet, each piece shows the setting of the
// point nearer along the track, so that neither point reads set both ways.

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

// The set roads reaching into a plain section from the points across its two ends, and
// which of those points decide each of its pieces: the one whose road reaches it, or,
// where both roads reach it, the one nearer along the track, both where they are as
// near. A section that is no plain chain has no set road.
class CSectionSetRoads {
public:
    explicit CSectionSetRoads(CTrackSection *section);
    // The points deciding the piece at the index, counted from the section's start end:
    // one a side, none on a side that does not decide it.
    void SetBy(int index, t_point_end setBy[2]) const;
    // From the point across the side's end to the near end of the piece at the index,
    // along the track.
    double Along(int index, int side) const;

private:
    t_point_end m_across[2] = {{nullptr, -1}, {nullptr, -1}};
    int m_reach[2] = {0, 0};
    // Along the section from its start end: where each piece starts, then its end.
    std::vector<double> m_startOf;
};

// Whether the set road lights track its points decide: one at least decides it, and
// each that does leads into it.
bool SetRoadLit(const t_point_end setBy[2]);

// A point's fork: the plain pieces of each branch within the set road's reach from
// each choosing end, lit or not. A click there is a click on the point.
struct t_fork_place {
    CBaseTrack *point;
    double along;  // from the point to the piece's near end, along the track
};

// The point whose fork holds the plain piece: the one deciding its light
// (CSectionSetRoads), the first of two as near; no point when none does.
t_fork_place ForkHolding(CBaseTrack *piece);
