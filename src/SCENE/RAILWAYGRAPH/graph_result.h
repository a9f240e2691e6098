#pragma once

#include <cstdint>

// Why a railway operation refused, or what it reports to the game: the result record
// of the railway's operations and the payload of its game events (event 200). It is
// never stored, so an operand is wide enough for the pointers it carries.

// Result codes. CRailwayGraph::SetResult fills the operands of each; the comment gives
// them in order (operand 1, 2, 3).
enum : int32_t {
    GRAPH_NO_TRACK_AHEAD = 0,                 // train, the section's end record
    GRAPH_JUNCTION_AGAINST = 1,               // train
    GRAPH_TRAIN_AHEAD = 2,                    // the other train, the moving train
    GRAPH_TRAIN_AHEAD_EXTENDING = 3,          // the other train, the moving train
    GRAPH_TRACK_OCCUPIED = 4,                 // piece, the occupying train
    GRAPH_JUNCTION_RESERVED = 5,              // junction piece, the reserving train
    GRAPH_UNUSED_6 = 6,                       // not used by the railway
    GRAPH_GROUND_CLEARANCE = 7,               // piece
    GRAPH_TRACK_OVERLAP = 8,                  // piece, the other piece
    GRAPH_NO_TRAIN = 9,                       // the caller's operand
    GRAPH_UNUSED_10 = 10,                     // not used by the railway
    GRAPH_JUNCTION_RESERVED_FOR_TRAIN = 11,   // junction piece, train
    GRAPH_ACCELERATION_CHANGED = 100,         // train, old and new acceleration (floats)
    GRAPH_JUNCTION_SWITCHED = 101,            // junction piece, the switching train or none
    GRAPH_MARKER_AHEAD = 102,                 // piece, train
};

// LookAhead's reason for stopping before a semaphore that shows stop. It stays inside
// the railway: it is never posted to the game, and SetResult does not know it.
constexpr int32_t kRedSignalAhead = -1;

// One operand: a pointer, a float or an integer, as the code says.
union t_graph_operand {
    void *pointer;
    float value;
    int32_t number;
};

struct t_graph_result {
    int32_t code;
    t_graph_operand operand[3];
};
