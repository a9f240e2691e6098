#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// Wave files and tones made by the tests themselves.

namespace wave_fixture {

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kImaAdpcm = 0x11;

inline void Put16(std::string &bytes, uint16_t value)
{
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

inline void Put32(std::string &bytes, uint32_t value)
{
    Put16(bytes, static_cast<uint16_t>(value & 0xFFFF));
    Put16(bytes, static_cast<uint16_t>(value >> 16));
}

// The 16 bytes every "fmt " chunk starts with.
inline std::string Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t blockAlign)
{
    std::string body;
    Put16(body, tag);
    Put16(body, channels);
    Put32(body, rate);
    Put32(body, rate * blockAlign);
    Put16(body, blockAlign);
    Put16(body, bits);
    return body;
}

// A RIFF WAVE file of a "fmt " chunk and a "data" chunk; the data chunk may claim more
// bytes than it holds (a file cut short).
inline std::string Riff(const std::string &format, const std::string &data, uint32_t declaredDataSize)
{
    std::string chunks = "WAVE";
    chunks += "fmt ";
    Put32(chunks, static_cast<uint32_t>(format.size()));
    chunks += format;
    chunks += "data";
    Put32(chunks, declaredDataSize);
    chunks += data;
    std::string file = "RIFF";
    Put32(file, static_cast<uint32_t>(chunks.size()));
    return file + chunks;
}

inline std::string Pcm(uint16_t channels, uint32_t rate, uint16_t bits, const std::string &data)
{
    uint16_t tag = bits == 32 ? kFloat : kPcm;
    auto blockAlign = static_cast<uint16_t>(channels * bits / 8);
    return Riff(Format(tag, channels, rate, bits, blockAlign), data, static_cast<uint32_t>(data.size()));
}

// A sine of the given frequency and peak (0..1 of full scale).
inline std::vector<float> Sine(double frequency, double seconds, int rate, double peak)
{
    std::vector<float> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(peak * std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / rate));
    return samples;
}

inline std::vector<int16_t> ToInt16(const std::vector<float> &samples)
{
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(samples[i] * 32767.0));
    return out;
}

// 16-bit samples as the bytes of a data chunk.
inline std::string Bytes16(const std::vector<int16_t> &samples)
{
    std::string bytes;
    for (int16_t sample : samples)
        Put16(bytes, static_cast<uint16_t>(sample));
    return bytes;
}

// A 16-bit mono wave file of a sine.
inline std::string Tone(double frequency, double seconds, int rate = 44100, double peak = 0.5)
{
    return Pcm(1, static_cast<uint32_t>(rate), 16, Bytes16(ToInt16(Sine(frequency, seconds, rate, peak))));
}

}  // namespace wave_fixture
