#pragma once

#include "COMMON/tglist.h"
#include "SCENE/RAILWAYGRAPH/set_road.h"

#include <cstdint>

struct t_route_geometry;

// One run of visible track vertices handed to the scene: a triangle strip of a
// route, or of several plain pieces joined into one. Its first vertex counts in the
// caller's vertex array.
struct t_track_run {
    int32_t multiRoute;  // the piece has 2 or more routes
    int32_t join;        // 1 for a piece that keeps its own run beside a junction
    int32_t marker;      // the piece carries a marker the game handles
    // The first piece's route record, whose active flag follows every switch of a
    // point (a one-piece section) as it happens.
    t_route_geometry *geometry;
    // The points whose setting decides the light of a run of plain track, across its
    // section's start end and its end end (set_road.h); no point for a run on no set
    // road.
    t_point_end setBy[2];
    int32_t firstVertex;
    int32_t vertexCount;
    float boxMin[3];
    float boxMax[3];
};

// The caller's list of runs; the list owns its records.
typedef TGList<t_track_run> t_track_run_list;
