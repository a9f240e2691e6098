/*
 * Builds a complete RIFF WAVE file in memory from float samples. Every header size is derived from
 * the sample count before any sample is written. The samples follow as 16-bit integers through
 * Put16.
 */
#include "wav.h"

#include "little_endian.h"

#include <algorithm>
#include <cmath>

namespace {

// Only four characters are copied. The fifth slot of the array holds the literal's terminating
// null, and it is left out.
void PutTag(std::vector<uint8_t> &bytes, const char tag[5])
{
    bytes.insert(bytes.end(), tag, tag + 4);
}

}  // namespace

std::vector<uint8_t> EncodeWav(const std::vector<float> &samples)
{
    constexpr uint32_t kFormatSize = 16, kPcm = 1, kChannels = 1, kBytesPerSample = 2;
    const auto dataSize = static_cast<uint32_t>(samples.size() * kBytesPerSample);
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + dataSize);
    PutTag(bytes, "RIFF");
    // The RIFF size counts everything after its own field: "WAVE", the fmt chunk with its 8-byte
    // header, and the data chunk with its 8-byte header. For 1000 samples that is 4 + 24 + 2008 =
    // 2036.
    Put32(bytes, 4 + (8 + kFormatSize) + (8 + dataSize));
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    Put32(bytes, kFormatSize);
    Put16(bytes, kPcm);
    Put16(bytes, kChannels);
    Put32(bytes, kWavRate);
    Put32(bytes, kWavRate * kChannels * kBytesPerSample);
    Put16(bytes, kChannels * kBytesPerSample);
    Put16(bytes, kBytesPerSample * 8);
    PutTag(bytes, "data");
    Put32(bytes, dataSize);
    for (float sample : samples) {
        // Clamping before scaling keeps the value within -32767..32767, so the int16_t cast cannot
        // overflow. A sample of 0.5 becomes lround(16383.5) = 16384.
        long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        Put16(bytes, static_cast<uint32_t>(static_cast<int16_t>(value)) & 0xFFFF);
    }
    return bytes;
}
