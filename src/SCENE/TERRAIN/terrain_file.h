#pragma once

#include <cstdint>

// The opening of the height file "scene_terrain.trn"; heights (form marker below 0.0)
// or vertex records follow, row by row.
struct t_terrain_file_header {
    int32_t side;      // N, vertices per side
    int32_t rows;      // must equal N
    float spacing;     // along x and z
    float formMarker;  // below 0.0: heights; otherwise 5-float vertex records
    float origin[3];   // vertex (row 0, column 0); y is not added to heights
};
static_assert(sizeof(t_terrain_file_header) == 28, "terrain file header");

// One vertex of the records form: x, y, z and two floats that are not read.
struct t_terrain_file_record {
    float position[3];
    float unused[2];
};
static_assert(sizeof(t_terrain_file_record) == 20, "terrain file record");

// The form marker the writer puts in every file.
constexpr float kHeightsFormMarker = -1.0f;
