#pragma once

#include <cstdint>

// Cellular (Worley) noise: one jittered point in each unit cell; the distances from
// (x, y) to the nearest and second-nearest point, and a number naming the nearest
// cell. It repeats every periodX cells along x and periodY along y, so that tiles made
// from it are seamless. Deterministic for the seed.
struct t_cell_sample {
    float f1, f2;
    uint32_t id;
};

t_cell_sample CellNoise(float x, float y, int periodX, int periodY, uint32_t seed);

// A number in [0, 1) from the id, for giving each cell its own tone.
float CellTone(uint32_t id, uint32_t salt = 0);
