#pragma once

struct t_mesh_ref;  // the render device's mesh handle
struct t_obb;

// What a railway vehicle asks of the render device's mesh server, behind one
// program-wide pointer. Until the application installs the device's server the
// answers are empty: zero boxes and no hits.
class IRailwayMeshes {
public:
    virtual ~IRailwayMeshes() = default;

    // The axis-aligned box of the mesh in its own frame.
    virtual void GetMeshBounds(t_mesh_ref *mesh, float boxMin[3], float boxMax[3]) = 0;

    // The oriented box of the mesh in its own frame (the server's box block without
    // its closing zero).
    virtual void GetMeshMatrix(t_mesh_ref *mesh, t_obb *box) = 0;

    // The nearest point where the segment from start to end meets a triangle of the
    // mesh, in the mesh's own frame: 1 with the point in hit, 0 when the segment
    // misses (hit untouched).
    virtual int IntersectMeshNearest(t_mesh_ref *mesh, const float start[3], const float end[3], float hit[3]) = 0;
};

// The mesh services; never null.
extern IRailwayMeshes *g_RailwayMeshes;

// Installs the device's mesh services; null puts the empty ones back.
void SetRailwayMeshes(IRailwayMeshes *meshes);
