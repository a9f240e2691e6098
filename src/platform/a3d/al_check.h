#pragma once

#include "platform/a3d/a3d_result.h"

namespace platform {

// Takes OpenAL's pending error after a call: A3D_OK when there is none, else the
// layer's code for it (A3DERROR_MEMORY_ALLOCATION for lack of memory), with the line
// "<operation>: <OpenAL's reason>" written to the debug output.
A3dResult CheckAl(const char *operation);

}  // namespace platform
