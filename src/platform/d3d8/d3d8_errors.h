#pragma once

#include "platform/d3d8/d3d8_types.h"

namespace platform {

// The name of a result code, for the device's "D3D_error: %s" lines. An unknown code
// is spelt in hexadecimal in one static buffer that the next call overwrites.
const char *D3DErrorText(HRESULT result);

}  // namespace platform
