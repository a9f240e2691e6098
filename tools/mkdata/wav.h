#pragma once

#include <cstdint>
#include <vector>

// Every sound effect is stored at this rate, 16-bit mono: the sound system places only
// mono sources in space.
constexpr int kWavRate = 22050;

// The samples (full scale -1..1) as a RIFF WAVE file: PCM, 16-bit, mono, kWavRate.
// Samples beyond full scale are clamped.
std::vector<uint8_t> EncodeWav(const std::vector<float> &samples);
