#pragma once

#include "platform/win/crt_rand.h"

// A random number from 0 to 1, both included, from the program's generator.
inline float FlockRandom01()
{
    return static_cast<float>(platform::CrtRand()) / platform::kCrtRandMax;
}
