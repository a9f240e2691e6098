#pragma once

#include "mesh_builder.h"

#include <cstdint>
#include <vector>

// Closed shapes with outward normals, added to a builder under its current placement.
// Every face has surface coordinates in model units, s across it and t along it (up
// the side of a box or a lathe, along the depth of an extrusion); a t_uv_map turns
// them into texture coordinates.

struct t_uv_map {
    float uPerUnit = 0;  // 0: u runs from u0 to u1 across the face
    float vPerUnit = 0;  // 0: v runs from v1 at t = 0 to v0 at the face's far end
    float u0 = 0, u1 = 1;
    float v0 = 0, v1 = 1;

    // A horizontal band of a texture (rows v0..v1, the band's top above its bottom)
    // stretched over the face's height and repeated every `unitsPerWidth` across.
    static t_uv_map Band(float v0, float v1, float unitsPerWidth);
    // The whole texture repeated every `units` in both directions.
    static t_uv_map Tiled(float units);

    t_vec2 At(float s, float t, float sLength, float tLength) const;
};

// A flat quad: corners origin, +sAxis, +sAxis+tAxis, +tAxis, facing along the
// normal; s runs along sAxis and t along tAxis.
void AddQuad(CMeshBuilder &builder, const t_vec3 &origin, const t_vec3 &sAxis, const t_vec3 &tAxis,
             const t_vec3 &normal, const t_uv_map &uv = {});

// An axis-aligned box.
void AddBox(CMeshBuilder &builder, const t_vec3 &min, const t_vec3 &max, const t_uv_map &uv = {});

// A solid of revolution about the y axis: profile points (radius, y) from the bottom
// to the top, each turned through `segments` steps, the first at `startAngle` (0 is
// +x, a quarter turn +z). Ends off the axis are closed by flat discs. Normals are
// smooth around; along the profile they are smooth when asked, else flat per step.
struct t_lathe {
    std::vector<t_vec2> profile;
    int segments = 12;
    float startAngle = 0;
    bool smoothProfile = false;
    t_uv_map uv;
};
void AddLathe(CMeshBuilder &builder, const t_lathe &lathe);

// An upright cylinder on the base point.
void AddCylinder(CMeshBuilder &builder, const t_vec3 &base, float radius, float height, int segments,
                 const t_uv_map &uv = {});

// A simple polygon (x, y; either winding, no self-crossing) extruded from z0 to z1.
void AddExtrusion(CMeshBuilder &builder, const std::vector<t_vec2> &outline, float z0, float z1,
                  const t_uv_map &sides = {}, const t_uv_map &caps = {});

// A flat piece: the outline given as (x, z) extruded upwards from y0 to y1.
void AddSlab(CMeshBuilder &builder, const std::vector<t_vec2> &outline, float y0, float y1, const t_uv_map &uv = {});

// A lumpy ellipsoid: an octahedron split `subdivisions` times (8 x 4^n triangles),
// its radius varied by up to `roughness` (a fraction) with the seed's noise. Smooth
// normals suit foliage, flat ones stone; texture coordinates are projected along the
// main axis of each face.
struct t_blob {
    t_vec3 centre;
    t_vec3 radii;
    int subdivisions = 1;
    float roughness = 0;
    uint32_t seed = 0;
    bool smooth = true;
    t_uv_map uv;
};
void AddBlob(CMeshBuilder &builder, const t_blob &blob);

// The triangles of a simple polygon by ear clipping, as index triples into it.
std::vector<std::array<int, 3>> TriangulatePolygon(const std::vector<t_vec2> &polygon);
