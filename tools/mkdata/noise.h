#pragma once

#include <cstdint>

// Smooth gradient noise for the procedural pictures: deterministic, in about -1..1.
// With a period p > 0 the noise repeats every p units along x and y (p a whole
// number), which makes tiles seamless; z never repeats. The seed picks an
// independent field.
float GradientNoise(float x, float y, float z, uint32_t seed, int period = 0);

// Octaves of GradientNoise, each of double frequency and half amplitude, scaled back
// to about -1..1. The period applies to the first octave.
float FractalNoise(float x, float y, float z, int octaves, uint32_t seed, int period = 0);

// FractalNoise over a seamless tile of side texels at texel (x, y): period cells
// across the tile at the first octave.
float TileNoise(float x, float y, int side, int period, int octaves, uint32_t seed);
