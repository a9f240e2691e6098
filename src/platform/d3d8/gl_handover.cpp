/*
 * Grants a handover once the interval has passed since the last one, and counts each one it
 * grants.
 */
#include "platform/d3d8/gl_handover.h"

namespace platform {

bool CGLHandover::IsDue(Clock::time_point now)
{
    if (now - m_last < m_interval)
        return false;
    m_last = now;
    ++m_count;
    return true;
}

}  // namespace platform
