#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

class CBaseTrack;
class CRailwayGraph;

// The lengths the levels lay their bridges and tunnels at.
constexpr double kBridgeLength = 435.0;
constexpr double kTunnelLength = 435.0;

// Where the next piece is laid: its end 0 goes to the position, looking along the
// direction, with the side (direction x side is up).
struct t_lay_point {
    float position[3];
    float direction[3];
    float side[3];
};

// Lays catalogue pieces end to end through the railway's own CreateTrack and
// AutoConnect, the way a designer lays them in the track editor: from a lay point, each
// piece starting where the last one ends. Any refusal ends the run with its reason.
class CTrackLayer {
public:
    explicit CTrackLayer(CRailwayGraph *graph) : m_graph(graph) {}

    // A lay point at (x, height, z) looking along the heading: 0 degrees is +x, 90
    // degrees is +z. Headings on the quarter turns make pieces whose directions hold
    // exact zeros, which a saved railway does not keep to the sign (the sign of a zero
    // changes on the way through the file): the recipes keep clear of them.
    static t_lay_point Start(float x, float z, float headingDegrees, float height);
    // The lay point that leaves the piece at the end, away from the piece.
    static t_lay_point Leaving(CBaseTrack *piece, int end);

    // A piece of the named entry at the lay point, with the id (-1: the next one) and,
    // for bridges, tunnels and expandable pieces, the length (0: the catalogue's). The
    // lay point moves to the piece's end 1.
    CBaseTrack *Lay(const char *name, t_lay_point &at, int32_t id = -1, double length = 0.0);
    // A point laid backwards into a line: its straight branch (end 1) meets the lay
    // point, so that the line runs into it from that branch, and the lay point moves
    // on from its toe (end 0).
    CBaseTrack *LayTrailing(const char *name, t_lay_point &at);
    // Straights and one expandable piece of the remaining length from the lay point up
    // to the target, which must lie straight ahead on the track's line: closes a loop
    // onto a piece laid from the other side. The lay point ends at the target.
    std::vector<CBaseTrack *> LayUpTo(t_lay_point &at, const float target[3]);
    // The named pieces one after another; the lay point ends after the last.
    std::vector<CBaseTrack *> Run(t_lay_point &at, std::initializer_list<const char *> names);
    // Count pieces of one entry.
    std::vector<CBaseTrack *> Repeat(t_lay_point &at, const char *name, int count);

private:
    CRailwayGraph *m_graph;
};
