#pragma once

// The C runtime's pseudo-random generator as the game expects it: one program-wide
// 15-bit linear congruential generator. Stored levels and scripted sequences depend on
// its exact sequence, so every random number of the system comes from here, never
// from the host's rand().

namespace platform {

constexpr int kCrtRandMax = 0x7FFF;

// Restarts the sequence; the program starts as if seeded with 1.
void CrtSrand(unsigned int seed);

// x = x * 214013 + 2531011; returns (x >> 16) & 0x7FFF.
int CrtRand();

// The next number of the sequence as a float from 0 to 1, both included.
inline float CrtRandUnit()
{
    return static_cast<float>(CrtRand()) / static_cast<float>(kCrtRandMax);
}

}  // namespace platform
