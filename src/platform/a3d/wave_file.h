#pragma once

#include "platform/a3d/a3d_result.h"

#include <cstdint>
#include <vector>

namespace platform {

// A wave file's sound as 16-bit mono samples at the file's own rate. OpenAL places
// only mono sources in space, so a file of several channels is mixed down.
struct t_wave {
    std::vector<int16_t> samples;
    int rate = 0;
};

// Reads a wave file (PCM of 8, 16, 24 or 32 bits, float, ADPCM, as SDL reads them)
// through the files layer, so the name may use backslashes and any letter case.
// A file that cannot be opened, is not a wave file, uses an unknown encoding or holds
// no samples gives A3DERROR_FAILED_FILE_OPEN, a failed allocation
// A3DERROR_MEMORY_ALLOCATION; either way one line with the reason goes to the debug
// output. A data chunk cut short keeps the whole frames it has.
A3dResult LoadWave(const char *file, t_wave *wave);

}  // namespace platform
