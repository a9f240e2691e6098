#pragma once

// Gradient noise for the skin generator: smooth, 0 at every point with integer
// coordinates, roughly within [-1, 1].
//
// The tables are program-wide and drawn from the platform's random generator when first
// filled, so the noise follows the generator's state at that moment; a caller that needs
// known noise seeds the generator and fills the tables itself.

// Noise at point (x, y, z); fills the tables on the first call unless already filled.
float PerlinNoise3(const float point[3]);

// Fills (or refills) the tables from the random generator's current state.
void InitNoiseTables();
