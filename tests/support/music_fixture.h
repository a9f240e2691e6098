/*
 * Encodes a stereo sine tone as WMA and writes it to a host path, failing the test when encoding
 * or writing fails.
 */
#pragma once

#include "support/wave_fixture.h"

#include "platform/dshow/wma_encoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

// WMA music files made by the tests: a stereo sine of the given length.
inline void WriteMusicTone(const std::string &hostPath, double seconds, double frequency = 440.0, int rate = 44100,
                           double peak = 0.5)
{
    std::vector<float> tone = wave_fixture::Sine(frequency, seconds, rate, peak);
    std::vector<uint8_t> bytes;
    std::string reason;
    // The same samples go to both channels, so left and right are identical; on failure the
    // assertion returns before any file is made.
    ASSERT_TRUE(platform::EncodeWma(tone, tone, rate, &bytes, &reason)) << reason;
    std::ofstream file(hostPath, std::ios::binary);
    file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing first flushes the buffered bytes, so a failed write shows in the stream state
    // checked next.
    file.close();
    ASSERT_TRUE(file) << "cannot write " << hostPath;
}
