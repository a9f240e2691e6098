#pragma once

#include <string>
#include <vector>

class CRegularGridProbe;

// What a drawn terrain mesh (triangle-list vertices, three floats each) looks like
// against the grid it came from, vertices welded by exact position.
struct t_mesh_report {
    int triangles = 0;
    double area = 0;                  // x-z area, counter-clockwise seen from above positive
    std::vector<std::string> faults;  // the first few, empty for a sound mesh
};

// Always: every vertex on a grid sample and no vertex strictly inside another
// triangle's edge in x and z (no T-junction). For a whole mesh (nothing culled) also:
// every triangle counter-clockwise seen from above, each interior edge used once in
// each direction and each border edge once.
t_mesh_report CheckMesh(const std::vector<float> &xyz, CRegularGridProbe &grid, bool whole);

// A drawn triangle in x and z, with its heights.
struct t_flat_triangle {
    float x[3], z[3], y[3];
};

// The triangles of triangle-list vertices (three floats each).
std::vector<t_flat_triangle> FlatTriangles(const std::vector<float> &xyz);
// The drawn height over (x, z); false when no triangle covers the point.
bool DrawnHeight(const std::vector<t_flat_triangle> &triangles, float x, float z, float *height);
