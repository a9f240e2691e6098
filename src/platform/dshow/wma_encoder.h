#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// What FFmpeg calls the encoder and the container, for a program that checks for them
// before any work starts.
inline constexpr char kWmaEncoderName[] = "wmav2";
inline constexpr char kWmaMuxerName[] = "asf";

// Encodes two channels of equal length (full scale -1..1) at `rate` as WMA: wmav2 in an
// ASF container at 128 kbit/s, into memory. The project makes its music rather than
// shipping any: the data builder and the tests make theirs with it. FFmpeg's bit-exact
// flags and no creation time make the same samples give the same bytes on every run.
// False, with FFmpeg's reason or ours and no bytes, when refused.
bool EncodeWma(const std::vector<float> &left, const std::vector<float> &right, int rate,
               std::vector<uint8_t> *bytes, std::string *reason);

}  // namespace platform
