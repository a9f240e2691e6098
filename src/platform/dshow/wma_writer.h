#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Encodes interleaved 16-bit samples (1 or 2 channels) as WMA (wmav2 in ASF) into a
// file at a host path. The project makes its music rather than shipping any: the data
// builder and the tests write theirs with it. False with the reason, leaving no file.
bool WriteWmaFile(const std::string &hostPath, const int16_t *samples, int frames, int channels, int rate,
                  std::string *reason);

}  // namespace platform
