#pragma once

#include <cstdint>

// Results of the sound layer, in the form and with the codes of the sound interface the
// system was written for: 0 is success, a negative value a failure. The layer writes the
// library's own reason to the debug output when it returns a failure.

namespace platform {

using A3dResult = int32_t;

constexpr A3dResult A3D_OK = 0;
constexpr A3dResult A3DERROR_MEMORY_ALLOCATION = static_cast<A3dResult>(0x80040001u);
constexpr A3dResult A3DERROR_FAILED_FILE_OPEN = static_cast<A3dResult>(0x80040009u);
// Any other refusal of the library (a bad value, a lost device...).
constexpr A3dResult A3DERROR_LIBRARY = static_cast<A3dResult>(0x80004005u);

inline bool A3dFailed(A3dResult result)
{
    return result < 0;
}

}  // namespace platform
