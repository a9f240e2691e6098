#pragma once

#include "support/wave_fixture.h"

#include "platform/dshow/wma_writer.h"

#include <gtest/gtest.h>

#include <string>

// WMA music files made by the tests: a stereo sine of the given length.
inline void WriteMusicTone(const std::string &hostPath, double seconds, double frequency = 440.0, int rate = 44100,
                           double peak = 0.5)
{
    std::vector<int16_t> mono = wave_fixture::ToInt16(wave_fixture::Sine(frequency, seconds, rate, peak));
    std::vector<int16_t> stereo;
    for (int16_t sample : mono)
        stereo.insert(stereo.end(), {sample, sample});
    std::string reason;
    ASSERT_TRUE(platform::WriteWmaFile(hostPath, stereo.data(), static_cast<int>(mono.size()), 2, rate, &reason))
        << reason;
}
