/*
 * Wraps the device's state-block calls, keeps at most one default pixel-state block for the
 * device's lifetime, and sets vertex shaders (here plain vertex formats) through a 32-slot save
 * stack. Push and pop calls must pair, because each pop restores the slot the matching push
 * filled.
 */
#include "DEVICE/d3d8_render.h"

#include "platform/d3d8/d3d8_device.h"
#include "platform/d3d8/d3d8_errors.h"

// State blocks, the default pixel-state block, and vertex shaders, which are vertex
// formats only: nothing makes a programmable one here.

using namespace platform;

int CRendDeviceDX8::BeginStateBlock()
{
    ASSERT(device);
    // The device's result is reduced to this method's int result.
    return Succeeded(device->BeginStateBlock());
}

uint32_t CRendDeviceDX8::EndStateBlock()
{
    ASSERT(device);
    uint32_t block = 0;
    // A failed end gives 0, so callers can treat block 0 as "no block".
    return Succeeded(device->EndStateBlock(&block)) ? block : 0;
}

int CRendDeviceDX8::ApplyStateBlock(uint32_t block)
{
    ASSERT(device);
    // Every apply is counted, whether or not it succeeds.
    ++m_renderStats.state_block_applies;
    return Succeeded(device->ApplyStateBlock(block));
}

int CRendDeviceDX8::DeleteStateBlock(uint32_t block)
{
    ASSERT(device);
    return Succeeded(device->DeleteStateBlock(block));
}

int CRendDeviceDX8::CaptureStateBlock(uint32_t block)
{
    ASSERT(device);
    return Succeeded(device->CaptureStateBlock(block));
}

int CRendDeviceDX8::InitDefaultStblk()
{
    // A second call keeps the existing block and reports success, so there is never more than one
    // default block.
    if (m_defaultStblk)
        return 1;
    ASSERT(device);
    return Succeeded(device->CreateStateBlock(D3DSBT_PIXELSTATE, &m_defaultStblk));
}

int CRendDeviceDX8::ReleaseDefaultStblk()
{
    if (m_defaultStblk && device)
        Succeeded(device->DeleteStateBlock(m_defaultStblk));
    // The handle is cleared even when there is no device or the delete fails, so a later
    // InitDefaultStblk creates a fresh block.
    m_defaultStblk = 0;
    return 1;
}

int CRendDeviceDX8::DoneDevice()
{
    ASSERT(ReleaseDefaultStblk());
    return 1;
}

void CRendDeviceDX8::ResetStateCache()
{
    // ~0u is kept as the "no format cached" value, and the size is reset with it.
    m_cachedFVF = ~0u;
    m_cachedVertexSize = 0;
}

int CRendDeviceDX8::SetVertexShader(uint32_t shader)
{
    ASSERT(device);
    ++m_renderStats.vertex_shader_changes;
    return Succeeded(device->SetVertexShader(shader));
}

int CRendDeviceDX8::PushVertexShader(uint32_t shader)
{
    // The index is raised before the check, so slots 0 to 31 hold saved shaders. The current
    // shader is saved in the new top slot before the new one is set.
    ASSERT(++vshader_stk_top < 32);
    ASSERT(device);
    device->GetVertexShader(&vshader_stk[vshader_stk_top]);
    return SetVertexShader(shader);
}

int CRendDeviceDX8::PopVertexShader()
{
    ASSERT(vshader_stk_top >= 0);
    int result = 1;
    // A saved shader of 0 is not set back; only the change counter moves.
    if (vshader_stk[vshader_stk_top])
        result = SetVertexShader(vshader_stk[vshader_stk_top]);
    else
        ++m_renderStats.vertex_shader_changes;
    --vshader_stk_top;
    return result;
}

void *CRendDeviceDX8::AssembleShaderFromFile(const char *)
{
    // Shader assembly is not offered: the error is logged and null is returned.
    DebugLog("D3D_error: %s", D3DErrorText(D3DERR_NOTAVAILABLE));
    return nullptr;
}

int CRendDeviceDX8::SetVertexShaderConstant(uint32_t, int, const void *, int)
{
    DebugLog("D3D_error: %s", D3DErrorText(D3DERR_NOTAVAILABLE));
    // Reports success although no constant is set.
    return 1;
}
