#pragma once

#include <cstdint>
#include <vector>

// The lowest id from `from` up that is not among `held` (any order, repeats allowed);
// -1 when every id from there to 2147483647 is held. Automatic ids of pieces and
// trains fall back on it rather than wrap past the largest id.
int32_t LowestFreeId(std::vector<int32_t> held, int32_t from);
