#pragma once

class IRailwayModel;
struct t_bitmap;
struct t_mesh_ref;

// One mesh that the railway hands to the scene to draw later: the trains' vehicles
// and their animated parts. The scene's queues hold at most kMaxDrawEntries.
struct t_draw_entry {
    IRailwayModel *model;
    t_mesh_ref *mesh;
    float matrix[4][4];  // model to world, engine layout
    t_bitmap *texture;   // none: the mesh's own
};

constexpr int kMaxDrawEntries = 4096;
