#pragma once

#include <cstdint>

namespace platform {

// Bytes per vertex of a flexible vertex format (blend weights included); 0 for a
// format without position.
uint32_t D3DXGetFVFVertexSize(uint32_t fvf);

}  // namespace platform
