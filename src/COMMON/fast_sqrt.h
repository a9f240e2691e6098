#pragma once

// A square root from a 256-entry table, for distances and normalisation where a
// relative error below 1/256 is good enough (picking, culling, the flocks, the cameras).
// Powers of 4 come out exact. 0, negative and denormal inputs give 0.
float FastSqrt(float value);
