#pragma once

#include <cstdint>
#include <vector>

// Words appended low byte first, as the TGA and WAV files store them.
inline void Put16(std::vector<uint8_t> &bytes, uint32_t value)
{
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>(value >> 8 & 0xFF));
}

inline void Put32(std::vector<uint8_t> &bytes, uint32_t value)
{
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}
