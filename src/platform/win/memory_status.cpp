/*
 * Multiplies the system's physical page count by its page size; a count or size that is not
 * positive gives 0.
 */
#include "platform/win/memory_status.h"

#include <unistd.h>

namespace platform {

uint64_t TotalPhysicalMemory()
{
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

}  // namespace platform
