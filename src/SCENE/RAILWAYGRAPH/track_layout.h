#pragma once

#include <cstdint>

// The shape of a catalogue track piece: its ends and routes in the piece's own frame
// (x along the track from end 0, y up, internal length units), built from the
// catalogue's parameters by the rules of each kind.

// Kind codes of the catalogue; the railway graph keeps one catalogue list per code.
enum : int32_t {
    TRACK_STRAIGHT = 0,
    TRACK_CURVED = 1,
    TRACK_SINGLE_POINT_LEFT = 2,
    TRACK_SINGLE_POINT_RIGHT = 3,
    TRACK_CROSSING = 4,
    TRACK_CROSSING_LEFT = 5,
    TRACK_CROSSING_RIGHT = 6,
    TRACK_DOUBLE_SLIP_LEFT = 7,
    TRACK_DOUBLE_SLIP_RIGHT = 8,
    TRACK_CURVED_POINT_LEFT = 9,
    TRACK_CURVED_POINT_RIGHT = 10,
    TRACK_Y_POINT = 11,
    TRACK_THREE_WAY_POINT = 12,
    TRACK_BRIDGE_STRAIGHT = 13,
    TRACK_TUNNEL_STRAIGHT = 14,
    TRACK_SEMAPHORE_STRAIGHT = 15,
    TRACK_EXPANDABLE = 16,
    TRACK_KIND_COUNT = 17,
};

// Route types.
enum : int32_t {
    ROUTE_ARC = 0,
    ROUTE_STRAIGHT = 1,
};

constexpr int kMaxTrackEnds = 4;
constexpr int kMaxTrackRoutes = 4;
constexpr int kTrackParamCount = 5;

// What the catalogue reader collects for one entry: the kind code and the values of
// parameter positions P1 to P5, lengths and radii in internal units, angles in radians.
struct t_track_params {
    int32_t kind;
    double p[kTrackParamCount];
};

// One end: position, unit direction pointing into the piece, and the horizontal unit
// side vector with direction x side = up (0, 1, 0).
struct t_catalog_end {
    double position[3];
    double direction[3];
    double side[3];
};

// One way through the piece. An arc leaves its first end along that end's direction
// around the centre first end + radius x side, turning by the signed angle (a positive
// angle turns x towards z); a straight route has angle and radius 0.
struct t_catalog_route {
    int32_t firstEnd;
    int32_t secondEnd;
    int32_t type;
    double angle;
    double radius;
    double length;
    int32_t code;
};

struct t_track_layout {
    int32_t numEnds;
    t_catalog_end ends[kMaxTrackEnds];
    int32_t numRoutes;
    t_catalog_route routes[kMaxTrackRoutes];
    float modelOffset[2];   // (forward, across): where the semaphore's signal stands
    float centerOffset[2];  // (forward, across): the piece's reference point
};

// Builds the ends, routes and offsets of kind params.kind (0-16) from its parameters.
void BuildTrackLayout(const t_track_params &params, t_track_layout *layout);

// True when every end is finite and every route length is finite and countable in the
// 32-bit thousandths that track sections measure with.
bool IsTrackLayoutValid(const t_track_layout &layout);
