/*
 * Answers D3DX's vertex-size query with the stride that DecodeFVF computes.
 */
#include "platform/d3dx/d3dx_fvf.h"

#include "platform/d3d8/d3d8_fvf.h"

namespace platform {

uint32_t D3DXGetFVFVertexSize(uint32_t fvf)
{
    return static_cast<uint32_t>(DecodeFVF(fvf).stride);
}

}  // namespace platform
