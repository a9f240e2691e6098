#pragma once

#include <cstdint>

namespace platform {

// The machine's total physical memory in bytes, in place of the memory status of the
// original platform; 0 when the system does not tell.
uint64_t TotalPhysicalMemory();

}  // namespace platform
