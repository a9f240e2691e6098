#pragma once

#include <cstdint>
#include <cstring>

// A float's bits, as render states that hold a float carry it in a 32-bit value.
inline uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
